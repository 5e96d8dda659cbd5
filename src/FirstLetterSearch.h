#pragma once

#include <functional>
#include <string>

// The row that typing key moves the selection to: the nearest row below top whose first
// column begins with key, else the topmost such row from row 1 down to top itself. ASCII
// letters match either case; every other byte only itself; an empty cell never matches.
// 0 when nothing matches or top is already the last row.
int FindRowByFirstLetter(int top, int rowCount, char key,
                         const std::function<const std::string&(int row)>& firstColumn);
