#include "FirstLetterSearch.h"

namespace {

// Only a to z fold: the code page's other letters compare as the bytes they are.
unsigned char FoldAsciiLetter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

} // namespace

int FindRowByFirstLetter(int top, int rowCount, char key,
                         const std::function<const std::string&(int row)>& firstColumn)
{
    if (top >= rowCount - 1)
        return 0;
    const unsigned char wanted = FoldAsciiLetter(key);
    auto matches = [&](int row) {
        const std::string& text = firstColumn(row);
        return !text.empty() && FoldAsciiLetter(text.front()) == wanted;
    };
    for (int row = top + 1; row <= rowCount - 1; ++row) {
        if (matches(row))
            return row;
    }
    for (int row = 1; row <= top; ++row) {
        if (matches(row))
            return row;
    }
    return 0;
}
