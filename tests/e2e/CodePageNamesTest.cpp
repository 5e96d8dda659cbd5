#include <windows.h>

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "CodePageVeskTest.h"
#include "Polling.h"

// Names as the code page of the person's language shows them, and the service each row
// starts.
class CodePageNamesTest : public CodePageVeskTest {
protected:
    // Starts the selected row's service and checks that it, and no other of the test's,
    // runs afterwards.
    void StartTheSelectedService(const RegisteredService& service,
                                 const RegisteredService* other = nullptr)
    {
        window().Click(ToolbarButton::Start);
        EXPECT_TRUE(service.WaitForState(SERVICE_RUNNING));
        ASSERT_TRUE(statusLog().WaitForText(service.KeyName() + " started.", 0, kE2eTimeoutMs));
        if (other) {
            EXPECT_EQ(other->Status().dwCurrentState, DWORD(SERVICE_STOPPED));
        }
    }
};

// The ANSI listing shows each ideograph as ?, so both names show alike and a lookup by
// that text finds nothing; the key the listing gave each row still names its service.
TEST_F(CodePageNamesTest, Cp1252CjkNamesShowAsQuestionMarksAndEachRowStartsItsOwnService)
{
    const std::string suffix = UniqueDisplayName("alike");
    const std::wstring wideSuffix(suffix.begin(), suffix.end());
    const RegisteredService& first = Register(L"\u65E5\u672C - " + wideSuffix);
    const RegisteredService& second = Register(L"\u4E2D\u56FD - " + wideSuffix);
    ASSERT_NO_FATAL_FAILURE(StartVeskUnder(1252));

    const std::vector<ListRow> rows = window().Rows();
    std::vector<int> items;
    for (size_t item = 0; item < rows.size(); ++item) {
        if (rows[item].displayName == "?? - " + suffix) {
            items.push_back(int(item));
            EXPECT_EQ(rows[item].stateText, "STOPPED");
        }
    }
    ASSERT_EQ(items.size(), 2u) << "Vesk does not list both as \"?? - " << suffix << "\"";

    window().ClickItem(items[1]);
    ASSERT_NO_FATAL_FAILURE(WaitUntilSelected(items[1]));
    std::string line;
    const bool named = PollUntil(
        [&] {
            line = window().StatusText();
            return line == SelectionLine(first.KeyName(), SERVICE_STOPPED) ||
                   line == SelectionLine(second.KeyName(), SERVICE_STOPPED);
        },
        kE2eTimeoutMs);
    ASSERT_TRUE(named) << "the row names no service of its own: \"" << line << "\"";
    const bool firstSelected = line == SelectionLine(first.KeyName(), SERVICE_STOPPED);
    StartTheSelectedService(firstSelected ? first : second, firstSelected ? &second : &first);
}

TEST_F(CodePageNamesTest, Utf8NamesShowWholeWithTheirStateAndStartTheirService)
{
    Register(UniqueWideDisplayName(L"\u0434\u043E\u043C \u0442\u0435\u0441\u0442"));
    const RegisteredService& japanese =
        Register(UniqueWideDisplayName(L"\u65E5\u672C\u30B5\u30FC\u30D3\u30B9"));
    ASSERT_NO_FATAL_FAILURE(StartVeskUnder(kUtf8));
    const std::vector<int> items = Items();
    ASSERT_GE(items[0], 0) << "the Cyrillic name does not show whole";
    ASSERT_GE(items[1], 0) << "the Japanese name does not show whole";
    const std::vector<ListRow> rows = window().Rows();
    EXPECT_EQ(rows[size_t(items[0])].stateText, "STOPPED");
    EXPECT_EQ(rows[size_t(items[1])].stateText, "STOPPED");

    window().ClickItem(items[1]);
    ASSERT_NO_FATAL_FAILURE(WaitUntilSelected(items[1]));
    StartTheSelectedService(japanese);
}
