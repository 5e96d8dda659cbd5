/*
 * Two ways to list the manager's services for comparison. ListThroughServiceLayer goes through the
 * service layer's functions: one enumeration, then a key-name lookup and a state query for each
 * entry. OneCallListing sizes a byte block once in Prepare and then, in Run, connects and fetches
 * every service in one EnumServicesStatusExA call, so Prepare must come before Run.
 */
#include "Listings.h"

#include <string>

#include "ServiceManagerApi.h"
#include "UnitServiceControl.h"

namespace {

constexpr DWORD kListingRights = SC_MANAGER_CONNECT | SC_MANAGER_ENUMERATE_SERVICE;

// Room for services registered between sizing the block and using it.
constexpr DWORD kBlockSlackBytes = 4096;

} // namespace

size_t ListThroughServiceLayer()
{
    std::vector<TEnumeratedService> listed;
    EnumerateServiceDisplayNames("", SERVICE_WIN32, SERVICE_STATE_ALL, listed);
    size_t withState = 0;
    for (const TEnumeratedService& entry : listed) {
        // When the display name cannot be looked up, the state query gets an empty key name; only
        // entries whose state query returns nonzero are counted.
        const std::string keyName =
            LookupServiceKeyName("", entry.DisplayName).empty() ? std::string() : entry.KeyName;
        if (QueryServiceState("", keyName) != 0)
            ++withState;
    }
    return withState;
}

void OneCallListing::Prepare()
{
    const ScHandle manager(SystemServiceManager(),
                           ::OpenSCManagerA(nullptr, nullptr, kListingRights));
    DWORD needed = 0;
    DWORD returned = 0;
    DWORD resume = 0;
    ::EnumServicesStatusExA(manager.get(), SC_ENUM_PROCESS_INFO, SERVICE_WIN32, SERVICE_STATE_ALL,
                            nullptr, 0, &needed, &returned, &resume, nullptr);
    // If 200,000 bytes are needed, the block is 204,096; more new services than the slack covers
    // make Run's call fail.
    block_.assign(needed + kBlockSlackBytes, 0);
}

size_t OneCallListing::Run()
{
    const ScHandle manager(SystemServiceManager(),
                           ::OpenSCManagerA(nullptr, nullptr, kListingRights));
    DWORD needed = 0;
    DWORD returned = 0;
    DWORD resume = 0;
    // On failure no retry is made and 0 is returned rather than a partial count.
    if (!::EnumServicesStatusExA(manager.get(), SC_ENUM_PROCESS_INFO, SERVICE_WIN32,
                                 SERVICE_STATE_ALL, block_.data(), DWORD(block_.size()), &needed,
                                 &returned, &resume, nullptr))
        return 0;
    return returned;
}
