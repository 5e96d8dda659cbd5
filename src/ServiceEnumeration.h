#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "ServiceManagerApi.h"

// How the service layer reads a whole listing from EnumServicesStatusA or
// EnumServicesStatusW: the same block handling for both character widths.

// The key name and the display name of one entry, in the width of the call that listed it.
template <typename Char>
struct EnumeratedNames {
    std::basic_string<Char> keyName;
    std::basic_string<Char> displayName;
};

namespace enumeration_detail {

// 4,097 entries' worth of room for the first try. Names come after the entries in the same
// block, so how many services fit depends on the lengths of their names.
constexpr DWORD kFirstBlockEntries = 4097;

// A block that grows past this is a manager gone wrong, not a machine with many services.
constexpr DWORD kBlockLimitBytes = 256u * 1024 * 1024;

template <typename Entry>
using EntryChar = std::remove_pointer_t<decltype(Entry::lpServiceName)>;

// The enumeration block, aligned for its entries and zeroed before every call so that an
// entry the manager left unfilled carries null pointers, never stale ones.
template <typename Entry>
class Block {
public:
    using Char = EntryChar<Entry>;

    explicit Block(DWORD bytes) : entries_((bytes + sizeof(Entry) - 1) / sizeof(Entry)) {}

    Entry* clear()
    {
        std::memset(static_cast<void*>(entries_.data()), 0, sizeInBytes());
        return entries_.data();
    }
    DWORD sizeInBytes() const { return DWORD(entries_.size() * sizeof(Entry)); }
    DWORD capacity() const { return DWORD(entries_.size()); }
    const Entry& operator[](DWORD i) const { return entries_[i]; }

    // A name is trusted only when it starts inside the block, on a character boundary, and
    // ends there: some managers report more entries than they filled.
    bool holdsText(const Char* text) const
    {
        const auto begin = reinterpret_cast<std::uintptr_t>(entries_.data());
        const auto end = begin + sizeInBytes();
        const auto at = reinterpret_cast<std::uintptr_t>(text);
        if (at < begin || at >= end || (at - begin) % sizeof(Char) != 0)
            return false;
        return std::char_traits<Char>::find(text, (end - at) / sizeof(Char), Char()) != nullptr;
    }

private:
    std::vector<Entry> entries_;
};

// Appends the names of the first entries that the manager really filled; returns how many
// that was.
template <typename Entry>
DWORD TakeFilledEntries(const Block<Entry>& block, DWORD reported,
                        std::vector<EnumeratedNames<EntryChar<Entry>>>& names)
{
    const DWORD count = reported < block.capacity() ? reported : block.capacity();
    DWORD taken = 0;
    for (; taken < count; ++taken) {
        const Entry& entry = block[taken];
        if (!block.holdsText(entry.lpServiceName) || !block.holdsText(entry.lpDisplayName))
            break;
        names.push_back({entry.lpServiceName, entry.lpDisplayName});
    }
    return taken;
}

inline bool IsShortBufferReply(DWORD error)
{
    return error == ERROR_MORE_DATA || error == ERROR_INSUFFICIENT_BUFFER;
}

} // namespace enumeration_detail

// Every entry the manager lists, in its order. enumerate(block, bytes, &bytesNeeded,
// &returned, &resumeHandle) makes one call on an open manager handle.
//
// Windows answers a short block with ERROR_MORE_DATA, the entries that fit and a resume
// handle to go on from. Other managers report entries they never filled, or none at all and
// no resume handle; then the only sound course is to start over with a larger block.
template <typename Entry, typename EnumerateCall>
std::vector<EnumeratedNames<enumeration_detail::EntryChar<Entry>>>
ListEveryService(const ServiceManagerApi& scm, EnumerateCall enumerate)
{
    using namespace enumeration_detail;
    DWORD blockBytes = kFirstBlockEntries * sizeof(Entry);
    std::vector<EnumeratedNames<EntryChar<Entry>>> found;
    DWORD resumeHandle = 0;
    for (;;) {
        Block<Entry> block(blockBytes);
        DWORD bytesNeeded = 0;
        DWORD returned = 0;
        const DWORD resumedFrom = resumeHandle;
        const BOOL complete = enumerate(block.clear(), block.sizeInBytes(), &bytesNeeded,
                                        &returned, &resumeHandle);
        const DWORD error = complete ? ERROR_SUCCESS : scm.GetLastError();
        const DWORD taken = TakeFilledEntries(block, returned, found);

        if (complete || !IsShortBufferReply(error))
            break;
        const bool canResume = error == ERROR_MORE_DATA && taken > 0 && taken == returned &&
                               resumeHandle != resumedFrom;
        if (canResume)
            continue;

        const DWORD grown = bytesNeeded > blockBytes ? bytesNeeded : blockBytes * 2;
        if (grown > kBlockLimitBytes)
            break;
        blockBytes = grown;
        found.clear();
        resumeHandle = 0;
    }
    return found;
}
