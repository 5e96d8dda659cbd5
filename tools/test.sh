#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite under Wine, in a fresh
# prefix and a private X display. With --ubsan the same suite runs a second time, built
# with the undefined-behaviour sanitizer in trap mode. Every run also builds everything with
# Clang (build folder test-clang), without running it.
# VESK_BUILD_ROOT moves the build folders (default: build/ in the checkout); VESK_CTEST_ARGS
# passes extra arguments to ctest, such as "-R Enumerate".
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_root=${VESK_BUILD_ROOT:-$root/build}

variants=(plain)
[ "${1:-}" = "--ubsan" ] && variants=(plain ubsan)

"$root/tools/setup.sh"
source "$root/tools/wine-env.sh"
trap vesk_cleanup EXIT

vesk_start_xvfb
vesk_make_prefix &
prefix_job=$!

build_variant() {
    local build=$build_root/test-$1
    local toolchain=mingw-i686 ubsan=OFF werror=OFF
    [ "$1" = ubsan ] && ubsan=ON
    [ "$1" = clang ] && toolchain=clang-mingw-i686 werror=ON
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain.cmake" -DVESK_UBSAN=$ubsan \
        -DVESK_BENCHMARK=ON -DVESK_WERROR=$werror >/dev/null
    cmake --build "$build"
}

for v in "${variants[@]}"; do build_variant "$v"; done
# A second compiler on the same MinGW runtime finds what only GCC accepts: the nearest this
# machine comes to an MSVC build. Building is the check, with the product's warnings as
# errors; its tests would only repeat the GCC builds' under Wine.
build_variant clang
wait "$prefix_job"
export WINEPREFIX=$vesk_tmp/prefix WINEDEBUG=-all
vesk_hold_wine_session

status=0
for v in "${variants[@]}"; do
    echo "== tests ($v build)"
    ctest --test-dir "$build_root/test-$v" --output-on-failure --timeout 900 ${VESK_CTEST_ARGS:-} || status=1
done
exit $status
