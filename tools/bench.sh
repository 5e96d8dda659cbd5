#!/usr/bin/env bash
# Installs what is missing, builds Vesk and the benchmark (MinSizeRel, as released) and prints the
# benchmark's table, in a fresh Wine prefix and a private X display that are removed
# afterwards. Arguments go to the benchmark: --quick for the short run CI makes.
# VESK_BUILD_ROOT moves the build folder (default: build/ in the checkout).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VESK_BUILD_ROOT:-$root/build}/bench

"$root/tools/setup.sh"
source "$root/tools/wine-env.sh"
trap vesk_cleanup EXIT

vesk_start_xvfb
vesk_make_prefix &
prefix_job=$!

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF -DVESK_BENCHMARK=ON \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
# Only the table goes to standard output.
cmake --build "$build" --target vesk_bench >&2
wait "$prefix_job"
export WINEPREFIX=$vesk_tmp/prefix WINEDEBUG=-all

wine "$build/bin/vesk_bench.exe" "$@"
