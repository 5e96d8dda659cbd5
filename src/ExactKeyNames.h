#pragma once

#include <vector>

#include "ServiceEnumeration.h"
#include "UnitServiceControl.h"

// Clears the key name of every entry of the ANSI listing that the ANSI entry points would
// not take back to the service of that entry. wideListing is the same manager's listing
// through the wide entry point, the witness that the code page did not fold.
void ForgetKeyNamesTheCodePageFolds(std::vector<TEnumeratedService>& listed,
                                    const std::vector<EnumeratedNames<wchar_t>>& wideListing);
