#include "ProcessUsage.h"

#include <winternl.h>

#include <vector>

namespace {

// SystemExtendedHandleInformation: the system's handle table with each entry's process.
constexpr ULONG kExtendedHandleInformation = 64;

struct HandleTableEntry {
    PVOID object;
    ULONG_PTR processId;
    ULONG_PTR handleValue;
    ULONG grantedAccess;
    USHORT creatorBackTraceIndex;
    USHORT objectTypeIndex;
    ULONG handleAttributes;
    ULONG reserved;
};

struct HandleTable {
    ULONG_PTR count;
    ULONG_PTR reserved;
    HandleTableEntry entries[1];
};

using QuerySystemInformation = NTSTATUS(NTAPI*)(ULONG, PVOID, ULONG, PULONG);

long long OwnHandleTableEntries()
{
    const auto query = reinterpret_cast<QuerySystemInformation>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    if (!query)
        return -1;
    std::vector<BYTE> block(64 * 1024);
    for (;;) {
        ULONG needed = 0;
        const NTSTATUS status =
            query(kExtendedHandleInformation, block.data(), ULONG(block.size()), &needed);
        if (status >= 0)
            break;
        if (block.size() > 64u * 1024 * 1024)
            return -1;
        block.resize(needed > block.size() ? needed : block.size() * 2);
    }
    const auto& table = *reinterpret_cast<const HandleTable*>(block.data());
    const ULONG_PTR self = ::GetCurrentProcessId();
    long long own = 0;
    for (ULONG_PTR i = 0; i < table.count; ++i) {
        if (table.entries[i].processId == self)
            ++own;
    }
    return own;
}

long long ReportedHandleCount()
{
    DWORD count = 0;
    return ::GetProcessHandleCount(::GetCurrentProcess(), &count) ? count : 0;
}

// Private bytes from the address space itself, region by region, as every system can
// answer it; Wine leaves PrivateUsage of the process memory counters at zero.
long long CommittedPrivateBytes()
{
    long long total = 0;
    const BYTE* address = nullptr;
    MEMORY_BASIC_INFORMATION region{};
    while (::VirtualQuery(address, &region, sizeof region) == sizeof region) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            total += static_cast<long long>(region.RegionSize);
        const BYTE* next = static_cast<const BYTE*>(region.BaseAddress) + region.RegionSize;
        if (next <= address)
            break;
        address = next;
    }
    return total;
}

} // namespace

ProcessUsage CurrentProcessUsage()
{
    const long long reported = ReportedHandleCount();
    return {reported > 0 ? reported : OwnHandleTableEntries(), CommittedPrivateBytes()};
}

std::string HandleCountSource()
{
    return ReportedHandleCount() > 0 ? "GetProcessHandleCount"
                                     : "own entries of the system handle table";
}
