/*
 * Starts Vesk under a chosen code page and registers services whose wide display names the tests
 * later look up in the list. Register adds to services_ and displayNames_ together, so Service(i)
 * and Items()[i] refer to the same service.
 */
#include "CodePageVeskTest.h"

#include <iterator>

#include "Utf8CodePageCopy.h"

void CodePageVeskTest::StartVeskUnder(UINT codePage)
{
    if (codePage == kUtf8) {
        StartVeskFrom(Utf8CodePageCopyOfVesk());
        return;
    }
    // Any other code page must already be this process's own, since Vesk runs as its child under
    // the same one.
    ASSERT_EQ(::GetACP(), codePage) << "this test program must run under the locale that gives "
                                       "code page "
                                    << codePage << " (see tests/e2e/CMakeLists.txt)";
    StartVesk();
}

const RegisteredService& CodePageVeskTest::Register(const std::wstring& displayName)
{
    ServiceRegistration registration;
    registration.wideDisplayName = displayName;
    displayNames_.push_back(displayName);
    // A std::list keeps the returned reference valid while later registrations add services.
    return services_.emplace_back(registration);
}

const RegisteredService& CodePageVeskTest::Service(int index) const
{
    // Walks the list from its start; index must lie within the services registered so far.
    return *std::next(services_.begin(), index);
}

std::vector<int> CodePageVeskTest::Items() const
{
    std::vector<int> items;
    for (const std::wstring& name : displayNames_)
        items.push_back(window().FindShownItem(name));
    return items;
}

std::wstring UniqueWideDisplayName(const std::wstring& start)
{
    const std::string unique = UniqueDisplayName("code page");
    return start + L" - " + std::wstring(unique.begin(), unique.end());
}
