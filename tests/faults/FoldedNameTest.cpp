// Services whose names the ANSI code page folds into another's (ā becomes a): each row must
// act on the service the manager listed in it, or on none, never on the other one.

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "RealManagerWindowTest.h"
#include "StatusTextLog.h"
#include "TestServices.h"

namespace {

// Where the manager lists a service, found through the wide entry point by the key name as
// registered: the window's rows follow the same order.
int RowOfService(const std::wstring& wideKeyName)
{
    const ScHandle manager(SystemServiceManager(),
                           OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ENUMERATE_SERVICE));
    std::vector<BYTE> block(1024 * 1024);
    DWORD needed = 0;
    DWORD returned = 0;
    DWORD resume = 0;
    if (!manager ||
        !EnumServicesStatusExW(manager.get(), SC_ENUM_PROCESS_INFO, SERVICE_WIN32,
                               SERVICE_STATE_ALL, block.data(), DWORD(block.size()), &needed,
                               &returned, &resume, nullptr))
        throw std::runtime_error("EnumServicesStatusExW failed with error " +
                                 std::to_string(GetLastError()));
    const auto* entries = reinterpret_cast<const ENUM_SERVICE_STATUS_PROCESSW*>(block.data());
    for (DWORD i = 0; i < returned; ++i) {
        if (wideKeyName == entries[i].lpServiceName)
            return int(i) + 1;
    }
    return 0;
}

std::wstring UniqueKey(const wchar_t* ending)
{
    return L"VeskFold_" + std::to_wstring(GetCurrentProcessId()) + L"_" + ending;
}

std::string SelectionLine(const std::string& keyName, const char* stateDigits)
{
    return " Service = " + keyName + " [state = 0x" + stateDigits + "]";
}

struct FoldedPairCase {
    const char* name;
    ServiceRegistration exact;
    ServiceRegistration folded;
    bool exactRowOffersStart;
    bool foldedRowOffersStart;
};

void PrintTo(const FoldedPairCase& c, std::ostream* os) { *os << c.name; }

class FoldedNameTest : public RealManagerWindowTest,
                       public testing::WithParamInterface<FoldedPairCase> {
protected:
    // Selects the subject's row and, when the row offers Start, clicks it; otherwise calls
    // the click handler itself, as a stray click would. Then only the subject may run.
    void StartFromRowOf(const RegisteredService& subject, const RegisteredService& other,
                        bool offersStart)
    {
        SCOPED_TRACE("row of " + subject.DisplayName() + " (" + subject.KeyName() + ")");
        TFormSControl& window = *form;
        window.ToolButton3Click();
        Settle();
        const int row = RowOfService(subject.WideKeyName());
        ASSERT_GT(row, 0);
        ASSERT_LT(row, window.StringGridServiceList.RowCount());
        SelectRow(row);

        EXPECT_EQ(window.ToolButton1.Enabled(), offersStart);
        EXPECT_EQ(window.StatusBar.SimpleText(),
                  offersStart ? SelectionLine(subject.KeyName(), "00000001")
                              : SelectionLine("", "00000000"));

        StatusTextLog log(window.StatusBar.hwnd());
        if (offersStart)
            RunCommand(window.ToolButton1);
        else
            window.ToolButton1Click();

        EXPECT_EQ(other.Status().dwCurrentState, DWORD(SERVICE_STOPPED))
            << "a command on one row reached the other service";
        if (offersStart) {
            EXPECT_TRUE(log.Contains(subject.KeyName() + " started."));
            EXPECT_TRUE(subject.WaitForState(SERVICE_RUNNING));
            EXPECT_TRUE(subject.RequestStop());
            EXPECT_TRUE(subject.WaitForState(SERVICE_STOPPED));
        } else {
            EXPECT_EQ(subject.Status().dwCurrentState, DWORD(SERVICE_STOPPED));
        }
        if (subject.KeyName() != other.KeyName()) {
            for (const std::string& text : log.texts())
                EXPECT_EQ(text.find(other.KeyName()), std::string::npos) << text;
        }
    }
};

TEST_P(FoldedNameTest, StartOnEachRowReachesOnlyThatRowsService)
{
    const FoldedPairCase& c = GetParam();
    const RegisteredService exact(c.exact);
    const RegisteredService folded(c.folded);
    ASSERT_EQ(folded.WideKeyName() == exact.WideKeyName(), false);
    OpenWindow();

    StartFromRowOf(exact, folded, c.exactRowOffersStart);
    StartFromRowOf(folded, exact, c.foldedRowOffersStart);
    EXPECT_EQ(scm.openHandleCount(), 0u) << "manager or service handles left open";
}

ServiceRegistration Named(std::string displayName, std::wstring wideDisplayName,
                          std::wstring wideKeyName)
{
    return ServiceRegistration{std::move(displayName), {}, 0, std::move(wideDisplayName),
                               std::move(wideKeyName)};
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, FoldedNameTest,
    testing::Values(
        // Both rows show "Vesk Cafa acc"; the display-name lookup finds the plain one for both.
        FoldedPairCase{"DisplayNamesFoldedIntoOne", Named("Vesk Cafa acc", L"", L""),
                       Named("", L"Vesk Caf\u0101 acc", L""), true, true},
        // The folded key is the exact one's: OpenServiceA would open the exact service.
        FoldedPairCase{"KeyFoldedIntoAnothersKey",
                       Named("Vesk exact key", L"", UniqueKey(L"ka")),
                       Named("Vesk folded key", L"", UniqueKey(L"k\u0101")), true, false},
        // Both names fold into the other's: two rows that no listing tells apart.
        FoldedPairCase{"BothNamesFoldedIntoAnothers",
                       Named("Vesk Ka both", L"", UniqueKey(L"kab")),
                       Named("", L"Vesk K\u0101 both", UniqueKey(L"k\u0101b")), false, false}),
    [](const testing::TestParamInfo<FoldedPairCase>& info) { return info.param.name; });

} // namespace
