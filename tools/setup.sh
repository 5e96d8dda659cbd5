#!/usr/bin/env bash
# Installs what building and testing Vesk needs on a Debian machine, as root.
# Quick and silent when everything is already there.
set -euo pipefail

packages=(
    cmake ninja-build
    g++-mingw-w64-i686-posix mingw-w64-i686-dev
    # The second compiler's build: llvm brings llvm-windres, LLVM's resource compiler.
    clang lld llvm
    googletest
    wine wine32:i386 wine64
    xvfb xauth x11-utils imagemagick
    python3 python3-pil
)

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
    need_update=1
fi
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages (${missing[*]}); run this script as root" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
echo "setup: installing ${missing[*]}" >&2
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
