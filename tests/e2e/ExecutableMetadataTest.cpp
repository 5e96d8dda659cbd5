// What Windows reads from Vesk.exe's headers and manifest before any of its code runs.

#include <windows.h>
#include <imagehlp.h>

#include <gtest/gtest.h>

#include <string>

#include "TestServices.h"
#include "ui/Handles.h"

namespace {

// The manifest resource (type 24, id 1) of an executable file, as the loader reads it.
std::string ManifestOf(const std::string& path)
{
    const ui::ModuleHandle image(::LoadLibraryExA(
        path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!image)
        return {};
    const HRSRC found = ::FindResourceA(image.get(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    const HGLOBAL loaded = found ? ::LoadResource(image.get(), found) : nullptr;
    const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
    return bytes ? std::string(static_cast<const char*>(bytes),
                               ::SizeofResource(image.get(), found))
                 : std::string();
}

// The one element of that name, from its opening bracket to its end.
std::string Element(const std::string& xml, const std::string& name)
{
    const size_t begin = xml.find("<" + name + " ");
    if (begin == std::string::npos || xml.find("<" + name + " ", begin + 1) != std::string::npos)
        return {};
    const size_t end = xml.find('>', begin);
    return end == std::string::npos ? std::string() : xml.substr(begin, end + 1 - begin);
}

} // namespace

// Under UAC an administrator's double-click would give Vesk a filtered token that may list
// services but start and stop almost none; Wine has no UAC, so the manifest is read here.
TEST(VeskManifestTest, AsksForTheHighestRightsTheUserHasAndNoUiAccess)
{
    const std::string manifest = ManifestOf(PathBesideThisExecutable("Vesk.exe"));
    ASSERT_FALSE(manifest.empty()) << "Vesk.exe has no manifest resource";

    const std::string level = Element(manifest, "requestedExecutionLevel");
    ASSERT_FALSE(level.empty()) << "no single requestedExecutionLevel element";
    EXPECT_NE(level.find("level=\"highestAvailable\""), std::string::npos) << level;
    EXPECT_NE(level.find("uiAccess=\"false\""), std::string::npos) << level;
}

// The build patches the image after the linker has written its checksum; the header must
// still hold the image's own.
TEST(VeskImageTest, TheHeadersChecksumIsTheImages)
{
    const std::string path = PathBesideThisExecutable("Vesk.exe");
    DWORD stored = 0;
    DWORD computed = 0;
    ASSERT_EQ(::MapFileAndCheckSumA(path.c_str(), &stored, &computed), DWORD(CHECKSUM_SUCCESS));

    EXPECT_NE(stored, 0u);
    EXPECT_EQ(stored, computed);
}
