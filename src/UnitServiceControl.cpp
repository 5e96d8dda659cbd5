#include "UnitServiceControl.h"

#include <cstring>

namespace {

// 4,097 entries' worth of room for the first try. Names come after the entries in the same
// block, so how many services fit depends on the lengths of their names.
constexpr DWORD kEnumerationBufferBytes = 4097 * sizeof(ENUM_SERVICE_STATUSA);

// A block that grows past this is a manager gone wrong, not a machine with many services.
constexpr DWORD kEnumerationBufferLimit = 256u * 1024 * 1024;

// Room the manager is offered for a key name, the terminating zero included.
constexpr DWORD kKeyNameBufferChars = 256;
constexpr DWORD kKeyNameRoomOffered = 255;

// The enumeration block, aligned for its entries and zeroed before every call so that an
// entry the manager left unfilled carries null pointers, never stale ones.
class EnumerationBuffer {
public:
    explicit EnumerationBuffer(DWORD bytes)
        : entries_((bytes + sizeof(ENUM_SERVICE_STATUSA) - 1) / sizeof(ENUM_SERVICE_STATUSA))
    {
    }

    ENUM_SERVICE_STATUSA* clear()
    {
        std::memset(entries_.data(), 0, sizeInBytes());
        return entries_.data();
    }
    DWORD sizeInBytes() const { return DWORD(entries_.size() * sizeof(ENUM_SERVICE_STATUSA)); }
    DWORD capacity() const { return DWORD(entries_.size()); }
    const ENUM_SERVICE_STATUSA& operator[](DWORD i) const { return entries_[i]; }

    // A name is trusted only when it starts inside the block and ends there: some managers
    // report more entries than they filled.
    bool holdsText(const char* text) const
    {
        const char* begin = reinterpret_cast<const char*>(entries_.data());
        const char* end = begin + sizeInBytes();
        if (text < begin || text >= end)
            return false;
        return std::memchr(text, '\0', size_t(end - text)) != nullptr;
    }

private:
    std::vector<ENUM_SERVICE_STATUSA> entries_;
};

// Appends the display names of the first entries that the manager really filled; returns
// how many that was.
DWORD TakeFilledEntries(const EnumerationBuffer& buffer, DWORD reported,
                        std::vector<std::string>& names)
{
    const DWORD count = reported < buffer.capacity() ? reported : buffer.capacity();
    DWORD taken = 0;
    for (; taken < count; ++taken) {
        const ENUM_SERVICE_STATUSA& entry = buffer[taken];
        if (!buffer.holdsText(entry.lpServiceName) || !buffer.holdsText(entry.lpDisplayName))
            break;
        names.emplace_back(entry.lpDisplayName);
    }
    return taken;
}

bool IsShortBufferReply(DWORD error)
{
    return error == ERROR_MORE_DATA || error == ERROR_INSUFFICIENT_BUFFER;
}

} // namespace

bool EnumerateServiceDisplayNames(const std::string& machineName, DWORD serviceType,
                                  DWORD serviceState, std::vector<std::string>& names,
                                  const ServiceManagerApi& scm)
{
    // Listing needs only these two rights; asking for full access would refuse every user
    // who runs the tool without elevation.
    ScHandle manager(scm, scm.OpenSCManagerA(machineName.c_str(), nullptr,
                                             SC_MANAGER_CONNECT | SC_MANAGER_ENUMERATE_SERVICE));
    if (!manager)
        return false;

    // Windows answers a short block with ERROR_MORE_DATA, the entries that fit and a resume
    // handle to go on from. Other managers report entries they never filled, or none at all
    // and no resume handle; then the only sound course is to start over with a larger block.
    DWORD bufferBytes = kEnumerationBufferBytes;
    std::vector<std::string> found;
    DWORD resumeHandle = 0;
    for (;;) {
        EnumerationBuffer buffer(bufferBytes);
        DWORD bytesNeeded = 0;
        DWORD returned = 0;
        const DWORD resumedFrom = resumeHandle;
        const BOOL complete =
            scm.EnumServicesStatusA(manager.get(), serviceType, serviceState, buffer.clear(),
                                    buffer.sizeInBytes(), &bytesNeeded, &returned, &resumeHandle);
        const DWORD error = complete ? ERROR_SUCCESS : scm.GetLastError();
        const DWORD taken = TakeFilledEntries(buffer, returned, found);

        if (complete || !IsShortBufferReply(error))
            break;
        const bool canResume = error == ERROR_MORE_DATA && taken > 0 && taken == returned &&
                               resumeHandle != resumedFrom;
        if (canResume)
            continue;

        const DWORD grown = bytesNeeded > bufferBytes ? bytesNeeded : bufferBytes * 2;
        if (grown > kEnumerationBufferLimit)
            break;
        bufferBytes = grown;
        found.clear();
        resumeHandle = 0;
    }
    names.insert(names.end(), found.begin(), found.end());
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
    return scm.QueryServiceStatus(service.get(), &status) ? status.dwCurrentState : 0;
}
