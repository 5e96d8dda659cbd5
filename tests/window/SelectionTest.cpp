#include <gmock/gmock.h>

#include <ostream>
#include <string>

#include "KeyStroke.h"
#include "UserTexts.h"
#include "WindowFixture.h"

struct SelectionCase {
    DWORD state;
    bool start;
    bool stop;
    const char* digits;
};

class SelectionStateTest : public WindowTest, public testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionStateTest, PaintSetsButtonsAndStatusLineFromTheSelectedService)
{
    ScriptedServiceManager::Service& service = AddService("Svc", "Some Service", SERVICE_RUNNING);
    service.queryReplies = {MakeStatus(GetParam().state)};
    TFormSControl& window = CreateForm();
    ShowForm();

    EXPECT_EQ(window.ToolButton1.Enabled(), GetParam().start);
    EXPECT_EQ(window.ToolButton2.Enabled(), GetParam().stop);
    EXPECT_EQ(window.StatusBar.SimpleText(),
              std::string(" Service = Svc [state = 0x") + GetParam().digits + "]");
}

INSTANTIATE_TEST_SUITE_P(EveryState, SelectionStateTest,
                         testing::Values(SelectionCase{0, false, false, "00000000"},
                                         SelectionCase{1, true, false, "00000001"},
                                         SelectionCase{2, true, true, "00000002"},
                                         SelectionCase{3, true, true, "00000003"},
                                         SelectionCase{4, false, true, "00000004"},
                                         SelectionCase{5, true, true, "00000005"},
                                         SelectionCase{6, true, true, "00000006"},
                                         SelectionCase{7, true, false, "00000007"},
                                         SelectionCase{10, true, true, "0000000A"},
                                         SelectionCase{0xFFFFFFFF, true, true, "FFFFFFFF"}));

class SelectionTest : public WindowTest {
protected:
    // "first" stopped in row 1, "second" running in row 2, the window shown.
    TFormSControl& ShowTwoServices()
    {
        AddService("first", "First Display", SERVICE_STOPPED);
        AddService("second", "Second Display", SERVICE_RUNNING);
        TFormSControl& window = CreateForm();
        ShowForm();
        return window;
    }
};

TEST_F(SelectionTest, AnEmptyKeyNameLeavesTwoBlanksBetweenEqualsAndBracket)
{
    // The code page folds ā into a: the key the ANSI listing gives would open another
    // service, so the row has none.
    AddService("acc_ka", "Folded Key Service", SERVICE_RUNNING).wideKeyName = L"acc_k\u0101";
    TFormSControl& window = CreateForm();
    ShowForm();
    EXPECT_EQ(window.StatusBar.SimpleText(), " Service =  [state = 0x00000000]");
}

TEST_F(SelectionTest, RowOneStandsForTheFirstServiceAndTheLineShowsItsKeyName)
{
    TFormSControl& window = ShowTwoServices();

    ASSERT_EQ(window.StringGridServiceList.Row(), 1);
    EXPECT_EQ(window.StatusBar.SimpleText(), " Service = first [state = 0x00000001]");
}

TEST_F(SelectionTest, ARowWithoutARecordOffersNothingAndLeavesTheStatusLine)
{
    scm.grantManagerRights(0); // the first refresh finds nothing
    TFormSControl& window = CreateForm();
    ShowForm();

    EXPECT_EQ(window.StringGridServiceList.RowCount(), 2);
    EXPECT_FALSE(window.ToolButton1.Enabled());
    EXPECT_FALSE(window.ToolButton2.Enabled());
    EXPECT_EQ(window.StatusBar.SimpleText(), texts::kStartupNotice);

    // The handlers themselves, as a click that slipped past the disabled buttons would run
    // them, with a manager that would now grant everything: no call reaches it.
    scm.grantManagerRights(SC_MANAGER_ALL_ACCESS);
    const std::size_t callsBefore = scm.calls().size();
    window.ToolButton1Click();
    window.ToolButton2Click();
    EXPECT_EQ(scm.calls().size(), callsBefore);
}

TEST_F(SelectionTest, RowsLeftOverFromAnEarlierListHaveNoRecordEither)
{
    TFormSControl& window = ShowTwoServices();
    window.StringGridServiceList.SetRow(2);
    Settle();

    scm.grantManagerRights(0);
    window.RefreshServiceList();
    window.StatusBar.SetSimpleText("kept");
    // Nothing changed on screen; the next paint of the grid, when the window is uncovered,
    // finds the selected row without a record.
    Uncover();

    EXPECT_FALSE(window.ToolButton1.Enabled());
    EXPECT_FALSE(window.ToolButton2.Enabled());
    EXPECT_EQ(window.StatusBar.SimpleText(), "kept");
    scm.grantManagerRights(SC_MANAGER_ALL_ACCESS);
    const std::size_t callsBefore = scm.calls().size();
    window.ToolButton1Click();
    window.ToolButton2Click();
    EXPECT_EQ(scm.calls().size(), callsBefore);
}

TEST_F(SelectionTest, MovingTheSelectionByKeyboardUpdatesAfterThePaint)
{
    TFormSControl& window = ShowTwoServices();
    ASSERT_TRUE(window.ToolButton1.Enabled());

    const HWND grid = window.StringGridServiceList.hwnd();
    ::SendMessageA(grid, WM_KEYDOWN, VK_DOWN, keystroke::KeyDownData(VK_DOWN));
    ::SendMessageA(grid, WM_KEYUP, VK_DOWN, keystroke::KeyUpData(VK_DOWN));
    Settle();

    EXPECT_EQ(window.StringGridServiceList.Row(), 2);
    EXPECT_FALSE(window.ToolButton1.Enabled());
    EXPECT_TRUE(window.ToolButton2.Enabled());
    EXPECT_EQ(window.StatusBar.SimpleText(), " Service = second [state = 0x00000004]");
}

TEST_F(SelectionTest, AClickOnEmptySpaceKeepsTheSelectedRow)
{
    TFormSControl& window = ShowTwoServices();
    window.StringGridServiceList.SetRow(2);
    Settle();

    const HWND grid = window.StringGridServiceList.hwnd();
    RECT client{};
    ::GetClientRect(grid, &client);
    const LPARAM belowTheRows = MAKELPARAM(20, client.bottom - 5);
    ::SendMessageA(grid, WM_LBUTTONDOWN, MK_LBUTTON, belowTheRows);
    ::SendMessageA(grid, WM_LBUTTONUP, 0, belowTheRows);
    Settle();

    EXPECT_EQ(window.StringGridServiceList.Row(), 2);
    EXPECT_EQ(::SendMessageA(grid, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(::SendMessageA(grid, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 1);
}

// Windows' single-selection list view clears its selection in two ways: a click on empty
// space clears every row's state at once, which its notice reports for item -1; Ctrl with
// a click on the selected row, or Ctrl+Space, clears that row's own state, which its notice
// reports for that row. Wine's list view does the first only, so the second is shown here
// by clearing the state as Windows does: either way the row comes back selected.
struct ClearedSelectionCase {
    const char* name;
    // The item whose state is cleared; -1 for every item.
    int item;
};

void PrintTo(const ClearedSelectionCase& c, std::ostream* os) { *os << c.name; }

class ClearedSelectionTest : public SelectionTest,
                             public testing::WithParamInterface<ClearedSelectionCase> {};

TEST_P(ClearedSelectionTest, TheSelectedRowComesBack)
{
    TFormSControl& window = ShowTwoServices();
    window.StringGridServiceList.SetRow(2);
    Settle();
    const HWND grid = window.StringGridServiceList.hwnd();

    LVITEMA cleared{};
    cleared.stateMask = LVIS_SELECTED;
    cleared.state = 0;
    ::SendMessageA(grid, LVM_SETITEMSTATE, WPARAM(GetParam().item), LPARAM(&cleared));
    ASSERT_EQ(::SendMessageA(grid, LVM_GETSELECTEDCOUNT, 0, 0), 0) << "nothing was cleared";
    Settle();

    EXPECT_EQ(::SendMessageA(grid, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(::SendMessageA(grid, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED), 1);
    EXPECT_EQ(window.StringGridServiceList.Row(), 2);
    EXPECT_EQ(window.StatusBar.SimpleText(), " Service = second [state = 0x00000004]");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ClearedSelectionTest,
    testing::Values(ClearedSelectionCase{"EveryRow", -1},
                    ClearedSelectionCase{"TheSelectedRow", 1}),
    [](const testing::TestParamInfo<ClearedSelectionCase>& info) { return info.param.name; });

TEST_F(SelectionTest, RowsAreEighteenPixelsHigh)
{
    AddService("first", "First Display", SERVICE_STOPPED);
    TFormSControl& window = CreateForm();
    ShowForm();
    RECT row{};
    row.left = LVIR_BOUNDS;
    ::SendMessageA(window.StringGridServiceList.hwnd(), LVM_GETITEMRECT, 0, LPARAM(&row));
    EXPECT_EQ(row.bottom - row.top, 18);
}
