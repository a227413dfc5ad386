#!/usr/bin/env bash
# How quickly the selection hotkey brings the selected words into the bar, against the plain
# hotkey in the same run, on querlo.exe from the release archive under Wine: a window of
# tests/e2e/selection's driver holds text in the front, and the driver presses each hotkey with
# SendInput and times it until the bar shows what it should. Five presses of the selection
# hotkey in a row, each of another word: from the second on, the clipboard was last written by
# Querlo's own put-back. Each press must come within 150 ms of the plain hotkey's median, and
# the clipboard must hold again what it held before. A margin within one run, not a time.
set -uo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/../..}" || exit 1

# shellcheck source=../wine-rig.sh
source scripts/wine-rig.sh
build=$RIG_BUILD # the rig's build, shared with 30-windows.sh, which builds it first
rig_build querlo_selection_driver || exit 1
selection_driver=$build/tests/e2e/selection/querlo_selection_driver.exe
zip_path=$(QUERLO_JOBS=${QUERLO_JOBS:-2} scripts/dist.sh | tail -1) && [ -f "$zip_path" ] ||
  { echo "62-selection-bench: scripts/dist.sh did not make the archive" >&2; exit 1; }

rig_start || exit 1

# shellcheck source=../../tests/e2e/checks.sh
source tests/e2e/checks.sh
# The engines' icons stay off: their hosts are not this machine's.
reg_set System icons False
sel() { driver_exe=$selection_driver drive "$@"; }
required() {
  local before=$failed
  "$@"
  [ "$failed" -eq "$before" ] || { echo "selection bench: stopped, $failed failed"; exit 1; }
}

app=$RIG_DIR/app
mkdir -p "$app"
unzip -q -o -d "$app" "$zip_path" querlo.exe || exit 1
cp data/Main.txt "$app/Main.txt"

echo "--- start-up: both hotkeys are Querlo's"
rig_spawn "$app/querlo.exe"
required sel expect tray -- expect hotkey-taken

echo "--- five plain presses, then five selection presses in a row"
required sel set-clipboard "earlier text"
rig_spawn "$selection_driver" target 'alpha bravo charlie delta echo' 0 0
target_pid=$RIG_LAST_PID
required sel front -- expect front
sel bench 5 150 "earlier text"
sel close-target
wait "$target_pid" 2>/dev/null

echo "selection bench: $failed failed"
[ "$failed" -eq 0 ]
