# Sourced by the run and test commands: a private Wine prefix and X display for one run,
# both removed again when the run ends, so two runs at once never collide.
# Sets WINEPREFIX, DISPLAY (when none is given, or always with a private display) and
# vesk_tmp; register cleanup with `trap vesk_cleanup EXIT`.

vesk_tmp=$(mktemp -d /tmp/vesk.XXXXXX)
vesk_xvfb_pid=

vesk_cleanup() {
    if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
        wineserver -k >/dev/null 2>&1 || true
    fi
    [ -n "$vesk_xvfb_pid" ] && kill "$vesk_xvfb_pid" 2>/dev/null || true
    rm -rf "$vesk_tmp"
}

# Keeps the Wine session up for the rest of the run by running its desktop as a program of
# our own. Otherwise the session (server, service manager, desktop) shuts down between two
# test programs and each start pays about 1.5 s to bring it back; worse, the desktop would
# be started by a test program and inherit its output pipe, which CTest then waits on.
vesk_hold_wine_session() {
    wine explorer.exe /desktop=Default,1920x1080 </dev/null >/dev/null 2>&1 &
    for _ in $(seq 300); do
        xwininfo -root -children 2>/dev/null | grep -q '"Default - Wine desktop"' && return 0
        sleep 0.1
    done
    echo "wine-env: the Wine desktop did not come up" >&2
    return 1
}

# Starts Xvfb on the first free display number and points DISPLAY at it.
vesk_start_xvfb() {
    local fd_file=$vesk_tmp/display
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
    vesk_xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$fd_file" ] && break
        sleep 0.1
    done
    export DISPLAY=":$(cat "$fd_file")"
}

# Makes a fresh prefix. Mono and Gecko are left out: their installers would ask to download.
vesk_make_prefix() {
    export WINEPREFIX=$vesk_tmp/prefix
    export WINEDEBUG=-all
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
    # A crash prints its backtrace and ends instead of waiting on a dialog.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    # Every program runs in one Wine desktop of a fixed size: windows get frames and a known
    # work area, and closing one does not wait two seconds for a window manager that isn't there.
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d 1920x1080 /f >/dev/null 2>&1
    wineserver -w
}
