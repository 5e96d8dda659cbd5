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
    # The locales that give Wine processes the ANSI code pages the tests run under.
    locales
)
# Wine takes a process's ANSI code page from the Unix locale it starts in: ru_RU gives
# 1251 and ja_JP 932. Debian's image has only C.UTF-8.
locales=(ru_RU ja_JP)

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
    need_update=1
fi
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
missing_locales=()
made_locales=$(locale -a 2>/dev/null)
for l in "${locales[@]}"; do
    grep -qx "$l.utf8" <<<"$made_locales" || missing_locales+=("$l")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "setup: missing packages (${missing[*]}) or locales (${missing_locales[*]}); run this script as root" >&2
    exit 1
fi
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    echo "setup: installing ${missing[*]}" >&2
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
for l in "${missing_locales[@]}"; do
    echo "setup: making the locale $l.UTF-8" >&2
    localedef -i "$l" -f UTF-8 "$l.UTF-8"
done
