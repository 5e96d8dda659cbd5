#include "StringGrid.h"

#include <algorithm>

namespace ui {

namespace {

// Posted to the list view itself once a selection change has settled, so that a click on
// empty space, which clears the selection, gives it back to the row that had it.
constexpr UINT kRestoreSelection = WM_APP + 1;

const std::string kEmpty;

} // namespace

void StringGrid::Create(const CreateContext& context)
{
    const auto& settings = std::get<StringGridSettings>(context.settings);
    colWidths_ = settings.colWidths;
    header_.assign(colWidths_.size(), std::string());
    rowHeight_ = settings.defaultRowHeight;

    const HWND hwnd = ::CreateWindowExA(
        WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
        // The grid owns its image list; without LVS_SHAREIMAGELISTS the list view would
        // destroy it too.
        WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL |
            LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | LVS_SHAREIMAGELISTS |
            (context.visible ? WS_VISIBLE : 0),
        context.bounds.left, context.bounds.top, context.bounds.width, context.bounds.height,
        context.parentWindow, reinterpret_cast<HMENU>(INT_PTR(context.id)), context.instance,
        nullptr);
    Attach(hwnd, context.align);
    ::SendMessageA(hwnd, WM_SETFONT, WPARAM(context.font), FALSE);
    ::SendMessageA(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                   LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER);
    // Columns keep their widths: the header can't be dragged.
    const HWND headerControl = reinterpret_cast<HWND>(::SendMessageA(hwnd, LVM_GETHEADER, 0, 0));
    ::SetWindowLongPtrA(headerControl, GWL_STYLE,
                        ::GetWindowLongPtrA(headerControl, GWL_STYLE) | HDS_NOSIZING);
    for (int col = 0; col < ColCount(); ++col) {
        LVCOLUMNA column{};
        column.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.cx = colWidths_[size_t(col)];
        column.pszText = const_cast<char*>("");
        column.iSubItem = col;
        ::SendMessageA(hwnd, LVM_INSERTCOLUMNA, WPARAM(col), LPARAM(&column));
    }
    ::SetWindowSubclass(hwnd, SubclassProcedure, 1, DWORD_PTR(this));
    SetRowCount(settings.rowCount);
    SetRowHeight(rowHeight_);
    SelectItem(0);
}

// The list view makes each row as high as its small images plus what its own drawing adds,
// which differs between systems; a one-pixel-wide image sized to make up the difference
// sets the row height without showing anything.
void StringGrid::SetRowHeight(int height)
{
    auto useImageHeight = [this](int imageHeight) {
        // The list view lets go of the old list before the owner destroys it.
        ImageListHandle images(::ImageList_Create(1, imageHeight, ILC_COLOR, 0, 0));
        ::SendMessageA(hwnd(), LVM_SETIMAGELIST, LVSIL_SMALL, LPARAM(images.get()));
        rowHeightImages_ = std::move(images);
        RECT row{};
        row.left = LVIR_BOUNDS;
        ::SendMessageA(hwnd(), LVM_GETITEMRECT, 0, LPARAM(&row));
        return int(row.bottom - row.top);
    };
    const int measured = useImageHeight(height);
    if (measured != height && height - (measured - height) > 0)
        useImageHeight(height - (measured - height));
}

void StringGrid::SetRowCount(int count)
{
    count = std::max(count, 2);
    rows_.resize(size_t(count - 1), std::vector<std::string>(colWidths_.size()));
    ::SendMessageA(hwnd(), LVM_SETITEMCOUNT, WPARAM(count - 1), 0);
    if (row_ > count - 1)
        SetRow(count - 1);
}

void StringGrid::SetRow(int row)
{
    if (row < 1 || row >= RowCount())
        return;
    SelectItem(row - 1);
    ::SendMessageA(hwnd(), LVM_ENSUREVISIBLE, WPARAM(row - 1), FALSE);
}

void StringGrid::SelectItem(int item)
{
    row_ = item + 1;
    LVITEMA state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(hwnd(), LVM_SETITEMSTATE, WPARAM(item), LPARAM(&state));
}

const std::string& StringGrid::Cell(int col, int row) const
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return kEmpty;
    return row == 0 ? header_[size_t(col)] : rows_[size_t(row - 1)][size_t(col)];
}

void StringGrid::SetCell(int col, int row, const std::string& text)
{
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return;
    if (row == 0) {
        header_[size_t(col)] = text;
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT;
        column.pszText = const_cast<char*>(header_[size_t(col)].c_str());
        ::SendMessageA(hwnd(), LVM_SETCOLUMNA, WPARAM(col), LPARAM(&column));
        return;
    }
    rows_[size_t(row - 1)][size_t(col)] = text;
    // One invalidation covers every cell written before the next paint; each call costs a
    // round trip to the window system, which thousands of rows would feel.
    if (!invalidated_) {
        ::InvalidateRect(hwnd(), nullptr, FALSE);
        invalidated_ = true;
    }
}

std::optional<LRESULT> StringGrid::OnNotify(UINT code, LPARAM notification)
{
    switch (code) {
    case LVN_GETDISPINFOA:
        return ServeText(*reinterpret_cast<NMLVDISPINFOA*>(notification));
    case NM_CUSTOMDRAW:
        return OnCustomDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(notification));
    case LVN_ITEMCHANGED:
        OnItemChanged(*reinterpret_cast<const NMLISTVIEW*>(notification));
        return 0;
    case LVN_ODFINDITEMA:
    case LVN_ODFINDITEMW:
        // The list view's own type-to-find stays off: the form searches on its own. Some
        // list views ask in the wide form whatever their parent's notify format is.
        return -1;
    default:
        return std::nullopt;
    }
}

LRESULT StringGrid::ServeText(NMLVDISPINFOA& info) const
{
    LVITEMA& item = info.item;
    if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
        const std::string& text = Cell(item.iSubItem, item.iItem + 1);
        ::lstrcpynA(item.pszText, text.c_str(), item.cchTextMax);
    }
    if (item.mask & LVIF_IMAGE)
        item.iImage = I_IMAGENONE;
    return 0;
}

LRESULT StringGrid::OnCustomDraw(NMLVCUSTOMDRAW& draw)
{
    switch (draw.nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
        return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
        return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        return CDRF_NOTIFYPOSTPAINT;
    case CDDS_ITEMPOSTPAINT | CDDS_SUBITEM:
        if (onDrawCell)
            onDrawCell(draw.iSubItem, int(draw.nmcd.dwItemSpec) + 1, draw.nmcd.rc,
                       draw.nmcd.uItemState);
        return CDRF_DODEFAULT;
    default:
        return CDRF_DODEFAULT;
    }
}

void StringGrid::OnItemChanged(const NMLISTVIEW& change)
{
    if (!(change.uChanged & LVIF_STATE))
        return;
    if ((change.uNewState & LVIS_SELECTED) && change.iItem >= 0)
        row_ = change.iItem + 1;
    else if (change.uOldState & LVIS_SELECTED)
        ::PostMessageA(hwnd(), kRestoreSelection, 0, 0);
}

void StringGrid::RestoreSelection()
{
    if (::SendMessageA(hwnd(), LVM_GETSELECTEDCOUNT, 0, 0) == 0)
        SelectItem(row_ - 1);
}

// The list view is a Unicode window: a typed character arrives as UTF-16, a character
// beyond the first plane as two units. The key-press event deals in the ANSI code page,
// in which the texts of the grid are; a character it can't carry raises no event.
void StringGrid::OnChar(WPARAM typed)
{
    std::string key = typedCharacters_.Take(wchar_t(typed));
    if (!key.empty() && onKeyPress)
        onKeyPress(key);
}

LRESULT CALLBACK StringGrid::SubclassProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                               LPARAM lParam, UINT_PTR, DWORD_PTR self)
{
    auto& grid = *reinterpret_cast<StringGrid*>(self);
    switch (message) {
    case WM_CHAR:
        grid.OnChar(wParam);
        break;
    case kRestoreSelection:
        grid.RestoreSelection();
        return 0;
    case WM_PAINT:
        grid.invalidated_ = false;
        break;
    case WM_NCCALCSIZE:
        // The grid scrolls up and down only and its columns keep their widths: where a
        // frame thicker than designed leaves less room, the state column's last pixels go
        // under the vertical scroll bar instead of a second bar appearing.
        if (const LONG_PTR style = ::GetWindowLongPtrA(hwnd, GWL_STYLE); style & WS_HSCROLL)
            ::SetWindowLongPtrA(hwnd, GWL_STYLE, style & ~WS_HSCROLL);
        break;
    case WM_NCDESTROY:
        ::RemoveWindowSubclass(hwnd, SubclassProcedure, 1);
        break;
    }
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

} // namespace ui
