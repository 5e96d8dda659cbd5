#pragma once

#include <string>

// What the figures were taken on, such as "Wine 8.0", for the table's heading.
std::string DescribePlatform();
