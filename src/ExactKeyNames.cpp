#include "ExactKeyNames.h"

#include <map>
#include <string>
#include <utility>

#include "AnsiCodePage.h"

namespace {

// An entry's key and display name as the ANSI listing shows them.
using ShownNames = std::pair<std::string, std::string>;

} // namespace

// The ANSI listing is the wide one passed through the code page, so each ANSI entry stands
// for the wide entries whose names fold to its own. Only when exactly one service looks
// like this entry, in both listings, is it known which service the entry is; and only when
// its key comes back unchanged from the code page does OpenServiceA open that service and
// not another whose name it was folded into. Anything less and the entry keeps no key:
// a row that offers no command is sound, a row that acts on another service is not.
void ForgetKeyNamesTheCodePageFolds(std::vector<TEnumeratedService>& listed,
                                    const std::vector<EnumeratedNames<wchar_t>>& wideListing)
{
    std::map<ShownNames, std::vector<const std::wstring*>> wideKeysByShownNames;
    for (const EnumeratedNames<wchar_t>& wide : wideListing)
        wideKeysByShownNames[{ToAnsiCodePage(wide.keyName), ToAnsiCodePage(wide.displayName)}]
            .push_back(&wide.keyName);
    std::map<ShownNames, int> timesListed;
    for (const TEnumeratedService& entry : listed)
        ++timesListed[{entry.KeyName, entry.DisplayName}];

    for (TEnumeratedService& entry : listed) {
        const ShownNames shown{entry.KeyName, entry.DisplayName};
        const auto witness = wideKeysByShownNames.find(shown);
        const bool oneService = witness != wideKeysByShownNames.end() &&
                                witness->second.size() == 1 && timesListed[shown] == 1;
        if (!oneService || FromAnsiCodePage(entry.KeyName) != *witness->second.front())
            entry.KeyName.clear();
    }
}
