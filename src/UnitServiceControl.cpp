/*
 * Lists services and reads each one's key name and state through the ServiceManagerApi table
 * rather than calling the manager directly. Listing reads the whole list twice over one
 * connection, once through the ANSI entry points and once through the wide ones, with the same
 * filters. It then builds its entries from the ANSI copy and lets the wide copy decide which key
 * names survive. Lookup and query ask only for the rights they use.
 */
#include "UnitServiceControl.h"

#include "ExactKeyNames.h"
#include "ServiceEnumeration.h"

namespace {

// Room the manager is offered for a key name, the terminating zero included.
constexpr DWORD kKeyNameBufferChars = 256;
// One less than the buffer, so keyName[255] is always left for the zero written after the call,
// even when the manager reports the full room used.
constexpr DWORD kKeyNameRoomOffered = 255;

} // namespace

bool EnumerateServiceDisplayNames(const std::string& machineName, DWORD serviceType,
                                  DWORD serviceState, std::vector<TEnumeratedService>& services,
                                  const ServiceManagerApi& scm)
{
    // Listing needs only these two rights; asking for full access would refuse every user
    // who runs the tool without elevation.
    ScHandle manager(scm, scm.OpenSCManagerA(machineName.c_str(), nullptr,
                                             SC_MANAGER_CONNECT | SC_MANAGER_ENUMERATE_SERVICE));
    if (!manager)
        return false;

    const auto ansiListing = ListEveryService<ENUM_SERVICE_STATUSA>(
        scm, [&](ENUM_SERVICE_STATUSA* block, DWORD bytes, DWORD* needed, DWORD* returned,
                 DWORD* resume) {
            return scm.EnumServicesStatusA(manager.get(), serviceType, serviceState, block,
                                           bytes, needed, returned, resume);
        });
    const auto wideListing = ListEveryService<ENUM_SERVICE_STATUSW>(
        scm, [&](ENUM_SERVICE_STATUSW* block, DWORD bytes, DWORD* needed, DWORD* returned,
                 DWORD* resume) {
            return scm.EnumServicesStatusW(manager.get(), serviceType, serviceState, block,
                                           bytes, needed, returned, resume);
        });

    std::vector<TEnumeratedService> found;
    found.reserve(ansiListing.size());
    for (const EnumeratedNames<char>& entry : ansiListing)
        found.push_back({entry.displayName, entry.keyName});
    // The ANSI entries are the ones kept because every later call opens services through the ANSI
    // entry points.
    ForgetKeyNamesTheCodePageFolds(found, wideListing);
    // Appends rather than replaces, so whatever the caller's vector already held stays in front.
    services.insert(services.end(), found.begin(), found.end());
    // True even when both listings came back empty; RefreshServiceList therefore checks for an
    // empty list, not this result.
    return true;
}

std::string LookupServiceKeyName(const std::string& machineName, const std::string& displayName,
                                 const ServiceManagerApi& scm)
{
    ScHandle manager(scm, scm.OpenSCManagerA(machineName.c_str(), nullptr, SC_MANAGER_CONNECT));
    if (!manager)
        return {};

    std::vector<char> keyName(kKeyNameBufferChars, '\0');
    DWORD length = kKeyNameRoomOffered;
    if (!scm.GetServiceKeyNameA(manager.get(), displayName.c_str(), keyName.data(), &length))
        return {};
    // Some managers leave the length as it was on success; never write past the room offered.
    keyName[length < kKeyNameRoomOffered ? length : kKeyNameRoomOffered] = '\0';
    return keyName.data();
}

DWORD QueryServiceState(const std::string& machineName, const std::string& keyName,
                        const ServiceManagerApi& scm)
{
    ScHandle manager(scm, scm.OpenSCManagerA(machineName.c_str(), nullptr, SC_MANAGER_CONNECT));
    if (!manager)
        return 0;
    ScHandle service(scm, scm.OpenServiceA(manager.get(), keyName.c_str(), SERVICE_QUERY_STATUS));
    if (!service)
        return 0;

    SERVICE_STATUS status{};
    // A failed query gives 0 just as a failed open does, so the caller cannot tell which step
    // failed.
    return scm.QueryServiceStatus(service.get(), &status) ? status.dwCurrentState : 0;
}
