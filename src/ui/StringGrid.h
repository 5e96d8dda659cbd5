#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "Control.h"
#include "Handles.h"
#include "TypedCharacters.h"

namespace ui {

// A grid of texts with one fixed header row and whole-row selection, drawn by the
// platform's list view in report mode. The list view asks for each text as it paints
// (a virtual list), so filling thousands of rows costs no more than storing the strings.
// Rows are numbered as in a grid: row 0 is the header, rows 1 to RowCount() - 1 the data,
// and one data row is always the selected row.
class StringGrid : public Control {
public:
    void Create(const CreateContext& context) override;

    int ColCount() const { return int(colWidths_.size()); }
    int RowCount() const { return int(rows_.size()) + 1; }
    // Keeps at least the header row and one data row, and the selection within the rows.
    void SetRowCount(int count);

    int Row() const { return row_; }
    // Selects the row, scrolls it into view and redraws what changed.
    void SetRow(int row);

    const std::string& Cell(int col, int row) const;
    void SetCell(int col, int row, const std::string& text);

    int DefaultRowHeight() const { return rowHeight_; }

    // Raised after the platform has painted a cell: column, row, rectangle, item state.
    std::function<void(int col, int row, const RECT& rect, UINT state)> onDrawCell;
    // Raised for every typed character, with the bytes by which the ANSI code page carries
    // it, before the grid handles the character; a character the code page lacks raises
    // nothing.
    std::function<void(std::string& key)> onKeyPress;

    std::optional<LRESULT> OnNotify(UINT code, LPARAM notification) override;

private:
    static LRESULT CALLBACK SubclassProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                              LPARAM lParam, UINT_PTR id, DWORD_PTR self);
    LRESULT ServeText(NMLVDISPINFOA& info) const;
    LRESULT OnCustomDraw(NMLVCUSTOMDRAW& draw);
    void OnItemChanged(const NMLISTVIEW& change);
    void OnChar(WPARAM typed);
    void RestoreSelection();
    void SelectItem(int item);
    void SetRowHeight(int height);

    std::vector<int> colWidths_;
    std::vector<std::string> header_;
    std::vector<std::vector<std::string>> rows_; // data rows only; rows_[0] is grid row 1
    int row_ = 1;
    int rowHeight_ = 18;
    bool invalidated_ = false; // the whole list is due to repaint already
    ImageListHandle rowHeightImages_;
    TypedCharacters typedCharacters_;
};

} // namespace ui
