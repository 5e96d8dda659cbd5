#pragma once

#include <windows.h>

#include "Handles.h"

namespace ui {

// Windows looks for a DLL that is not one of the KnownDLLs in the program's folder first,
// so a DLL of that name dropped beside Vesk.exe (in a Downloads folder, say) would run with
// Vesk's rights. The program imports at load time only KnownDLLs and the side-by-side
// common controls, and loads everything else through these, from the system folder only.

// Makes the system folder the only place the process's later loads by name look in, where
// the system offers that (Windows 8, and Windows 7 with its update KB2533623).
void RestrictDllSearchToSystemFolder();

// The named DLL from the system folder, or null.
ModuleHandle LoadSystemLibrary(const char* fileName);

// The exported function of that name, or null.
template <typename Function>
Function* ProcedureOf(HMODULE module, const char* name)
{
    return module ? reinterpret_cast<Function*>(
                        reinterpret_cast<void*>(::GetProcAddress(module, name)))
                  : nullptr;
}

} // namespace ui
