#!/usr/bin/env bash
# A whole category at once, end to end under Wine, on the rig's build of querlo.exe (the shipped
# 32-bit one): Ctrl+Enter and Ctrl+Shift+Enter typed for real (xdotool) search every engine of
# the keyword's category, and the question comes first over ten engines, with No as its
# default. A stand-in browser of tests/e2e/category, registered as the https handler and as the
# private-window browser, records when the program started it: the order is read from those
# times, the program's own calls, not from which stand-in wrote first. Then `querlo.exe TERMS`
# against the running Querlo: blank terms and control characters refused, and a hand-over to a
# Querlo that does not answer ends with status 2.
# Screenshots go to $QUERLO_SHOTS (default /tmp/querlo-shots), never into the repository.
set -uo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/../..}" || exit 1
shots=${QUERLO_SHOTS:-/tmp/querlo-shots}
mkdir -p "$shots"

# shellcheck source=../wine-rig.sh
source scripts/wine-rig.sh
build=$RIG_BUILD # the rig's build, shared with 30-windows.sh, which builds it first
rig_build querlo querlo_tray_driver querlo_category_recorder || exit 1
exe=$build/src/tray/querlo.exe
driver_exe=$build/tests/e2e/tray/querlo_tray_driver.exe
recorder_exe=$build/tests/e2e/category/querlo_category_recorder.exe

rig_start || exit 1
rig_paint_frames

# shellcheck source=../../tests/e2e/checks.sh
source tests/e2e/checks.sh
# The engines' icons stay off: their hosts are not this machine's.
reg_set System icons False
shot() { import -window root "$shots/category-$1.png" && echo "screenshot $shots/category-$1.png"; }

app=$RIG_DIR/app
mkdir -p "$app"
cp "$exe" "$app/querlo.exe"
{
  printf '%s\r\n' "Web" "Finder !f|||https://find.example/?q=|1|---General search" "" \
    "Reference" "Wiki !w|||https://wiki.example/?s=|1|---Encyclopedia" \
    "Dict|||https://dict.example/|1|---Words" "Thesaurus|||https://thes.example/?w=|1|---More words" \
    "" "Many" "M1 !m|||https://m1.example/?q=|1|"
  for i in $(seq 2 11); do printf '%s\r\n' "M$i|||https://m$i.example/?q=|1|"; done
} >"$app/Main.txt"

# The stand-in: as the https handler for the shell, and as msedge.exe, the default browser for
# private windows. Both write to the one log the program's environment names.
browser=$RIG_DIR/browser
mkdir -p "$browser"
cp "$recorder_exe" "$browser/msedge.exe"
browser_windows=$("$RIG_WINE" winepath -w "$browser/msedge.exe" 2>/dev/null | tr -d '\r')
"$RIG_WINE" reg add 'HKLM\Software\Classes\https\shell\open\command' /ve \
  /d "\"$browser_windows\" \"%1\"" /f >/dev/null 2>&1
"$RIG_WINE" reg add \
  'HKCU\Software\Microsoft\Windows\Shell\Associations\UrlAssociations\https\UserChoice' \
  /v ProgId /d QuerloTest.msedge /f >/dev/null 2>&1
"$RIG_WINE" reg add 'HKCU\Software\Classes\QuerloTest.msedge\shell\open\command' /ve \
  /d "\"$browser_windows\" --single-argument %1" /f >/dev/null 2>&1
log=$RIG_DIR/category.log
: >"$log"
QUERLO_CATEGORY_LOG=$("$RIG_WINE" winepath -w "$log" 2>/dev/null | tr -d '\r')
export QUERLO_CATEGORY_LOG

# The starts of searches for TERMS, told by how their addresses end, so that each step reads
# its own whatever an earlier one left: their count, and (in the order the program made them)
# the address of each, one a line; the seconds between them; the arguments before the address.
starts_for() { sort -n "$log" | grep -E "[=/]$1\$"; }
started() { starts_for "$1" | grep -c .; }
in_order() { starts_for "$1" | awk -F'\t' '{ print $NF }'; }
gaps() { starts_for "$1" | awk -F'\t' 'NR > 1 { printf "%.2f\n", ($1 - last) / 1e7 } { last = $1 }'; }
switches() { starts_for "$1" | awk -F'\t' '{ $1 = ""; $NF = ""; print }'; }
# Waits up to 60 s for N starts for TERMS (each is a 32-bit start under emulation).
wait_started() {
  for _ in $(seq 1 600); do
    [ "$(started "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  fail "$2 starts of the browser for '$1' (saw $(started "$1"))"
  return 1
}
expect_gaps() { # TERMS: a second after the first, then 0.2 s apart (a timer never runs early,
  # and the next starts after the one before has been started)
  local bad
  bad=$(gaps "$1" | awk 'NR == 1 && $1 < 0.9 || NR > 1 && $1 < 0.15')
  check "a second before the second search, then 0.2 s apart" "$bad" ""
  echo "seconds between the starts: $(gaps "$1" | tr '\n' ' ')"
}
point_at() { # a control of the bar, or a dialog by its title; X gives it the keys
  local x y
  read -r x y < <(ask where "$@")
  xdotool mousemove "$x" "$y"
  sleep 0.2
}
# The terms box emptied and TEXT typed into it, for real.
type_terms() {
  drive set-text ""
  point_at bar text
  xdotool click 1
  xdotool type --delay 30 "$1"
}

echo "--- Ctrl+Enter searches every engine of the keyword's category, in the file's order"
rig_spawn "$app/querlo.exe"
querlo_pid=$RIG_LAST_PID
# The tray drops clicks until its start-up has finished: a left press until the bar shows.
for _ in $(seq 1 10); do
  "$RIG_WINE" "$driver_exe" notify 513 >/dev/null 2>&1
  "$RIG_WINE" "$driver_exe" expect bar visible >/dev/null 2>&1 && break
done
drive expect bar visible
[ "$failed" -eq 0 ] || exit 1 # nothing below can work without the bar
type_terms '!w einstein'
drive expect label "Wiki (Reference)"
shot bar
xdotool key ctrl+Return
if wait_started einstein 3; then
  check "the three engines, in the file's order" "$(in_order einstein | tr '\n' ' ')" \
    "https://wiki.example/?s=einstein https://dict.example/einstein https://thes.example/?w=einstein "
  expect_gaps einstein
  check "no private window asked for" "$(switches einstein | grep -c inprivate)" "0"
fi
check "the history keeps the terms once" "$(reg_value History 1)|$(reg_value History 2)" \
  "!w einstein|"
drive expect bar visible -- expect bar topmost 1 # Keep On Top, as at first run

echo "--- over ten engines the question comes first; Enter answers No"
type_terms '!m no'
drive expect label "M1 (Many)"
xdotool key ctrl+Return
drive expect text Querlo \
  "This opens 11 searches at once, one with each engine of Many. Open them all?"
sleep 1 # the message box paints its buttons a moment after it shows
shot question
point_at Querlo
xdotool key Return
drive expect dialog Querlo absent
check "No opens nothing" "$(started no)" "0"

echo "--- Yes opens all eleven, in order"
type_terms '!m yes'
drive expect label "M1 (Many)"
xdotool key ctrl+Return
drive expect text Querlo \
  "This opens 11 searches at once, one with each engine of Many. Open them all?" -- \
  press Querlo Yes -- expect dialog Querlo absent
if wait_started yes 11; then
  expected=""
  for i in $(seq 1 11); do expected+="https://m$i.example/?q=yes "; done
  check "the eleven engines, in the file's order" "$(in_order yes | tr '\n' ' ')" "$expected"
  expect_gaps yes
fi

echo "--- a click on GO with Ctrl held does the same"
type_terms '!w dogs'
drive expect label "Wiki (Reference)"
point_at bar go
xdotool keydown ctrl click 1 keyup ctrl
if wait_started dogs 3; then
  check "the three engines, in the file's order" "$(in_order dogs | tr '\n' ' ')" \
    "https://wiki.example/?s=dogs https://dict.example/dogs https://thes.example/?w=dogs "
fi

echo "--- Ctrl+Shift+Enter: each in a private window of the default browser"
type_terms '!w cats'
xdotool key ctrl+shift+Return
if wait_started cats 3; then
  check "the three engines, in private windows" "$(in_order cats | tr '\n' ' ')" \
    "https://wiki.example/?s=cats https://dict.example/cats https://thes.example/?w=cats "
  check "each asked for a private window" "$(switches cats | grep -c -- --inprivate)" "3"
fi

# The arguments as Wine hands them on: a blank or a tab quoted, so CommandLineToArgvW gives
# them back as they are.
echo "--- querlo.exe with blank terms, or a control character in them: refused with status 1"
starts_before=$(grep -c . "$log")
for terms in ' ' $'red\twine'; do
  timeout 60 "$RIG_WINE" "$app/querlo.exe" "$terms" 2>"$RIG_DIR/refused.err"
  check "'${terms//$'\t'/<TAB>}': status 1" "$?" "1"
  err=$(tr -d '\r' <"$RIG_DIR/refused.err")
  case $err in
  "querlo: the terms are blank;"* | "querlo: the terms hold a control character"*)
    pass "standard error says why" ;;
  *) fail "standard error: '$err'" ;;
  esac
done
drive expect dialog Querlo absent
check "nothing was searched" "$(grep -c . "$log")" "$starts_before"

# A stopped process answers no message until it goes on: the tray as a stuck one. Windows
# leaves the message in its queue, to be searched once it goes on; Wine's server withdraws a
# sent message not yet received at the time-out, so here nothing is searched later, and only
# what the start says is checked. The process that runs querlo.exe is not the one spawned
# (Wine's start.exe), and its command line is Wine's to rewrite (with or without "wine" in
# front, NULs after it): it is the process that Wine named querlo.exe in this rig's prefix.
rig_querlo_pids() {
  local pid
  for pid in $(pgrep -x querlo.exe); do
    grep -qzxF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null && echo "$pid"
  done
}
echo "--- a running Querlo that does not answer: status 2, and the terms may still be searched"
running=$(rig_querlo_pids)
if [ "$(printf '%s\n' "$running" | grep -c .)" -ne 1 ]; then
  fail "one process runs this rig's querlo.exe (saw '$running'; named so: $(ps -o pid=,comm=,args= \
    -p "$(pgrep -d, -f querlo || echo 1)" | grep -F "${RIG_DIR##*/}" | tr -s ' \n' ' '))"
else
  kill -STOP "$running"
  timeout 60 "$RIG_WINE" "$app/querlo.exe" '!w' late 2>"$RIG_DIR/late.err"
  status=$?
  kill -CONT "$running"
  check "the start ends with status 2" "$status" "2"
  err=$(tr -d '\r' <"$RIG_DIR/late.err")
  case $err in
  *"may still be searched"*) pass "standard error says they may still be searched" ;;
  *) fail "standard error: '$err'" ;;
  esac
  drive expect bar visible # it goes on where it stopped
fi

drive command exit
expect_ended "Exit"

echo "--- a first start with blank terms is refused as well: status 1, and no Querlo"
timeout 60 "$RIG_WINE" "$app/querlo.exe" ' ' 2>"$RIG_DIR/first.err"
check "status 1 (a Querlo that started would still run)" "$?" "1"
check "standard error says why" "$(tr -d '\r' <"$RIG_DIR/first.err" | cut -d';' -f1)" \
  "querlo: the terms are blank"

echo "category end to end: $failed failed"
[ "$failed" -eq 0 ]
