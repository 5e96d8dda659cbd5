/*
 * Reads three figures of this process's use of the system and checks that none of them is zero.
 * The handle count comes from GetProcessHandleCount, or, when that gives 0, from counting this
 * process's entries in a snapshot of the system handle table. Private bytes are the larger of two
 * commit counters, and heap bytes are summed over the busy blocks of every heap. HandleCountSource
 * makes the GetProcessHandleCount call again to say which of the two counts was used.
 */
#include "ProcessUsage.h"

#include <windows.h>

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

long long OwnEntriesOfSystemHandleTable()
{
    // Starts at 1 MiB and doubles on each length mismatch, so eight attempts reach 128 MiB; a
    // table still too large after that gives 0.
    std::vector<BYTE> block(1 << 20);
    for (int attempt = 0; attempt < 8; ++attempt) {
        ULONG length = 0;
        const NTSTATUS status = ::NtQuerySystemInformation(
            kSystemHandleInformation, block.data(), ULONG(block.size()), &length);
        if (status == kInfoLengthMismatch) {
            block.resize(block.size() * 2);
            continue;
        }
        // Any other failure also gives 0, which CurrentProcessUsage then turns into an exception.
        if (status < 0)
            break;
        const auto* table = reinterpret_cast<const SystemHandleTable*>(block.data());
        const DWORD self = ::GetCurrentProcessId();
        long long own = 0;
        for (ULONG i = 0; i < table->count; ++i)
            own += table->entries[i].ownerProcessId == self ? 1 : 0;
        return own;
    }
    return 0;
}

long long ReportedHandleCount()
{
    DWORD count = 0;
    return ::GetProcessHandleCount(::GetCurrentProcess(), &count) ? count : 0;
}

// Windows documents PrivateUsage and PagefileUsage as the same commit charge; Windows 7
// fills only the first and Wine 8 only the second.
long long PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    if (!::GetProcessMemoryInfo(::GetCurrentProcess(),
                                reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                sizeof(counters)))
        return 0;
    // Whichever counter the platform left at zero loses to the other.
    return static_cast<long long>(counters.PrivateUsage > counters.PagefileUsage
                                      ? counters.PrivateUsage
                                      : counters.PagefileUsage);
}

// Each heap is locked while it is walked, so that no other thread changes it under the walk.
long long BytesInBusyHeapBlocks()
{
    std::vector<HANDLE> heaps(16);
    for (;;) {
        const DWORD count = ::GetProcessHeaps(DWORD(heaps.size()), heaps.data());
        // GetProcessHeaps returns the full count even when the array is too small, so a larger
        // count means resize and ask again, since heaps can be added between the calls.
        if (count <= heaps.size()) {
            heaps.resize(count);
            break;
        }
        heaps.resize(count);
    }
    long long busy = 0;
    for (HANDLE heap : heaps) {
        if (!::HeapLock(heap))
            continue;
        // A zeroed entry starts the walk at the heap's first block; HeapWalk returns FALSE after
        // the last one.
        PROCESS_HEAP_ENTRY entry{};
        while (::HeapWalk(heap, &entry))
            busy += (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) ? entry.cbData : 0;
        ::HeapUnlock(heap);
    }
    return busy;
}

} // namespace

ProcessUsage CurrentProcessUsage()
{
    const long long reported = ReportedHandleCount();
    const ProcessUsage usage{reported > 0 ? reported : OwnEntriesOfSystemHandleTable(),
                             PrivateBytes(), BytesInBusyHeapBlocks()};
    if (usage.handles == 0 || usage.privateBytes == 0 || usage.heapBytesInUse == 0)
        throw std::runtime_error(
            "this process's handle count, private bytes or heap bytes in use read as zero");
    return usage;
}

std::string HandleCountSource()
{
    return ReportedHandleCount() > 0 ? "GetProcessHandleCount"
                                     : "own entries of the system handle table";
}
