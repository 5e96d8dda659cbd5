#include "FirstLetterSearch.h"

namespace {

// Only a to z fold: the code page's other letters compare as the bytes they are.
unsigned char FoldAsciiLetter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

// A lead byte is never a character of its own, so one byte can't be taken for the start
// of a longer character; the bytes after a lead byte may look like ASCII letters and must
// not fold.
bool BeginsWith(const std::string& text, std::string_view key)
{
    if (key.size() == 1)
        return !text.empty() && FoldAsciiLetter(text.front()) == FoldAsciiLetter(key.front());
    return std::string_view(text).substr(0, key.size()) == key;
}

} // namespace

int FindRowByFirstLetter(int top, int rowCount, std::string_view key,
                         const std::function<const std::string&(int row)>& firstColumn)
{
    if (top >= rowCount - 1 || key.empty())
        return 0;
    for (int row = top + 1; row <= rowCount - 1; ++row) {
        if (BeginsWith(firstColumn(row), key))
            return row;
    }
    for (int row = 1; row <= top; ++row) {
        if (BeginsWith(firstColumn(row), key))
            return row;
    }
    return 0;
}
