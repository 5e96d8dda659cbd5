#!/usr/bin/env python3
"""Plants known faults in a copy of the sources, one at a time, and runs the tests named for
each: a fault that no test catches shows where the suite is blind.

Run through tools/mutants.sh, which makes the Wine prefix and X display the tests need.

usage: mutants.py SOURCE_TREE BUILD_FOLDER [NAME_PART ...]
  Only the faults whose names contain one of the NAME_PARTs run; all of them without any.
"""
import shutil
import subprocess
import sys
import time
from pathlib import Path

# Each planted fault: a name, what a user would meet, the edits (file, text as it stands,
# text planted in its place), and the tests (a ctest regular expression) that must catch it.
FAULTS = [
    ("top-from-work-area-bottom",
     "with the task bar at the top, the window hangs off the bottom of the screen",
     [("src/Unit1.cpp", "SetTop((area.bottom - area.top) - Height());",
       "SetTop(area.bottom - Height());")],
     "window_tests.*Placement"),
    ("panel-not-repainted",
     "the wait panel appears only after the first second of the wait",
     [("src/Unit1_commands.cpp", "    PanelWait.Repaint();\n", "")],
     "window_tests.*PaintedBeforeTheFirstSleep"),
    ("no-focus-on-activation",
     "keys do nothing until the user clicks the list",
     [("src/ui/Form.cpp", "    if (activeControl_ && !HIWORD(wParam))\n        activeControl_->SetFocus();\n", "")],
     "window_tests.*ActivationGivesTheGrid|e2e_tests.*KeysAfterRefresh"),
    ("no-snapping",
     "a window dragged near an edge stops short of it",
     [("src/ui/Form.cpp", "if (settings_.snapDistance <= 0 ||", "if (true ||")],
     "window_tests.*Snap"),
    ("updating-text-before-lookups",
     "the outcome line of a start is replaced during the slow part of the refresh",
     [("src/Unit1_list.cpp", "    std::vector<TServiceItem> items(listed.size());\n",
       "    StatusBar.SetSimpleText(texts::kUpdatingList);\n    StatusBar.Repaint();\n"
       "    std::vector<TServiceItem> items(listed.size());\n")],
     "faults_tests.*OutcomeDuringRefresh"),
    ("toolbar-buttons-hidden",
     "nothing to click",
     [("src/ui/ToolBar.cpp", "tb.fsState = TBSTATE_ENABLED;",
       "tb.fsState = TBSTATE_ENABLED | TBSTATE_HIDDEN;")],
     "window_tests.*Toolbar|e2e_tests.*MouseSelection"),
    ("about-box-owned-by-the-window",
     "the list can't be used while the about box is open",
     [("src/FormEnvironment.cpp", "::MessageBoxA(nullptr, text, caption, style);",
       "::MessageBoxA(::GetActiveWindow(), text, caption, style);")],
     "e2e_tests.AboutBoxTest"),
    ("progress-range-16-bit",
     "a wait hint above 65,535 seconds shows a wrong bar",
     [("src/ui/ProgressBar.cpp",
       "void ProgressBar::SetMax(int value)\n{\n    max_ = value;\n"
       "    ::SendMessageA(hwnd(), PBM_SETRANGE32, WPARAM(min_), LPARAM(max_));",
       "void ProgressBar::SetMax(int value)\n{\n    max_ = value;\n"
       "    ::SendMessageA(hwnd(), PBM_SETRANGE, 0, MAKELPARAM(min_, max_));")],
     "window_tests.*SeventyMillion"),
    ("wide-type-to-find-unanswered",
     "typing a letter selects the first row",
     [("src/ui/StringGrid.cpp", "    case LVN_ODFINDITEMW:\n", "")],
     "window_tests.*SearchInWindow|e2e_codepage_tests.cp1252"),
    ("typed-character-truncated",
     "a character outside Latin-1 searches for the wrong byte",
     [("src/ui/StringGrid.cpp",
       "    std::string key = typedCharacters_.Take(wchar_t(typed));",
       "    typedCharacters_.Take(wchar_t(typed));\n    std::string key(1, char(typed));")],
     "e2e_codepage_tests.cp1252"),
    ("fold-stops-short-of-z",
     "typing z does not find a name that begins with Z",
     [("src/FirstLetterSearch.cpp", "(byte >= 'a' && byte <= 'z')", "(byte >= 'a' && byte < 'z')")],
     "window_tests.*FirstLetterSearch|e2e_codepage_tests.cp1252"),
    ("no-case-fold",
     "typing a lower-case letter does not find a name that begins with its capital",
     [("src/FirstLetterSearch.cpp", "(byte >= 'a' && byte <= 'z')", "(byte >= 'a' && byte < 'a')")],
     "e2e_codepage_tests.cp1252"),
    ("ansi-message-loop",
     "a letter the code page lacks selects a row that begins with its look-alike",
     [("src/ui/Application.cpp",
       "const auto take = ForUnicodeWindow(message) ? ::PeekMessageW : ::PeekMessageA;",
       "const auto take = ::PeekMessageA;"),
      ("src/ui/Application.cpp", "    if (ForUnicodeWindow(message))\n        ::DispatchMessageW(&message);\n    else\n        ",
       "    ")],
     "e2e_codepage_tests.cp(932|1252)"),
    ("best-fit-flags-under-utf8",
     "on a system whose ANSI code page is UTF-8, typing never searches",
     [("src/ui/TypedCharacters.cpp", "conversions_.toMultiByte(codePage_, 0,",
       "conversions_.toMultiByte(codePage_, WC_NO_BEST_FIT_CHARS,")],
     "unit_typed_characters_tests"),
    ("look-alike-not-read-back",
     "a letter the code page lacks selects a row that begins with its look-alike",
     [("src/ui/TypedCharacters.cpp", "        character)\n        return {};", "        character)\n        {}")],
     "unit_typed_characters_tests|e2e_codepage_tests.cp(932|1252)"),
    ("one-key-press-per-byte",
     "a Cyrillic letter under code page 932 selects a row beginning with t",
     [("src/ui/StringGrid.cpp",
       "    std::string key = typedCharacters_.Take(wchar_t(typed));\n"
       "    if (!key.empty() && onKeyPress)\n        onKeyPress(key);",
       "    for (const char byte : typedCharacters_.Take(wchar_t(typed))) {\n"
       "        std::string key(1, byte);\n        if (onKeyPress)\n            onKeyPress(key);\n    }")],
     "e2e_codepage_tests.cp932"),
    ("lead-byte-alone-matches",
     "a Cyrillic letter under code page 932 selects any name that begins with Cyrillic",
     [("src/FirstLetterSearch.cpp", "    if (key.size() == 1)\n", "    if (!key.empty())\n")],
     "window_tests.*FirstLetterSearch"),
    ("focus-lost-after-refresh",
     "after a refresh the keyboard is dead until a click",
     [("src/Unit1_list.cpp", "    if (gridHadFocus)\n        StringGridServiceList.SetFocus();\n",
       "    (void)gridHadFocus;\n")],
     "e2e_tests.*Keys(After|During)Refresh"),
    ("close-waits-for-the-about-box",
     "the close box does nothing while the about box is open",
     [("src/Unit1.cpp", "        environment_.closeMessageBoxes();\n", "")],
     "window_tests.*AboutBox|e2e_tests.*ClosingTest"),
    ("failed-start-waits-for-the-stall-bound",
     "a start that has failed is reported a minute late",
     [("src/UnitServiceControl_Wait.cpp", "WaitEnd{SERVICE_RUNNING, SERVICE_STOPPED}",
       "WaitEnd{SERVICE_RUNNING, 0}")],
     "unit_service_wait_tests|e2e_tests.*ServiceCommandTest"),
    ("row-key-from-display-name-lookup",
     "Start on a row starts another service whose display name folds to the same",
     [("src/Unit1_list.cpp",
       "        LookupServiceKeyName(\"\", items[i].DisplayName, scm);\n"
       "        items[i].KeyName = std::move(listed[i].KeyName);",
       "        items[i].KeyName = LookupServiceKeyName(\"\", items[i].DisplayName, scm);")],
     "faults_tests.*FoldedName|window_tests.*DisplayNamesDiffering|e2e_codepage_tests.cp1252"),
    ("failed-lookup-leaves-no-key",
     "a row whose name the code page shows with ? offers no command",
     [("src/Unit1_list.cpp",
       "        LookupServiceKeyName(\"\", items[i].DisplayName, scm);\n"
       "        items[i].KeyName = std::move(listed[i].KeyName);",
       "        const bool found = !LookupServiceKeyName(\"\", items[i].DisplayName, scm).empty();\n"
       "        items[i].KeyName = found ? std::move(listed[i].KeyName) : std::string();")],
     "window_tests.*LookupFails|e2e_codepage_tests.cp1252"),
    ("folded-key-names-kept",
     "Start on a row starts the service whose key its own key folds into",
     [("src/UnitServiceControl.cpp", "    ForgetKeyNamesTheCodePageFolds(found, wideListing);\n",
       "    (void)wideListing;\n")],
     "unit_service_query_tests|faults_tests.*FoldedName"),
    ("image-list-not-shared",
     "the image list is destroyed twice at every exit on Windows",
     [("src/ui/StringGrid.cpp", "LVS_NOSORTHEADER | LVS_SHAREIMAGELISTS |", "LVS_NOSORTHEADER |")],
     "window_tests.*ImageList"),
    ("size-unclamped-at-creation",
     "a thicker frame opens the window wider than 500 pixels",
     [("src/ui/Form.cpp",
       "Clamp(outer.right - outer.left, settings.minWidth, settings.maxWidth)",
       "outer.right - outer.left")],
     "window_tests.*WideFrame"),
    ("horizontal-scroll-bar",
     "a thicker frame adds a horizontal scroll bar to the grid",
     [("src/ui/StringGrid.cpp",
       "            ::SetWindowLongPtrA(hwnd, GWL_STYLE, style & ~WS_HSCROLL);\n",
       "            (void)hwnd;\n")],
     "window_tests.*WideFrame"),
    ("toolbar-not-repainted",
     "the Start button is drawn blank for the first second of a wait",
     [("src/Unit1_commands.cpp", "    ToolBar.Repaint();\n", "")],
     "window_tests.*PaintedBeforeTheFirstSleep"),
    ("dlls-from-beside-the-program",
     "a dwmapi.dll dropped beside Vesk.exe runs inside it",
     [("src/ui/VisibleFrame.cpp", "LoadSystemLibrary(\"dwmapi.dll\")", "::LoadLibraryA(\"dwmapi.dll\")"),
      ("src/Vesk_proto.cpp", "    ui::RestrictDllSearchToSystemFolder();\n", "")],
     "e2e_tests.*PlantedDll"),
    ("state-text-misspelt",
     "a running service is listed as RUNING",
     [("src/ServiceStateText.cpp", 'case SERVICE_RUNNING: return "RUNNING";',
       'case SERVICE_RUNNING: return "RUNING";')],
     "e2e_tests.*ServiceCommandTest"),
    ("outcome-texts-reworded",
     "the status line reports outcomes in words other than the ones documented",
     [("src/UserTexts.h", 'kStarted[] = " started.";', 'kStarted[] = " has started.";'),
      ("src/UserTexts.h", 'kFailedToStop[] = " failed to stop.";',
       'kFailedToStop[] = " could not stop.";')],
     "e2e_tests.InterruptedWaitTest|faults_tests.*MisbehavingServiceTest.*RefusesToStop"),
    ("first-key-after-refresh-lost",
     "after a refresh the first key does nothing",
     [("src/Unit1_list.cpp", "    if (gridHadFocus)\n        StringGridServiceList.SetFocus();\n",
       "    if (gridHadFocus) {\n        StringGridServiceList.SetFocus();\n"
       "        ::SetPropA(StringGridServiceList.hwnd(), \"KeyLost\", HANDLE(1));\n    }\n"),
      ("src/ui/StringGrid.cpp", "    case kRestoreSelection:\n",
       "    case WM_KEYDOWN:\n        if (::RemovePropA(hwnd, \"KeyLost\"))\n            return 0;\n"
       "        break;\n    case kRestoreSelection:\n")],
     "e2e_tests.*KeysAfterRefreshTest.*After(RefreshList|ASuccessfulStart)"),
    ("selection-restored-only-when-every-row-cleared",
     "on Windows, Ctrl+click on the selected row leaves no row selected",
     [("src/ui/StringGrid.cpp", "    else if (change.uOldState & LVIS_SELECTED)\n",
       "    else if ((change.uOldState & LVIS_SELECTED) && change.iItem < 0)\n")],
     "window_tests.*ClearedSelection"),
    ("toolbar-click-holds-input-during-wait",
     "after a click on the toolbar during a wait, the list takes no click or key until it ends",
     [("src/Unit1_commands.cpp",
       "    void ProcessMessages() override { form_.environment_.pacer.ProcessMessages(); }",
       "    void ProcessMessages() override\n    {\n        MSG held{};\n"
       "        if (!::PeekMessageA(&held, form_.ToolBar.hwnd(), WM_LBUTTONDOWN, WM_LBUTTONUP,\n"
       "                            PM_NOREMOVE))\n"
       "            form_.environment_.pacer.ProcessMessages();\n    }"),
      ("src/Unit1_commands.cpp", "            form.commandRunning_ = false;\n",
       "            MSG held{};\n"
       "            while (::PeekMessageA(&held, form.ToolBar.hwnd(), WM_LBUTTONDOWN, WM_LBUTTONUP,\n"
       "                                  PM_REMOVE))\n                continue;\n"
       "            form.commandRunning_ = false;\n")],
     "e2e_tests.InputDuringWaitTest"),
    ("dwmapi-never-loaded",
     "on Windows 10 and 11 the window is placed by its invisible borders, not by what shows",
     [("src/ui/VisibleFrame.cpp", 'LoadSystemLibrary("dwmapi.dll")', "ModuleHandle()")],
     "e2e_tests.*PlantedDll"),
    ("placed-before-the-frame-is-known",
     "on Windows 10 and 11 the window opens 7 pixels short of the corner",
     [("src/Unit1.cpp", "    placedOnceShown_ = true;\n    PlaceInWorkAreaCorner();\n",
       "    placedOnceShown_ = true;\n")],
     "window_tests.*(VisibleFrame|FrameReader)"),
    ("frame-read-in-two-dpi-spaces",
     "at 125 % and more the window is placed and snapped by its invisible borders",
     [("src/ui/VisibleFrame.cpp", "    if (!platform.setThreadDpiAwarenessContext)\n        return true;\n",
       "    if (platform.setThreadDpiAwarenessContext || true)\n        return true;\n")],
     "window_tests.*VisibleFrame"),
    ("border-drag-snaps-the-window",
     "dragging the bottom border near the edge moves the top edge instead",
     [("src/ui/Form.cpp", "    if (lowMoves == highMoves) {", "    if (lowMoves == highMoves || true) {")],
     "e2e_tests.*BorderDrag"),
    ("stale-header-checksum",
     "the image's checksum says it was changed after the link",
     [("cmake/point_load_config.py",
       "        struct.pack_into(\"<I\", image, checksum_at, pe_checksum(image, checksum_at))\n", "")],
     "e2e_tests.*Checksum"),
    ("filtered-administrator",
     "an administrator's Start fails without a word",
     [("res/Vesk.manifest", 'level="highestAvailable"', 'level="asInvoker"')],
     "e2e_tests.*VeskManifest"),
    ("black-shapes-under-high-contrast",
     "the toolbar's images vanish on a dark high-contrast scheme",
     [("src/Unit1.cpp", "environment_.highContrast && environment_.highContrast()", "false")],
     "window_tests.*ToolbarContrast"),
    ("hundred-bytes-lost-per-refresh",
     "a window left open for days takes ever more memory",
     [("src/Unit1_list.cpp", "    std::vector<TServiceItem> items(listed.size());\n",
       "    std::vector<TServiceItem> items(listed.size());\n"
       "    static_cast<void>(::HeapAlloc(::GetProcessHeap(), 0, 100));\n")],
     "faults_tests.*LongRunTest.AThousandRefreshes"),
]


def run(command, log):
    with open(log, "ab") as out:
        return subprocess.run(command, stdout=out, stderr=subprocess.STDOUT).returncode


def test_count(binary, tests):
    listing = subprocess.run(["ctest", "--test-dir", str(binary), "-N", "-R", tests],
                             capture_output=True, text=True).stdout
    return sum(1 for line in listing.splitlines() if line.strip().startswith("Test"))


def plant(tree, edits):
    originals = {}
    for file, before, after in edits:
        path = tree / file
        originals.setdefault(path, path.read_text())
        text = path.read_text()
        if text.count(before) != 1:
            raise SystemExit(f"mutants: the text to replace in {file} is not there once:\n{before}")
        path.write_text(text.replace(before, after))
    return originals


def main(source, build, wanted):
    source, build = Path(source).resolve(), Path(build).resolve()
    tree = build / "tree"
    if tree.exists():
        shutil.rmtree(tree)
    shutil.copytree(source, tree, ignore=shutil.ignore_patterns(".git", "build"))
    log = build / "mutants.log"
    log.write_text("")
    binary = build / "build"
    configure = ["cmake", "-S", str(tree), "-B", str(binary), "-G", "Ninja",
                 "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DVESK_BENCHMARK=ON",
                 f"-DCMAKE_TOOLCHAIN_FILE={tree}/cmake/mingw-i686.cmake"]
    if run(configure, log) or run(["cmake", "--build", str(binary)], log):
        raise SystemExit(f"mutants: the unplanted tree does not build; see {log}")

    faults = [f for f in FAULTS if not wanted or any(part in f[0] for part in wanted)]
    results = []
    for name, meets, edits, tests in faults:
        started = time.monotonic()
        originals = plant(tree, edits)
        try:
            if run(["cmake", "--build", str(binary)], log):
                verdict = "did not build"
            elif test_count(binary, tests) == 0:
                verdict = "no such tests"
            else:
                failed = run(["ctest", "--test-dir", str(binary), "-R", tests,
                              "--timeout", "300"], log)
                verdict = "caught" if failed else "SURVIVED"
        finally:
            for path, text in originals.items():
                path.write_text(text)
        results.append((name, verdict, meets, tests, time.monotonic() - started))
        print(f"{verdict:14} {name}  ({tests}, {results[-1][4]:.0f} s)", flush=True)

    run(["cmake", "--build", str(binary)], log)
    survivors = [r for r in results if r[1] != "caught"]
    print(f"\n{len(results) - len(survivors)} of {len(results)} planted faults caught")
    for name, verdict, meets, _, _ in survivors:
        print(f"  {verdict}: {name}: {meets}")
    return 1 if survivors else 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
