#include <gmock/gmock.h>

#include <string>

#include "UserTexts.h"
#include "WindowFixture.h"

using testing::ElementsAre;

using RefreshTest = WindowTest;

TEST_F(RefreshTest, FillsOneRowPerServiceInTheManagersOrder)
{
    AddService("Zeta", "Zeta Service", SERVICE_RUNNING);
    AddService("Alpha", "Alpha Service", SERVICE_STOPPED);
    AddService("Mid", "Middle Service", SERVICE_PAUSED);
    TFormSControl& window = CreateForm();
    ShowForm();

    const ui::StringGrid& grid = window.StringGridServiceList;
    ASSERT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Cell(0, 1), "Zeta Service");
    EXPECT_EQ(grid.Cell(1, 1), "RUNNING");
    EXPECT_EQ(grid.Cell(0, 2), "Alpha Service");
    EXPECT_EQ(grid.Cell(1, 2), "STOPPED");
    EXPECT_EQ(grid.Cell(0, 3), "Middle Service");
    EXPECT_EQ(grid.Cell(1, 3), "PAUSED");
    EXPECT_EQ(grid.Cell(0, 0), "Service Name") << "the header is never rewritten";
    EXPECT_EQ(grid.Cell(1, 0), "State");
}

struct StateTextCase {
    DWORD state;
    const char* text;
};

class StateTextTest : public WindowTest, public testing::WithParamInterface<StateTextCase> {};

TEST_P(StateTextTest, ShowsTheStateAsTheListNamesIt)
{
    ScriptedServiceManager::Service& service = AddService("Svc", "Some Service", SERVICE_RUNNING);
    // The enumeration lists it as running; the state query, which the list shows, says more.
    service.queryReplies = {MakeStatus(GetParam().state)};
    TFormSControl& window = CreateForm();
    ShowForm();
    EXPECT_EQ(window.StringGridServiceList.Cell(1, 1), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    EveryState, StateTextTest,
    testing::Values(StateTextCase{0xFFFFFFFF, "NO CHANGE"}, StateTextCase{1, "STOPPED"},
                    StateTextCase{2, "START PENDING"}, StateTextCase{3, "STOP PENDING"},
                    StateTextCase{4, "RUNNING"}, StateTextCase{5, "CONTINUE PENDING"},
                    StateTextCase{6, "PAUSE PENDGIN"}, StateTextCase{7, "PAUSED"},
                    StateTextCase{8, "8"}, StateTextCase{4294967294, "4294967294"}));

TEST_F(RefreshTest, AServiceWhoseKeyNameCantBeFoundShowsUnknown)
{
    // The code page folds ā into a: the key the ANSI listing gives would open another
    // service, so the row has none.
    AddService("acc_ka", "Folded Key Service", SERVICE_RUNNING).wideKeyName = L"acc_k\u0101";
    AddService("Short", "Short Key Service", SERVICE_RUNNING);
    TFormSControl& window = CreateForm();
    ShowForm();

    EXPECT_EQ(window.StringGridServiceList.Cell(1, 1), "UNKNOWN");
    EXPECT_EQ(window.StringGridServiceList.Cell(1, 2), "RUNNING");
}

// The manager offers room for 254 characters, so the lookup by display name fails; the key
// the listing gave the row, and the wide listing vouched for, still names its service.
TEST_F(RefreshTest, ARowWhoseLookupFailsKeepsTheKeyItsListingVouchedFor)
{
    const std::string longKey(255, 'K');
    AddService(longKey, "Long Key Service", SERVICE_RUNNING);
    TFormSControl& window = CreateForm();
    ShowForm();

    EXPECT_EQ(window.StringGridServiceList.Cell(1, 1), "RUNNING");
    EXPECT_EQ(window.StatusBar.SimpleText(), " Service = " + longKey + " [state = 0x00000004]");
}

// Wine's manager refuses a display name that differs from another only in case
// (ERROR_DUPLICATE_SERVICE_NAME), as Windows does, so only a scripted manager can list two
// such names. Its lookup by display name ignores case, as the real ones do, and answers
// the first twin's key for either: each row must keep the key its listing gave it.
TEST_F(RefreshTest, DisplayNamesDifferingOnlyInCaseKeepTheKeysTheirListingGave)
{
    AddService("twin_lower", "Vesk case twin", SERVICE_STOPPED);
    AddService("twin_upper", "VESK CASE TWIN", SERVICE_RUNNING);
    TFormSControl& window = CreateForm();
    ShowForm();
    ui::StringGrid& grid = window.StringGridServiceList;

    EXPECT_EQ(grid.Cell(1, 1), "STOPPED");
    EXPECT_EQ(grid.Cell(1, 2), "RUNNING");
    EXPECT_EQ(window.StatusBar.SimpleText(), " Service = twin_lower [state = 0x00000001]");
    grid.SetRow(2);
    Settle();
    EXPECT_EQ(window.StatusBar.SimpleText(), " Service = twin_upper [state = 0x00000004]");
    EXPECT_FALSE(window.ToolButton1.Enabled());
    EXPECT_TRUE(window.ToolButton2.Enabled());
}

TEST_F(RefreshTest, StatusLinePaintsBothRefreshTextsAtOnce)
{
    AddService("Alpha", "Alpha Service", SERVICE_RUNNING);
    TFormSControl& window = CreateForm();
    ShowForm();

    StatusBarPaintLog paints(window.StatusBar.hwnd());
    window.RefreshServiceList();
    EXPECT_THAT(paints.painted(), ElementsAre(texts::kUpdatingList, texts::kFinishedList));
}

TEST_F(RefreshTest, AShorterListMovesASelectionBelowItToTheLastRow)
{
    for (int i = 0; i < 5; ++i)
        AddService("S" + std::to_string(i), "Service " + std::to_string(i), SERVICE_RUNNING);
    TFormSControl& window = CreateForm();
    ShowForm();
    window.StringGridServiceList.SetRow(5);

    scm = ScriptedServiceManager();
    for (int i = 0; i < 3; ++i)
        AddService("S" + std::to_string(i), "Service " + std::to_string(i), SERVICE_RUNNING);
    window.ToolButton3.Click();

    EXPECT_EQ(window.StringGridServiceList.RowCount(), 4);
    EXPECT_EQ(window.StringGridServiceList.Row(), 3);
}

TEST_F(RefreshTest, NoServiceFoundLeavesGridStatusLineAndButtonsAsTheyWere)
{
    AddService("Alpha", "Alpha Service", SERVICE_RUNNING);
    AddService("Beta", "Beta Service", SERVICE_STOPPED);
    TFormSControl& window = CreateForm();
    ShowForm();
    window.StatusBar.SetSimpleText("before");
    const bool start = window.ToolButton1.Enabled();
    const bool stop = window.ToolButton2.Enabled();

    scm.grantManagerRights(0);
    window.RefreshServiceList();

    const ui::StringGrid& grid = window.StringGridServiceList;
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cell(0, 2), "Beta Service");
    EXPECT_EQ(window.StatusBar.SimpleText(), "before");
    EXPECT_EQ(window.ToolButton1.Enabled(), start);
    EXPECT_EQ(window.ToolButton2.Enabled(), stop);
    EXPECT_TRUE(window.ToolButton3.Enabled());
}
