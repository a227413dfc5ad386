#!/usr/bin/env bash
# A throw-away Windows desktop for running the program and its tests under Wine: a private
# Xvfb display, a fresh 64-bit WINEPREFIX and a recording stand-in for the browser.
#
# It also names the Windows build that every test stage runs, in one place: the shipped 32-bit
# program (RIG_TOOLCHAIN, built in RIG_BUILD by rig_build). The 64-bit loader RIG_WINE starts
# it in the 64-bit prefix; Wine's 32-bit side runs it, under qemu-i386 on a kernel that runs no
# 32-bit code (scripts/install-deps.sh windows sets that up). Only the program itself is then
# emulated: wineserver and Wine's own programs (explorer, the tray, reg, taskkill) stay 64-bit.
#
# Called:
#   scripts/wine-rig.sh run [--display :N] -- CMD ARGS...
#       starts the rig, runs CMD (a Linux command: ctest, a script, ...) with the rig's
#       environment exported, stops the rig and exits with CMD's status.
#   scripts/wine-rig.sh exe [--display :N] -- PROGRAM.exe ARGS...
#       the same for one Windows program, run under the Wine loader.
#
# Sourced (for end-to-end tests written in shell):
#   source scripts/wine-rig.sh
#   rig_build [TARGET...] # configures RIG_BUILD and builds the targets (all when none given)
#   rig_start [:N]        # display optional; otherwise the first free one of :90 to :99
#   rig_run PROGRAM.exe ARGS...   # runs it under Wine, waits, returns its status
#   rig_spawn PROGRAM.exe ARGS... # starts it in the background; its pid is in RIG_LAST_PID
#   rig_opened            # prints the addresses handed to the browser so far, one a line
#   rig_map_keys TEXT     # gives each character of TEXT missing from the X keymap a key
#   rig_not_first_run     # makes HKCU\Software\Querlo, empty: the program has started before
#   rig_stop              # ends every process the rig started; also runs on EXIT/INT/TERM
#   (rig_start sets those traps, replacing the caller's; a caller that needs its own calls
#   rig_stop from it.)
#
# The program greets a user's first start (no HKCU\Software\Querlo yet) with a balloon from its
# icon, which could come between a stage's pointer and the window it points at: rig_start makes
# the prefix as after an earlier start, unless RIG_FIRST_RUN=1 is exported before it.
#
# Exported while the rig runs: DISPLAY, WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES, PATH (with the
# stand-in first), QUERLO_OPENED (the file the stand-in appends to; a caller may choose it by
# exporting it before rig_start), RIG_DIR (scratch directory, removed by rig_stop), RIG_WINE.
#
# How an address reaches the stand-in: ShellExecuteA of an http(s) address finds Wine's
# association for the protocol, which runs winebrowser.exe; winebrowser hands the address to
# the first program of HKCU\Software\Wine\WineBrowser "Browsers" that it can start, and the
# default list starts with xdg-open, looked up on the Unix PATH that the Windows process
# inherited. So nothing but PATH is needed; rig_start writes the "Browsers" value anyway, so
# that a real browser on the machine can never be reached instead of the stand-in.

RIG_TOOLCHAIN=${RIG_TOOLCHAIN:-cmake/mingw-i686.cmake}
RIG_BUILD=${RIG_BUILD:-build/win32}
RIG_OBJDUMP=${RIG_OBJDUMP:-i686-w64-mingw32-objdump}
RIG_WINE=${RIG_WINE:-/usr/lib/wine/wine64}
RIG_WINESERVER=${RIG_WINESERVER:-/usr/lib/wine/wineserver}
# The virtual screen, WIDTHxHEIGHT in pixels; a stage may ask for another before rig_start.
RIG_SCREEN=${RIG_SCREEN:-1024x768}
RIG_XVFB_PID=""
RIG_DIR=""
RIG_LAST_PID=""
RIG_SPAWNED=()

rig_log() { echo "wine-rig: $*" >&2; }

# Run from the repository's top. A Release build, like the shipped one; its Windows-side tests
# are registered with ctest to run under RIG_WINE.
# Stages run side by side (two soaks at once) share the build: one configures and builds while
# the others wait, since two cmake runs in one build directory spoil each other's files.
rig_build() {
  mkdir -p "$RIG_BUILD"
  (
    flock 9
    if ! cmake -S . -B "$RIG_BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/$RIG_TOOLCHAIN" \
      -DCMAKE_BUILD_TYPE=Release -DQUERLO_WINE="$RIG_WINE" >"$RIG_BUILD/configure.log" 2>&1; then
      cat "$RIG_BUILD/configure.log" >&2
      rig_log "configuring $RIG_BUILD failed"
      exit 1
    fi
    cmake --build "$RIG_BUILD" -j "${QUERLO_JOBS:-2}" ${1:+--target "$@"}
  ) 9>"$RIG_BUILD/.rig-build.lock"
}

# Starts Xvfb on $1, or on the first display of :90 to :99 that it can have. Sets DISPLAY.
# Xvfb writes the display's number to -displayfd once it accepts clients, and ends at once when
# the display is taken, so a race with another server for the same number is lost cleanly.
rig_start_xvfb() {
  local candidates n _
  if [ -n "${1:-}" ]; then candidates=("${1#:}"); else candidates=(90 91 92 93 94 95 96 97 98 99); fi
  for n in "${candidates[@]}"; do
    : >"$RIG_DIR/display"
    Xvfb ":${n}" -screen 0 "${RIG_SCREEN}x24" -nolisten tcp -noreset -displayfd 3 \
      3>"$RIG_DIR/display" >"$RIG_DIR/xvfb.log" 2>&1 &
    RIG_XVFB_PID=$!
    for _ in $(seq 1 100); do
      if [ -s "$RIG_DIR/display" ]; then
        export DISPLAY=":${n}"
        return 0
      fi
      kill -0 "$RIG_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$RIG_XVFB_PID" 2>/dev/null
    wait "$RIG_XVFB_PID" 2>/dev/null
    RIG_XVFB_PID=""
  done
  rig_log "no X display could be started (tried :${candidates[*]}):"
  cat "$RIG_DIR/xvfb.log" >&2
  return 1
}

# The recording stand-in for xdg-open: appends each address it is given, one a line.
rig_make_stand_in() {
  mkdir -p "$RIG_DIR/bin"
  cat >"$RIG_DIR/bin/xdg-open" <<'EOF'
#!/bin/sh
for address in "$@"; do printf '%s\n' "$address" >>"${QUERLO_OPENED:?}"; done
EOF
  chmod +x "$RIG_DIR/bin/xdg-open"
  export PATH="$RIG_DIR/bin:$PATH"
  export QUERLO_OPENED=${QUERLO_OPENED:-$RIG_DIR/opened.txt}
  : >>"$QUERLO_OPENED"
}

rig_start() {
  if [ -n "$RIG_DIR" ]; then
    rig_log "already started"
    return 1
  fi
  trap 'rig_stop' EXIT
  trap 'rig_stop; exit 130' INT
  trap 'rig_stop; exit 143' TERM
  RIG_DIR=$(mktemp -d "${TMPDIR:-/tmp}/querlo-rig.XXXXXX") || return 1
  export RIG_DIR RIG_WINE
  rig_start_xvfb "${1:-}" || return 1
  # A taskbar's strip along the bottom: Wine takes the work area from _NET_WORKAREA, and a work
  # area smaller than the screen tells the two apart.
  local width=${RIG_SCREEN%x*} height=${RIG_SCREEN#*x}
  xprop -root -format _NET_WORKAREA 32c -set _NET_WORKAREA "0,0,$width,$((height - 40))" ||
    rig_log "could not set the work area"
  rig_make_stand_in
  export WINEPREFIX="$RIG_DIR/prefix" WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # A server that stays until rig_stop. Otherwise it ends a few seconds after the last program,
  # taking Wine's desktop and its notification area with it, and the next program meets a new
  # "Wine System Tray" window, drawn differently (with a caption) at another place.
  mkdir -p "$WINEPREFIX"
  if ! "$RIG_WINESERVER" -p; then
    rig_log "wineserver did not start"
    return 1
  fi
  # ~30 s, most of it the 32-bit side's set-up under emulation.
  if ! "$RIG_WINE" wineboot -i >"$RIG_DIR/wineboot.log" 2>&1; then
    rig_log "wineboot failed:"
    cat "$RIG_DIR/wineboot.log" >&2
    return 1
  fi
  "$RIG_WINE" reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d xdg-open /f \
    >>"$RIG_DIR/wineboot.log" 2>&1 || rig_log "could not set the browser list"
  [ "${RIG_FIRST_RUN:-}" = 1 ] || rig_not_first_run || return 1
  rig_log "ready: DISPLAY=$DISPLAY WINEPREFIX=$WINEPREFIX"
}

# Wine's reg gives a key it makes an empty default value, which Windows' does not: it goes again.
rig_not_first_run() {
  { "$RIG_WINE" reg add 'HKCU\Software\Querlo' /f &&
    "$RIG_WINE" reg delete 'HKCU\Software\Querlo' /ve /f; } >>"$RIG_DIR/wineboot.log" 2>&1 ||
    { rig_log "could not make HKCU\Software\Querlo"; return 1; }
}

rig_run() {
  "$RIG_WINE" "$@"
}

# Bare Xvfb has no window manager: Wine then paints the frames and captions itself, as Windows
# does, and needs its Marlett font in the prefix for the caption buttons (scripts/install-deps.sh
# takes it out of fonts-wine where the package is not installed).
rig_paint_frames() {
  "$RIG_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  local font
  for font in /usr/share/wine/fonts/marlett.ttf /usr/local/share/querlo-rig/marlett.ttf; do
    [ -f "$font" ] && cp "$font" "$WINEPREFIX/drive_c/windows/Fonts/" && break
  done
  return 0
}

rig_spawn() {
  "$RIG_WINE" "$@" &
  RIG_LAST_PID=$!
  RIG_SPAWNED+=("$RIG_LAST_PID")
}

rig_opened() {
  cat "${QUERLO_OPENED:?}" 2>/dev/null
}

# xdotool types a character missing from the keymap by binding it to a spare keycode just before
# the key goes and unbinding it just after; Wine looks the key up when the program reads it,
# which may be after the unbinding, and the character is lost. So every character that will be
# typed gets a spare keycode of its own (both levels, so that Shift changes nothing) before any
# typing, for the rest of the rig's life: xdotool then finds it and leaves the map alone. Wine
# applies the new map when it next reads its X events; a caller shows that it has (a probe typed
# and read back) before it relies on it.
rig_map_keys() {
  python3 - "$1" <<'PYTHON'
import ctypes
import sys

x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                               ctypes.POINTER(ctypes.c_int)]
x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
x.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                  ctypes.POINTER(ctypes.c_int)]
x.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                     ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]

def keysym(char):
    """The keysym xdotool looks for: Latin-1 by its code, any other character as U+code."""
    return ord(char) if ord(char) < 0x100 else 0x1000000 | ord(char)


display = x.XOpenDisplay(None)
if not display:
    sys.exit("rig_map_keys: no X display")
low, high, per = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
x.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
count = high.value - low.value + 1
table = x.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per))
rows = [[table[i * per.value + j] for j in range(per.value)] for i in range(count)]
present = {sym for row in rows for sym in row if sym}
wanted = [c for c in dict.fromkeys(sys.argv[1]) if ord(c) >= 0x20 and not 0x7F <= ord(c) < 0xA0]
missing = [c for c in wanted if keysym(c) not in present]
if missing:
    # Wine gives each keycode that its layout does not know a virtual key from a small pool of
    # spare ones, handed out in keycode order until none is left, and a key without one types
    # nothing. The vendor keys (volume, launch, ...) would take most of the pool: they go, and
    # the characters take the lowest keycodes free.
    for row in rows:
        if all(sym == 0 or 0x10080000 <= sym <= 0x1008FFFF for sym in row):
            row[:] = [0] * per.value
    spare = [i for i in range(count) if not any(rows[i])]
    if len(spare) < len(missing):
        sys.exit("rig_map_keys: too few spare keycodes for " + "".join(missing))
    for i, char in zip(spare, missing):
        rows[i] = [keysym(char)] * min(per.value, 4) + [0] * max(per.value - 4, 0)
    # One change for all: every Wine process reads the whole keymap again at each change.
    flat = (ctypes.c_ulong * (count * per.value))(*[sym for row in rows for sym in row])
    x.XChangeKeyboardMapping(display, low.value, per.value, flat, count)
x.XSync(display, 0)
x.XCloseDisplay(display)
PYTHON
}

rig_stop() {
  local status=$?
  trap - EXIT INT TERM
  if [ -n "${WINEPREFIX:-}" ] && [ -d "${WINEPREFIX}" ]; then
    WINEPREFIX="$WINEPREFIX" "$RIG_WINESERVER" -k >/dev/null 2>&1
    WINEPREFIX="$WINEPREFIX" timeout 30 "$RIG_WINESERVER" -w >/dev/null 2>&1
  fi
  local pid
  for pid in "${RIG_SPAWNED[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  RIG_SPAWNED=()
  if [ -n "$RIG_XVFB_PID" ]; then
    kill "$RIG_XVFB_PID" 2>/dev/null
    wait "$RIG_XVFB_PID" 2>/dev/null
    RIG_XVFB_PID=""
  fi
  if [ -n "$RIG_DIR" ]; then
    rm -rf "$RIG_DIR"
    RIG_DIR=""
  fi
  unset WINEPREFIX
  return $status
}

rig_main() {
  local mode=${1:-} display=""
  shift || true
  while [ $# -gt 0 ]; do
    case "$1" in
      --display) display=$2; shift 2 ;;
      --) shift; break ;;
      *) break ;;
    esac
  done
  if [ $# -eq 0 ] || { [ "$mode" != run ] && [ "$mode" != exe ]; }; then
    echo "usage: $0 run [--display :N] -- CMD ARGS... | exe [--display :N] -- PROGRAM.exe ARGS..." >&2
    return 2
  fi
  rig_start "$display" || { rig_stop; return 1; }
  local status=0
  if [ "$mode" = run ]; then "$@" || status=$?; else rig_run "$@" || status=$?; fi
  rig_stop
  return $status
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  rig_main "$@"
  exit $?
fi
