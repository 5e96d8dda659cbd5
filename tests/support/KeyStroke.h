#pragma once

#include <windows.h>

// The key data a real keystroke gives its key messages: a repeat count of 1, the key's scan
// code and, for the navigation keys, the extended-key flag. Wine's list view runs its own
// type-to-find only for a WM_CHAR that carries such data, so a message without it walks a
// path no keystroke takes.
namespace keystroke {

// The navigation keys have scan codes of the extended set, as on a full keyboard.
inline bool IsExtendedKey(WORD virtualKey)
{
    switch (virtualKey) {
    case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
    case VK_INSERT: case VK_DELETE:
        return true;
    default:
        return false;
    }
}

inline LPARAM KeyDownData(WORD virtualKey)
{
    const bool extended = IsExtendedKey(virtualKey);
    return LPARAM(1 | (::MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC) << 16) |
                  (extended ? 1u << 24 : 0u));
}

// Released, and down before.
inline LPARAM KeyUpData(WORD virtualKey)
{
    return LPARAM(DWORD(KeyDownData(virtualKey)) | 1u << 30 | 1u << 31);
}

// The character's own key, as the keyboard layout places it.
inline LPARAM CharData(char character)
{
    return KeyDownData(WORD(::VkKeyScanA(character) & 0xFF));
}

} // namespace keystroke
