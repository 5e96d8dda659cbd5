#pragma once

#include <windows.h>

#include <cstddef>

// Memory inside another process, for the messages whose arguments are pointers: the test
// writes the argument there, sends the message and reads the answer back. Freed on
// destruction. Throws std::runtime_error when a call fails.
class RemoteBuffer {
public:
    RemoteBuffer(HANDLE process, std::size_t size);
    ~RemoteBuffer();
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    // The address as the other process sees it, plus an offset.
    LPARAM At(std::size_t offset = 0) const;

    void Write(std::size_t offset, const void* data, std::size_t size) const;
    void Read(std::size_t offset, void* data, std::size_t size) const;

    template <class T>
    void WriteValue(std::size_t offset, const T& value) const
    {
        Write(offset, &value, sizeof value);
    }
    template <class T>
    T ReadValue(std::size_t offset) const
    {
        T value{};
        Read(offset, &value, sizeof value);
        return value;
    }

private:
    void CheckRange(std::size_t offset, std::size_t size) const;

    HANDLE process_;
    std::size_t size_;
    void* address_;
};
