// The least a program can do to show what Vesk shows at start-up: one top-level window of
// Vesk's size with a report list view of as many rows as the command line asks for, through
// the same common controls. The benchmark compares Vesk's start against this one's.
#include <windows.h>
#include <commctrl.h>

#include <cstdlib>

namespace {

constexpr char kClassName[] = "VeskBenchMinimal";
constexpr int kListId = 1;

// The texts a virtual list asks for: the same for every row, as long as the benchmark's
// service names, since only painting them counts.
constexpr char kName[] = "A service name of forty characters, this";
constexpr char kState[] = "Stopped";

LRESULT ServeText(NMLVDISPINFOA& info)
{
    if (info.item.mask & LVIF_TEXT)
        ::lstrcpynA(info.item.pszText, info.item.iSubItem == 0 ? kName : kState,
                    info.item.cchTextMax);
    return 0;
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY: {
        auto& header = *reinterpret_cast<NMHDR*>(lParam);
        if (header.idFrom == kListId && header.code == LVN_GETDISPINFOA)
            return ServeText(*reinterpret_cast<NMLVDISPINFOA*>(lParam));
        break;
    }
    case WM_SIZE:
        ::MoveWindow(::GetDlgItem(window, kListId), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_DESTROY: ::PostQuitMessage(0); return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

void AddColumn(HWND list, int index, int width)
{
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    column.cx = width;
    column.pszText = const_cast<char*>(index == 0 ? "Service Name" : "State");
    ::SendMessageA(list, LVM_INSERTCOLUMNA, WPARAM(index), LPARAM(&column));
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);

    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    ::RegisterClassA(&windowClass);

    const HWND window =
        ::CreateWindowExA(0, kClassName, "Minimal", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                          CW_USEDEFAULT, 500, 434, nullptr, nullptr, instance, nullptr);
    RECT client{};
    ::GetClientRect(window, &client);
    const HWND list = ::CreateWindowExA(
        WS_EX_CLIENTEDGE, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA, 0,
        0, client.right, client.bottom, window, reinterpret_cast<HMENU>(INT_PTR(kListId)), instance,
        nullptr);
    AddColumn(list, 0, 345);
    AddColumn(list, 1, 120);
    ::SendMessageA(list, LVM_SETITEMCOUNT, WPARAM(std::atoi(commandLine)), 0);

    ::ShowWindow(window, showCommand);
    MSG message{};
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    return 0;
}
