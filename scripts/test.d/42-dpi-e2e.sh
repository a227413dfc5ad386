#!/usr/bin/env bash
# The query bar at each scale a screen is commonly set to, 100 % to 250 % (96, 120, 144, 192
# and 240 DPI), under Wine, in the rig's build: Wine takes the system's DPI from
# HKCU\Control Panel\Desktop LogPixels as each program starts. At each, both layouts are placed
# as their figures in twips say at that DPI, the frame lies on the bar's edge, and screenshots
# of the strip, the box and the opened list go to $QUERLO_SHOTS (default /tmp/querlo-shots),
# never into the repository, to be looked at: every text must fit its control.
set -uo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/../..}"
shots=${QUERLO_SHOTS:-/tmp/querlo-shots}
mkdir -p "$shots"

# shellcheck source=../wine-rig.sh
source scripts/wine-rig.sh
build=$RIG_BUILD # the rig's build, shared with 30-windows.sh, which builds it first
rig_build querlo_bar_host querlo_bar_driver || exit 1
host_exe=$build/tests/e2e/bar/querlo_bar_host.exe
driver_exe=$build/tests/e2e/bar/querlo_bar_driver.exe

# A screen as large as those set to 250 %: on a smaller one the horizontal strip at 240 DPI is
# narrower than its controls, which the layout allows for but which would hide GO.
export RIG_SCREEN=2560x1600
rig_start || exit 1

# shellcheck source=../../tests/e2e/checks.sh
source tests/e2e/checks.sh
shot() { import -window root "$shots/dpi-$1.png" && echo "screenshot $shots/dpi-$1.png"; }
point_at() {
  local x y
  read -r x y < <(ask where "$@")
  xdotool mousemove "$x" "$y"
  sleep 0.2
}

links=$RIG_DIR/links.txt
cp tests/e2e/bar/links.txt "$links"
links_windows="Z:${links//\//\\}"

start_host() {
  rig_spawn "$host_exe" "$links_windows"
  host_pid=$RIG_LAST_PID
  need drive expect visible 1
}

for dpi in 96 120 144 192 240; do
  echo "--- $dpi DPI"
  "$RIG_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
    >/dev/null 2>&1 || fail "setting LogPixels to $dpi"
  reg_set System window horizontal
  start_host
  drive geometry horizontal -- colours system -- pick 1 -- close-list -- pick 1 -- \
    expect label "General search"
  shot "$dpi-horizontal"
  drive host boxed -- geometry boxed -- colours system
  shot "$dpi-boxed"
  point_at combo
  xdotool click 1
  drive expect dropped 1
  shot "$dpi-boxed-list"
  xdotool key Escape
  drive expect dropped 0 -- host quit
  querlo_pid=$host_pid expect_ended "the host's quit"
done

echo "DPI end to end: $failed failed"
[ "$failed" -eq 0 ]
