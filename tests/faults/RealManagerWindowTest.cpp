/*
 * Runs the real main window in this process: the constructor prepares the application, OpenWindow
 * builds and shows the form, and Settle dispatches and paints between steps. ShownRows and RowOf
 * read the grid from row 1, below its header. RowsListedByManager builds the rows the grid should
 * hold from the manager's own listing, so that the two can be compared. RunCommand clicks a button
 * with a hook on the pacer's wait, and that hook can close the window once the wait outlasts
 * kWaitGuardMs. The grid readers, SelectRow and RunCommand all dereference form, so OpenWindow
 * must come first.
 */
#include "RealManagerWindowTest.h"

#include "ManagerListing.h"
#include "ShownTexts.h"
#include "UserTexts.h"

void PrintTo(const ShownRow& row, std::ostream* os)
{
    *os << "\"" << row.displayName << "\" " << row.state;
}

std::vector<ShownRow> RowsListedByManager()
{
    std::vector<ShownRow> rows;
    // Rows keep the manager's order and turn each state into its shown text, so comparing them
    // with ShownRows checks the order as well as the contents.
    for (const ListedService& service : ListServicesFromManager(SERVICE_WIN32, SERVICE_STATE_ALL))
        rows.push_back({service.displayName, StateTextAsShown(service.state)});
    return rows;
}

RealManagerWindowTest::RealManagerWindowTest()
{
    application.Initialize();
    application.SetTitle(texts::kApplicationTitle);
}

RealManagerWindowTest::~RealManagerWindowTest()
{
    // The form goes first; Settle then finds no form and only dispatches whatever its destruction
    // left queued, while the application still exists.
    form.reset();
    Settle();
}

TFormSControl& RealManagerWindowTest::OpenWindow()
{
    // Any message box fails the test, because none is expected here.
    const FormEnvironment environment{
        .serviceManager = scm,
        .pacer = pacer,
        .workArea = [] { return RECT{0, 0, 1920, 1040}; },
        .fileVersionMS = [] { return DWORD(0x00000003); },
        .messageBox = [](const char* text, const char*,
                         UINT) { ADD_FAILURE() << "unexpected message box: " << text; },
        .closeMessageBoxes = [] {},
    };
    form = std::make_unique<TFormSControl>(application, environment);
    form->Create(::GetModuleHandleA(nullptr));
    ::ShowWindow(form->hwnd(), SW_SHOWNORMAL);
    Settle();
    return *form;
}

void RealManagerWindowTest::Settle()
{
    // The first pass dispatches what is queued; RDW_UPDATENOW then paints the window and its
    // children at once, and the second pass dispatches what that painting queued.
    application.ProcessMessages();
    if (form && form->hwnd())
        ::RedrawWindow(form->hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    application.ProcessMessages();
}

std::vector<ShownRow> RealManagerWindowTest::ShownRows() const
{
    const ui::StringGrid& grid = form->StringGridServiceList;
    std::vector<ShownRow> rows;
    // Row 0 is the header; column 0 holds the display name and column 1 the state text.
    for (int row = 1; row < grid.RowCount(); ++row)
        rows.push_back({grid.Cell(0, row), grid.Cell(1, row)});
    return rows;
}

int RealManagerWindowTest::RowOf(const std::string& displayName) const
{
    const ui::StringGrid& grid = form->StringGridServiceList;
    int found = 0;
    for (int row = 1; row < grid.RowCount(); ++row) {
        if (grid.Cell(0, row) != displayName)
            continue;
        if (found)
            ADD_FAILURE() << "\"" << displayName << "\" shows in rows " << found << " and " << row;
        else
            found = row;
    }
    return found;
}

void RealManagerWindowTest::SelectRow(int row)
{
    form->StringGridServiceList.SetRow(row);
    Settle();
}

CommandRun RealManagerWindowTest::RunCommand(ui::ToolButton& button,
                                             std::function<void()> duringWait)
{
    const ULONGLONG clicked = pacer.NowMilliseconds();
    bool cutOff = false;
    // The hook runs the caller's sampling first, then checks pacer time since the click. With
    // kWaitGuardMs at 600,000, the first wait second past 600,000 ms posts WM_CLOSE, and cutOff
    // keeps it from being posted twice.
    pacer.duringWait = [&] {
        if (duringWait)
            duringWait();
        if (!cutOff && pacer.NowMilliseconds() - clicked > kWaitGuardMs) {
            cutOff = true;
            ::PostMessageA(form->hwnd(), WM_CLOSE, 0, 0);
        }
    };
    button.Click();
    // The hook captures this frame's locals by reference, so it is cleared before they go out of
    // scope.
    pacer.duringWait = nullptr;
    return {pacer.NowMilliseconds() - clicked, cutOff};
}
