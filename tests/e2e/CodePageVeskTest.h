#pragma once

#include <windows.h>

#include <list>
#include <string>
#include <vector>

#include "TestServices.h"
#include "VeskTest.h"

// Vesk as people whose language is not Western European meet it. The ANSI code page of a
// process under Wine is that of the Unix locale it starts in, so each group of cases runs
// in a test program started under its locale (tests/e2e/CMakeLists.txt), and Vesk, its
// child, runs under the same. UTF-8 as the code page comes from a copy of Vesk whose
// manifest asks for it.

// The code page of a copy whose manifest asks for UTF-8.
inline constexpr UINT kUtf8 = CP_UTF8;

class CodePageVeskTest : public VeskTest {
protected:
    // Starts Vesk under this code page: the test program's own, which must be it, or UTF-8
    // through the copy.
    void StartVeskUnder(UINT codePage);

    // Registers a service of this display name; services are listed in the order registered.
    const RegisteredService& Register(const std::wstring& displayName);
    const RegisteredService& Service(int index) const;
    // The item of each registered service as the list shows its name, in the order
    // registered; -1 for a name that does not show whole.
    std::vector<int> Items() const;

private:
    std::list<RegisteredService> services_;
    std::vector<std::wstring> displayNames_;
};

// A display name no other process of the run uses, for names outside the code page.
std::wstring UniqueWideDisplayName(const std::wstring& start);
