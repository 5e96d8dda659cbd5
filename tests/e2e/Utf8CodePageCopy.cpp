/*
 * Makes a copy of Vesk.exe whose embedded manifest carries an activeCodePage element set to UTF-8.
 * MakeCopy copies the executable into a folder of this process's own, reads the manifest resource
 * from the copy, inserts the element just before the end of windowsSettings and writes the
 * manifest back. Utf8CodePageCopyOfVesk runs this once and returns the same path on later calls.
 */
#include "Utf8CodePageCopy.h"

#include <windows.h>

#include <stdexcept>

#include "TestServices.h"
#include "ui/Handles.h"

namespace {

// The manifest is resource 1 of type RT_MANIFEST, in US English.
constexpr WORD kManifestType = 24;
// Type, id and language must match the existing resource both when finding and when updating; with
// another language, UpdateResource would add a second manifest beside the old one.
constexpr WORD kManifestId = 1;
constexpr WORD kManifestLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// The element is inserted right before this closing tag, so it lands inside windowsSettings.
constexpr char kSettingsEnd[] = "</windowsSettings>";
constexpr char kActiveCodePage[] =
    "<activeCodePage xmlns=\"http://schemas.microsoft.com/SMI/2019/WindowsSettings\">"
    "UTF-8</activeCodePage>";

std::runtime_error Failure(const std::string& what)
{
    return std::runtime_error(what + " failed with error " + std::to_string(::GetLastError()));
}

std::string ManifestOf(const std::string& program)
{
    // The image is loaded only as data and resources, so the copy is read and not run.
    const ui::ModuleHandle image(::LoadLibraryExA(
        program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!image)
        throw Failure("LoadLibraryExA(\"" + program + "\")");
    const HRSRC found =
        ::FindResourceExA(image.get(), MAKEINTRESOURCEA(kManifestType),
                          MAKEINTRESOURCEA(kManifestId), kManifestLanguage);
    // A missing manifest and a failed load end in the same error.
    const HGLOBAL loaded = found ? ::LoadResource(image.get(), found) : nullptr;
    if (!loaded)
        throw Failure("reading the manifest of " + program);
    // The bytes are copied into the returned string while the image is still loaded.
    return {static_cast<const char*>(::LockResource(loaded)),
            size_t(::SizeofResource(image.get(), found))};
}

void ReplaceManifest(const std::string& program, const std::string& manifest)
{
    // FALSE keeps the file's other resources; only the manifest is rewritten.
    const HANDLE update = ::BeginUpdateResourceA(program.c_str(), FALSE);
    if (!update)
        throw Failure("BeginUpdateResourceA(\"" + program + "\")");
    const bool replaced =
        ::UpdateResourceA(update, MAKEINTRESOURCEA(kManifestType),
                          MAKEINTRESOURCEA(kManifestId), kManifestLanguage,
                          const_cast<char*>(manifest.data()), DWORD(manifest.size()));
    // The second argument discards every pending change when the update failed, so the file stays
    // as it was; either failure throws.
    if (!::EndUpdateResourceA(update, !replaced) || !replaced)
        throw Failure("replacing the manifest of " + program);
}

std::string MakeCopy()
{
    const std::string original = PathBesideThisExecutable("Vesk.exe");
    // A folder of this process's own: a copy that another test program ran may still be
    // held open while its process goes.
    const std::string folder =
        PathBesideThisExecutable("utf8-code-page-" + std::to_string(::GetCurrentProcessId()));
    const std::string copy = folder + "\\Vesk.exe";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    // FALSE overwrites a copy left in the folder by an earlier process with the same id.
    if (!::CopyFileA(original.c_str(), copy.c_str(), FALSE))
        throw Failure("CopyFileA(\"" + original + "\", \"" + copy + "\")");

    // The manifest is read from the copy, so the original executable is never touched.
    std::string manifest = ManifestOf(copy);
    const size_t settingsEnd = manifest.find(kSettingsEnd);
    if (settingsEnd == std::string::npos)
        throw std::runtime_error("Vesk's manifest has no windowsSettings element");
    manifest.insert(settingsEnd, kActiveCodePage);
    ReplaceManifest(copy, manifest);
    return copy;
}

} // namespace

std::string Utf8CodePageCopyOfVesk()
{
    // A function-local static is built once, even across threads; if MakeCopy throws, the next
    // call tries again.
    static const std::string copy = MakeCopy();
    return copy;
}
