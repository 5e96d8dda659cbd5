/*
 * A key typed in the service list selects the row FindRowByFirstLetter picks from the name column;
 * a result of 0, the header row, moves nothing.
 */
#include "Unit1.h"

#include "FirstLetterSearch.h"

void TFormSControl::StringGridServiceListKeyPress(std::string& key)
{
    ui::StringGrid& grid = StringGridServiceList;
    const int row = FindRowByFirstLetter(grid.Row(), grid.RowCount(), key,
                                         [&grid](int r) -> const std::string& { return grid.Cell(0, r); });
    if (row == 0)
        return;
    grid.SetRow(row);
    grid.SetFocus();
}
