#!/usr/bin/env bash
# Runs the release as a user would: the 32-bit querlo.exe from dist/querlo-2.1-win32.zip (built
# by scripts/dist.sh), unpacked into a folder of its own, under Wine (scripts/wine-rig.sh says
# how the 32-bit program runs here).
#
# With a reachable X display ($DISPLAY): the program runs on it, in a Wine prefix of its own that
# keeps its settings between runs (~/.local/share/querlo-wine, or $QUERLO_WINEPREFIX), with the
# shipped Main.txt beside it. It lives in the notification area; the script returns when you
# choose Exit & Unload from its menu.
#
# Without one: a virtual screen (Xvfb) and a throw-away prefix (scripts/wine-rig.sh). The
# program starts, the script clicks its tray icon so that the query bar shows, saves a
# screenshot (/tmp/querlo-run.png, or $QUERLO_SCREENSHOT) and leaves it running until you press
# Enter (at once when there is no terminal); then it ends the program through its own menu's
# Exit & Unload.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows

zip_path=$PWD/$(QUERLO_ROOT=$PWD scripts/dist.sh | tail -1)
# shellcheck source=scripts/wine-rig.sh
source scripts/wine-rig.sh # only its settings and functions, until rig_start
wine=$RIG_WINE

# The program's folder: the zip's querlo.exe and README.txt and, unless one is there already
# (you may have edited it), its Main.txt.
install_to() {
  mkdir -p "$1"
  unzip -q -o "$zip_path" querlo.exe README.txt -d "$1"
  [ -e "$1/Main.txt" ] || unzip -q "$zip_path" Main.txt -d "$1"
}

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  export WINEPREFIX=${QUERLO_WINEPREFIX:-$HOME/.local/share/querlo-wine}
  export WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -d "$WINEPREFIX/drive_c" ]; then
    echo "Preparing the Wine prefix $WINEPREFIX (once)..."
    "$wine" wineboot -i >/dev/null 2>&1
  fi
  app=$WINEPREFIX/drive_c/Querlo
  install_to "$app"
  echo "Querlo runs in the notification area of display $DISPLAY: left-click its icon for the"
  echo "query bar, right-click it for the menu; Exit & Unload ends it."
  cd "$app"
  exec "$wine" "$app/querlo.exe"
fi

echo "No X display reachable: running Querlo on a virtual screen."
# The rig's functions run their clean-up steps with failures ignored: not under set -e.
set +e
rig_start || exit 1
rig_paint_frames
app=$RIG_DIR/Querlo
install_to "$app"
rig_spawn "$app/querlo.exe"
pid=$RIG_LAST_PID

# Wine's own notification area (there is no system tray on the virtual screen): a small window
# whose first icon is ours.
tray=""
for _ in $(seq 1 100); do
  tray=$(xdotool search --name '^Wine System Tray$' 2>/dev/null | head -1) || true
  [ -n "$tray" ] && break
  sleep 0.1
done
if [ -z "$tray" ]; then
  echo "The notification area did not appear." >&2
  exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$tray")"
icon_x=$((X + 10)) icon_y=$((Y + 10))
sleep 1
xdotool mousemove "$icon_x" "$icon_y" click 1
sleep 2
xdotool mousemove 500 300
shot=${QUERLO_SCREENSHOT:-/tmp/querlo-run.png}
import -window root "$shot"
echo "Querlo runs on the virtual display $DISPLAY, its query bar shown."
echo "Screenshot: $shot"

if [ -t 0 ]; then
  read -r -p "Press Enter to end Querlo. " _ || true
fi
# Exit & Unload, the menu's last item, chosen as a user would.
xdotool mousemove "$icon_x" "$icon_y" click 3
sleep 1
xdotool key Up Return
ended() {
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}
if ! ended; then
  # The menu did not take the keys: a close request, which Querlo answers as it answers the
  # end of a Windows session (icon removed, nothing saved).
  "$RIG_WINE" taskkill /im querlo.exe >/dev/null 2>&1 || true
fi
if ended; then
  echo "Querlo has ended."
else
  echo "Querlo did not end; stopping Wine." >&2
fi
rig_stop
