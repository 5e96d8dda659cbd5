#!/usr/bin/env bash
# Installs what is missing, builds Vesk.exe and runs it under Wine in a fresh prefix.
# With an X display it opens there and runs until you close it. Without one it runs in a
# private Xvfb display, saves a screenshot of the window as build/run/vesk.png and ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VESK_BUILD_ROOT:-$root/build}/run

"$root/tools/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
cmake --build "$build"
exe=$build/bin/Vesk.exe

source "$root/tools/wine-env.sh"
trap vesk_cleanup EXIT

if [ -n "${DISPLAY:-}" ]; then
    vesk_make_prefix
    wine "$exe"
    exit 0
fi

vesk_start_xvfb
vesk_make_prefix
# A Wine desktop of a fixed size draws the window's frame and caption, which a bare X
# server would leave out.
wine explorer /desktop=vesk,1920x1080 "$exe" &
for _ in $(seq 60); do
    sleep 1
    # The list is shown once the status line has the selected service's line.
    import -window root "$vesk_tmp/screen.png" 2>/dev/null || continue
    [ "$(convert "$vesk_tmp/screen.png" -crop 1x1+1500+1000 -format '%[hex:p]' info:)" != "$(convert "$vesk_tmp/screen.png" -crop 1x1+10+10 -format '%[hex:p]' info:)" ] && break
done
sleep 3
import -window root "$vesk_tmp/screen.png"
# The window sits in the bottom-right corner; cut that corner out and trim the desktop.
convert "$vesk_tmp/screen.png" -crop 640x600+1280+480 +repage -fuzz 2% -trim +repage "$build/vesk.png"
echo "screenshot: $build/vesk.png"
