/*
 * Implements RemoteBuffer. The constructor commits read-write pages in the target process and the
 * destructor releases the whole allocation. Every access first checks its range against the size
 * asked for, then copies across processes. A failing platform call becomes std::runtime_error
 * carrying GetLastError.
 */
#include "RemoteBuffer.h"

#include <stdexcept>
#include <string>

namespace {

std::runtime_error Failure(const char* what)
{
    return std::runtime_error(std::string(what) + " failed with error " +
                              std::to_string(::GetLastError()));
}

} // namespace

RemoteBuffer::RemoteBuffer(HANDLE process, std::size_t size)
    : process_(process),
      size_(size),
      address_(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE,
                                PAGE_READWRITE))
{
    if (!address_)
        throw Failure("VirtualAllocEx");
}

RemoteBuffer::~RemoteBuffer()
{
    ::VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
}

LPARAM RemoteBuffer::At(std::size_t offset) const
{
    CheckRange(offset, 0);
    // With a size of 0, an offset equal to the buffer's size passes, giving the address just past
    // its end.
    return reinterpret_cast<LPARAM>(static_cast<char*>(address_) + offset);
}

void RemoteBuffer::Write(std::size_t offset, const void* data, std::size_t size) const
{
    CheckRange(offset, size);
    SIZE_T written = 0;
    // A partial copy counts as a failure too.
    if (!::WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, size,
                              &written) ||
        written != size)
        throw Failure("WriteProcessMemory");
}

void RemoteBuffer::Read(std::size_t offset, void* data, std::size_t size) const
{
    CheckRange(offset, size);
    SIZE_T read = 0;
    if (!::ReadProcessMemory(process_, static_cast<char*>(address_) + offset, data, size,
                             &read) ||
        read != size)
        throw Failure("ReadProcessMemory");
}

void RemoteBuffer::CheckRange(std::size_t offset, std::size_t size) const
{
    // Written so offset plus size cannot overflow: with 64 bytes, offset 60 and size 8, 64 - 60 =
    // 4 < 8. This throws std::out_of_range, which is a logic error, not a runtime_error.
    if (offset > size_ || size > size_ - offset)
        throw std::out_of_range("remote buffer of " + std::to_string(size_) +
                                " bytes accessed at " + std::to_string(offset) + " for " +
                                std::to_string(size));
}
