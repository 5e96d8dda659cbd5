/*
 * UniqueHandle holds one handle and closes it through its Traits when it is reset, reassigned or
 * destroyed. A move hands the handle over and leaves the source empty, and release gives it up
 * without closing it. Form uses release this way when the platform has already destroyed its
 * window.
 */
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <utility>

namespace ui {

// One owner per kind of handle, so every path releases it.
template <class Handle, class Traits>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        // A move onto itself leaves the held handle as it is.
        if (this != &other)
            reset(std::exchange(other.handle_, Handle{}));
        return *this;
    }

    void reset(Handle handle = Handle{})
    {
        // An empty owner never calls close, so resetting or destroying one does nothing to any
        // handle.
        if (handle_)
            Traits::close(handle_);
        handle_ = handle;
    }
    // The caller now owns the handle; nothing is closed.
    Handle release() { return std::exchange(handle_, Handle{}); }
    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Handle{}; }

private:
    Handle handle_{};
};

struct KernelHandleTraits {
    static void close(HANDLE h) { ::CloseHandle(h); }
};
struct GdiObjectTraits {
    static void close(HGDIOBJ h) { ::DeleteObject(h); }
};
struct ImageListTraits {
    static void close(HIMAGELIST h) { ::ImageList_Destroy(h); }
};
struct ModuleTraits {
    static void close(HMODULE h) { ::FreeLibrary(h); }
};
struct WindowTraits {
    static void close(HWND h) { ::DestroyWindow(h); }
};

using KernelHandle = UniqueHandle<HANDLE, KernelHandleTraits>;
using FontHandle = UniqueHandle<HFONT, GdiObjectTraits>;
using BrushHandle = UniqueHandle<HBRUSH, GdiObjectTraits>;
using BitmapHandle = UniqueHandle<HBITMAP, GdiObjectTraits>;
using ImageListHandle = UniqueHandle<HIMAGELIST, ImageListTraits>;
using ModuleHandle = UniqueHandle<HMODULE, ModuleTraits>;
using WindowHandle = UniqueHandle<HWND, WindowTraits>;

} // namespace ui
