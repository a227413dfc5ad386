#!/usr/bin/env bash
# Installs the Debian packages this project needs; quick when they are all there already.
# Usage: scripts/install-deps.sh [linux|windows|all]   (default: all)
#
# windows also makes the shipped 32-bit program runnable on a 64-bit-only kernel: Debian's
# 32-bit Wine (the i386 architecture, wine32:i386), qemu-user from bookworm-backports (Debian
# 12's own qemu ignores MAP_FIXED_NOREPLACE, which costs Wine about a minute per process and
# crashes threads), and a binfmt_misc entry that hands i386 programs to qemu-i386. The kernel
# forgets that entry at every boot, so it is checked, and made again, on every call.
set -euo pipefail

linux=(cmake ninja-build g++ clang libclang-rt-14-dev clang-format googletest libgtest-dev
       libbenchmark-dev nlohmann-json3-dev libutfcpp-dev libcurl4-openssl-dev libxml2-dev python3
       unicode-data)
windows=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686
         binutils-mingw-w64-x86-64 libpng-dev libutfcpp-dev wine64 xvfb xdotool imagemagick x11-utils zip unzip
         python3 pandoc)
windows32=(wine32:i386)
qemu_suite=bookworm-backports
qemu_oldest=1:8.1 # the first with MAP_FIXED_NOREPLACE
qemu=/usr/bin/qemu-i386
binfmt=/proc/sys/fs/binfmt_misc
entry_name=qemu-i386
# An i386 ELF program (executable or position-independent), as qemu's own table has it.
i386_magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
i386_mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
wine32_loader=/usr/lib/wine/wine

case "${1:-all}" in
  linux) wanted=("${linux[@]}") want32=0 ;;
  windows) wanted=("${windows[@]}" "${windows32[@]}") want32=1 ;;
  all) wanted=("${linux[@]}" "${windows[@]}" "${windows32[@]}") want32=1 ;;
  *) echo "usage: $0 [linux|windows|all]" >&2; exit 2 ;;
esac

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
apt_get() { $sudo apt-get -o DPkg::Lock::Timeout=900 "$@"; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
say() { echo "install-deps: $*"; }
refuse() {
  printf 'install-deps: %s\n' "$@" >&2
  echo "install-deps: the 32-bit Windows program cannot run on this machine." >&2
  exit 1
}

updated=0
if [ "$want32" -eq 1 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    say "adding the i386 architecture (for 32-bit Wine)"
    $sudo dpkg --add-architecture i386
    updated=1
  fi
  if ! grep -rqs "$qemu_suite" /etc/apt/sources.list /etc/apt/sources.list.d; then
    say "adding the $qemu_suite suite (qemu-user only is taken from it)"
    printf '%s\n' 'Types: deb' 'URIs: http://deb.debian.org/debian' "Suites: $qemu_suite" \
      'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
      $sudo tee "/etc/apt/sources.list.d/$qemu_suite.sources" >/dev/null
    updated=1
  fi
fi

missing=()
for package in "${wanted[@]}"; do
  installed "$package" || missing+=("$package")
done
qemu_new=0
if [ "$want32" -eq 1 ] &&
  ! dpkg --compare-versions "$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null)" ge "$qemu_oldest"; then
  qemu_new=1
fi

if [ ${#missing[@]} -gt 0 ] || [ "$qemu_new" -eq 1 ] || [ "$updated" -eq 1 ]; then
  apt_get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  apt_get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if [ "$qemu_new" -eq 1 ]; then
  say "installing qemu-user from $qemu_suite"
  apt_get install -y -qq --no-install-recommends "qemu-user/$qemu_suite" >/dev/null
fi
[ "$want32" -eq 1 ] || exit 0

# --- Marlett, for the caption buttons that Wine draws itself ----------------------------------
# The rig has no window manager, so Wine frames its windows and draws the caption buttons with
# its own Marlett. Only that font is taken out of fonts-wine: installing the package would also
# give Wine its own interface fonts, and every window the stages measure would change its look.
rig_marlett=/usr/local/share/querlo-rig/marlett.ttf
if [ ! -f "$rig_marlett" ] && [ ! -f /usr/share/wine/fonts/marlett.ttf ]; then
  say "taking Marlett out of fonts-wine"
  scratch=$(mktemp -d)
  chmod 755 "$scratch" # apt-get download writes as the _apt user where it can
  (cd "$scratch" && apt_get download -qq fonts-wine >/dev/null 2>&1) &&
    dpkg-deb -x "$scratch"/fonts-wine_*.deb "$scratch/unpacked" &&
    $sudo install -D -m 644 "$scratch/unpacked/usr/share/wine/fonts/marlett.ttf" "$rig_marlett" ||
    say "no Marlett: the caption buttons that Wine draws show letters"
  rm -rf "$scratch"
fi

# --- binfmt_misc: i386 programs to qemu-i386 -------------------------------------------------
# The F flag opens qemu when the entry is made, so it works in any mount namespace; it also means
# that an entry made before qemu was upgraded still runs the old binary: such an entry is made
# again.
runs_32bit() { timeout 120 "$wine32_loader" --version >/dev/null 2>&1; }

entry=$binfmt/$entry_name
if [ ! -e "$entry" ] && runs_32bit; then
  exit 0 # the kernel runs 32-bit programs itself, or another entry hands them on
fi
[ -x "$qemu" ] || refuse "$qemu is missing although qemu-user is installed"
if [ ! -e "$binfmt/register" ]; then
  $sudo mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null ||
    refuse "binfmt_misc is not mounted at $binfmt and cannot be mounted here" \
      "(a container must be privileged, or its host must mount it and add the entry)"
fi
if [ -e "$entry" ]; then
  if [ "$qemu_new" -eq 0 ] && grep -qx 'enabled' "$entry" &&
    grep -qx "interpreter $qemu" "$entry" && runs_32bit; then
    exit 0
  fi
  echo -1 | $sudo tee "$entry" >/dev/null || refuse "cannot remove the stale $entry"
fi
say "registering $qemu for i386 programs with binfmt_misc"
printf ':%s:M::%s:%s:%s:F\n' "$entry_name" "$i386_magic" "$i386_mask" "$qemu" |
  $sudo tee "$binfmt/register" >/dev/null ||
  refuse "the kernel refused the binfmt_misc entry for i386 programs ($binfmt/register)"
runs_32bit || refuse "$wine32_loader does not run even under $qemu"
