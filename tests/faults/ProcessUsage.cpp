#include "ProcessUsage.h"

#include <psapi.h>
#include <winternl.h>

#include <stdexcept>
#include <vector>

namespace {

// One entry of the system's handle table as SystemHandleInformation (class 16) lays it out.
struct SystemHandleEntry {
    ULONG ownerProcessId;
    BYTE objectType;
    BYTE flags;
    USHORT handleValue;
    PVOID object;
    ACCESS_MASK grantedAccess;
};

struct SystemHandleTable {
    ULONG count;
    SystemHandleEntry entries[1];
};

constexpr auto kSystemHandleInformation = SYSTEM_INFORMATION_CLASS(16);
constexpr NTSTATUS kInfoLengthMismatch = NTSTATUS(0xC0000004L);

DWORD CountOwnHandlesInSystemTable()
{
    std::vector<BYTE> block(1 << 20);
    for (int attempt = 0; attempt < 8; ++attempt) {
        ULONG length = 0;
        const NTSTATUS status = ::NtQuerySystemInformation(
            kSystemHandleInformation, block.data(), ULONG(block.size()), &length);
        if (status == kInfoLengthMismatch) {
            block.resize(block.size() * 2);
            continue;
        }
        if (status < 0)
            break;
        const auto* table = reinterpret_cast<const SystemHandleTable*>(block.data());
        const DWORD self = ::GetCurrentProcessId();
        DWORD own = 0;
        for (ULONG i = 0; i < table->count; ++i)
            own += table->entries[i].ownerProcessId == self ? 1 : 0;
        return own;
    }
    return 0;
}

// Wine 8 answers GetProcessHandleCount with 0 whatever the process holds; its system handle
// table does list them, one entry per handle.
DWORD CountOwnHandles()
{
    DWORD count = 0;
    if (::GetProcessHandleCount(::GetCurrentProcess(), &count) && count > 0)
        return count;
    return CountOwnHandlesInSystemTable();
}

// Windows documents PrivateUsage and PagefileUsage as the same commit charge; Windows 7
// fills only the first and Wine 8 only the second.
std::size_t PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(),
                                reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                sizeof(counters)))
        return 0;
    return counters.PrivateUsage > counters.PagefileUsage ? counters.PrivateUsage
                                                          : counters.PagefileUsage;
}

} // namespace

ProcessUsage MeasureProcessUsage()
{
    const ProcessUsage usage{CountOwnHandles(), PrivateBytes()};
    if (usage.handles == 0 || usage.privateBytes == 0)
        throw std::runtime_error("this process's handle count or private bytes read as zero");
    return usage;
}
