// The executable's load configuration, for GNU ld, which has no option for it: the linker
// points the image's load configuration directory at this symbol. MSVC builds get the same
// flag from /DEPENDENTLOADFLAG and the load configuration of their own runtime instead.
#include <windows.h>

// The load configuration of a 32-bit image up to its safe exception handler fields, laid
// out as the platform defines it; older SDK headers call DependentLoadFlags Reserved1.
struct LoadConfiguration32 {
    DWORD Size;
    DWORD TimeDateStamp;
    WORD MajorVersion;
    WORD MinorVersion;
    DWORD GlobalFlagsClear;
    DWORD GlobalFlagsSet;
    DWORD CriticalSectionDefaultTimeout;
    DWORD DeCommitFreeBlockThreshold;
    DWORD DeCommitTotalFreeThreshold;
    DWORD LockPrefixTable;
    DWORD MaximumAllocationSize;
    DWORD VirtualMemoryThreshold;
    DWORD ProcessHeapFlags;
    DWORD ProcessAffinityMask;
    WORD CSDVersion;
    WORD DependentLoadFlags;
    DWORD EditList;
    DWORD SecurityCookie;
    DWORD SEHandlerTable;
    DWORD SEHandlerCount;
};
static_assert(sizeof(LoadConfiguration32) == 72);

// DependentLoadFlags govern only how Windows 10 1607 and later resolve this image's own
// static imports, and those are all KnownDLLs or the side-by-side common controls, which
// come from the system anyway; what the system libraries load later (uxtheme.dll for the
// common controls, among others) follows their own rules, not this flag. It stays as
// defence in depth: an import added one day that is not a KnownDLL still comes from the
// system folder, not from beside the program. Everything else stays zero: no security cookie, and no table of safe
// exception handlers, which leaves handlers unchecked, as an image without a load
// configuration has them.
extern "C" const LoadConfiguration32 _load_config_used = {
    sizeof(LoadConfiguration32), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    LOAD_LIBRARY_SEARCH_SYSTEM32, 0, 0, 0, 0,
};
