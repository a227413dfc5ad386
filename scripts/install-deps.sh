#!/usr/bin/env bash
# Installs the Debian packages this project needs; quick when they are all there already.
# Usage: scripts/install-deps.sh [linux|windows|all]   (default: all)
set -euo pipefail

linux=(cmake ninja-build g++ clang libclang-rt-14-dev clang-format googletest libgtest-dev
       libbenchmark-dev libutfcpp-dev)
windows=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686
         binutils-mingw-w64-x86-64 libutfcpp-dev wine64 xvfb xdotool imagemagick x11-utils zip)

case "${1:-all}" in
  linux) wanted=("${linux[@]}") ;;
  windows) wanted=("${windows[@]}") ;;
  all) wanted=("${linux[@]}" "${windows[@]}") ;;
  *) echo "usage: $0 [linux|windows|all]" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
