#!/usr/bin/env bash
# Plants each known fault (tools/mutants.py has the table) in a copy of this checkout, one
# at a time, builds it and runs the tests named for it, and prints which faults the tests
# caught and which survived. Takes a while: run it by hand or beside the benchmark, not in
# CI. Arguments choose faults by part of their names, such as "snap focus".
# VESK_BUILD_ROOT moves the build folder (default: build/ in the checkout).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VESK_BUILD_ROOT:-$root/build}/mutants
mkdir -p "$build"

"$root/tools/setup.sh"
source "$root/tools/wine-env.sh"
trap vesk_cleanup EXIT

vesk_start_xvfb
vesk_make_prefix
export WINEPREFIX=$vesk_tmp/prefix WINEDEBUG=-all
vesk_hold_wine_session

python3 "$root/tools/mutants.py" "$root" "$build" "$@"
