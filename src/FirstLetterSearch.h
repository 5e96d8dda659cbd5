#pragma once

#include <functional>
#include <string>
#include <string_view>

// The row that typing a character moves the selection to: the nearest row below top whose
// first column begins with it, else the topmost such row from row 1 down to top itself.
// key holds the character's bytes in the ANSI code page. A one-byte character matches a
// row whose first byte it is, ASCII letters in either case; a character of several bytes
// (double-byte code pages, UTF-8) matches a row that begins with all of them, never one
// whose first byte alone agrees. An empty cell never matches.
// 0 when nothing matches or top is already the last row.
int FindRowByFirstLetter(int top, int rowCount, std::string_view key,
                         const std::function<const std::string&(int row)>& firstColumn);
