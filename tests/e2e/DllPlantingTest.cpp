// A DLL dropped beside Vesk.exe under the name of a system DLL must never run inside it.

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "PeImage.h"
#include "Polling.h"
#include "TestServices.h"
#include "VeskProcess.h"
#include "WineProcesses.h"
#include "ui/Handles.h"

namespace {

std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

TEST(VeskImageTest, ImportsOnlyKnownDllsAndTheSideBySideCommonControls)
{
    // Windows loads these from the system folder whatever lies beside the program: the
    // KnownDLLs of every version since Windows 7, and comctl32 6, bound by the manifest.
    const std::set<std::string> loadedFromTheSystemOnly = {
        "advapi32.dll", "comctl32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll", "user32.dll"};
    const PeImageFacts facts = ReadPeImageFacts(PathBesideThisExecutable("Vesk.exe"));

    ASSERT_FALSE(facts.importedDlls.empty());
    for (const std::string& dll : facts.importedDlls)
        EXPECT_EQ(loadedFromTheSystemOnly.count(Lowered(dll)), 1u) << dll << " is imported";
    EXPECT_THAT(facts.delayLoadedDlls, testing::IsEmpty());
}

TEST(VeskImageTest, SendsWhatTheSystemLibrariesLoadAtStartToTheSystemFolder)
{
    const PeImageFacts facts = ReadPeImageFacts(PathBesideThisExecutable("Vesk.exe"));

    ASSERT_TRUE(facts.dependentLoadFlags.has_value()) << "no load configuration";
    EXPECT_EQ(*facts.dependentLoadFlags, WORD(LOAD_LIBRARY_SEARCH_SYSTEM32));
    EXPECT_EQ(facts.loadConfigDirectorySize, facts.loadConfigSize);
}

// Sets an environment variable for the processes this test starts.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const char* name, const char* value) : name_(name)
    {
        ::SetEnvironmentVariableA(name, value);
    }
    ~ScopedEnvironmentVariable() { ::SetEnvironmentVariableA(name_, nullptr); }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    const char* name_;
};

// The folder part of a path, lowered, without its last backslash.
std::string LoweredFolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('\\');
    return Lowered(slash == std::string::npos ? std::string() : path.substr(0, slash));
}

// Windows gives a 32-bit program on 64-bit Windows the system folder's 32-bit twin under
// the system folder's name, and names a module loaded from it by the twin's own.
std::set<std::string> LoweredSystemFolders()
{
    std::set<std::string> folders;
    char folder[MAX_PATH] = {};
    if (const UINT length = ::GetSystemDirectoryA(folder, MAX_PATH); length && length < MAX_PATH)
        folders.insert(Lowered(std::string(folder, length)));
    if (const UINT length = ::GetSystemWow64DirectoryA(folder, MAX_PATH);
        length && length < MAX_PATH)
        folders.insert(Lowered(std::string(folder, length)));
    return folders;
}

bool FileExists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A folder of its own holding Vesk.exe, a program that loads DLLs by their bare names, and
// a DLL named dwmapi.dll that marks every load of it. Vesk loads dwmapi.dll at run time.
// Wine prefers its own DLLs; told to prefer native ones, it looks beside the program first,
// as Windows does for a DLL that is not a KnownDLL.
class PlantedDllTest : public testing::Test {
protected:
    PlantedDllTest()
    {
        char temp[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, temp);
        folder_ = std::string(temp) + "vesk-planted-" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(folder_.c_str(), nullptr);
        for (const auto& [from, to] : {std::pair{"Vesk.exe", "Vesk.exe"},
                                       std::pair{"naive_loader.exe", "naive_loader.exe"},
                                       std::pair{"planted\\dwmapi.dll", "dwmapi.dll"}}) {
            if (!::CopyFileA(PathBesideThisExecutable(from).c_str(), In(to).c_str(), FALSE))
                ADD_FAILURE() << "cannot copy " << from << ": error " << ::GetLastError();
        }
    }
    ~PlantedDllTest() override
    {
        for (const char* file :
             {"Vesk.exe", "naive_loader.exe", "dwmapi.dll", "planted-dll-was-loaded"})
            ::DeleteFileA(In(file).c_str());
        ::RemoveDirectoryA(folder_.c_str());
    }

    std::string In(const std::string& file) const { return folder_ + "\\" + file; }
    bool PlantedDllWasLoaded() const { return FileExists(In("planted-dll-was-loaded")); }

    // The loader's exit code: 0 when it loaded the DLL.
    DWORD RunNaiveLoader() const
    {
        std::string commandLine = "\"" + In("naive_loader.exe") + "\" dwmapi.dll";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION created{};
        if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              folder_.c_str(), &startup, &created))
            return ::GetLastError();
        const ui::KernelHandle process(created.hProcess);
        const ui::KernelHandle thread(created.hThread);
        DWORD exitCode = STILL_ACTIVE;
        if (::WaitForSingleObject(process.get(), kE2eTimeoutMs) == WAIT_OBJECT_0)
            ::GetExitCodeProcess(process.get(), &exitCode);
        return exitCode;
    }

    const ScopedEnvironmentVariable nativeFirst_{"WINEDLLOVERRIDES", "dwmapi=n,b"};
    std::string folder_;
};

TEST_F(PlantedDllTest, VeskLoadsDwmapiFromTheSystemFolderNotFromBesideItself)
{
    // The set-up catches a program that loads by bare name.
    ASSERT_EQ(RunNaiveLoader(), 0u);
    ASSERT_TRUE(PlantedDllWasLoaded()) << "the planted DLL is not found first; the test "
                                          "would not see a fault";
    ASSERT_TRUE(::DeleteFileA(In("planted-dll-was-loaded").c_str()));

    const VeskProcess vesk = VeskProcess::StartFrom(In("Vesk.exe"));
    HWND mainWindow = nullptr;
    ASSERT_TRUE(vesk.WaitForMainWindow(kE2eTimeoutMs, mainWindow));

    EXPECT_FALSE(PlantedDllWasLoaded());
    // A Vesk that never loaded dwmapi.dll would pass the check above as well.
    std::vector<std::string> dwmapiCopies;
    for (const std::string& path : ModulePathsOf(vesk.Id())) {
        if (Lowered(path).ends_with("\\dwmapi.dll"))
            dwmapiCopies.push_back(path);
    }
    ASSERT_EQ(dwmapiCopies.size(), 1u) << "copies of dwmapi.dll loaded in Vesk: "
                                       << testing::PrintToString(dwmapiCopies);
    EXPECT_EQ(LoweredSystemFolders().count(LoweredFolderOf(dwmapiCopies.front())), 1u)
        << dwmapiCopies.front() << " is not in the system folder";
    EXPECT_TRUE(vesk.Close(kE2eTimeoutMs));
}

} // namespace
