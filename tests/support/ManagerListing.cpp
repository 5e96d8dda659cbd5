/*
 * Lists services straight from the manager with EnumServicesStatusExA. The whole listing is taken
 * in one call, and the call is retried with a bigger block whenever the manager reports
 * ERROR_MORE_DATA. Names and states are copied out before the block is freed.
 */
#include "ManagerListing.h"

#include <stdexcept>

#include "ServiceManagerApi.h"

namespace {

constexpr DWORD kFirstBlockBytes = 64 * 1024;
constexpr int kAttempts = 8;

std::runtime_error ManagerError(const char* call)
{
    return std::runtime_error(std::string(call) + " failed with error " +
                              std::to_string(GetLastError()));
}

} // namespace

std::vector<ListedService> ListServicesFromManager(DWORD serviceType, DWORD serviceState)
{
    const ServiceManagerApi& api = SystemServiceManager();
    ScHandle manager(api, OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ENUMERATE_SERVICE));
    if (!manager)
        throw ManagerError("OpenSCManagerA");

    // Every attempt lists from the beginning, so a block that proves too small is simply
    // replaced by one of the size the manager asked for.
    DWORD blockBytes = kFirstBlockBytes;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // The block is sized in whole entries plus one, so the byte count passed is at least
        // blockBytes and the block stays aligned for the entry type.
        std::vector<ENUM_SERVICE_STATUS_PROCESSA> block(
            blockBytes / sizeof(ENUM_SERVICE_STATUS_PROCESSA) + 1);
        DWORD bytesNeeded = 0;
        DWORD returned = 0;
        // A resume handle of 0 on every attempt restarts the listing from the first service, so no
        // part of an earlier failed answer is mixed in.
        DWORD resumeHandle = 0;
        if (EnumServicesStatusExA(manager.get(), SC_ENUM_PROCESS_INFO, serviceType,
                                  serviceState, reinterpret_cast<BYTE*>(block.data()),
                                  DWORD(block.size() * sizeof(block[0])), &bytesNeeded,
                                  &returned, &resumeHandle, nullptr)) {
            std::vector<ListedService> services;
            for (DWORD i = 0; i < returned; ++i)
                services.push_back({block[i].lpServiceName, block[i].lpDisplayName,
                                    block[i].ServiceStatusProcess.dwCurrentState});
            return services;
        }
        if (GetLastError() != ERROR_MORE_DATA)
            throw ManagerError("EnumServicesStatusExA");
        // Example: a 64 KiB block answered with 90000 bytes needed grows to 90000; when the
        // manager names no larger figure, the block doubles instead.
        blockBytes = bytesNeeded > blockBytes ? bytesNeeded : blockBytes * 2;
    }
    throw std::runtime_error("EnumServicesStatusExA kept asking for more room");
}

std::vector<std::string> DisplayNamesOf(const std::vector<ListedService>& services)
{
    std::vector<std::string> names;
    for (const ListedService& service : services)
        names.push_back(service.displayName);
    return names;
}
