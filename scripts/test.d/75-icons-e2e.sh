#!/usr/bin/env bash
# The engines' icons in the list end to end under Wine, on querlo.exe from the release archive:
# the engines of the stage's own link file point at hosts of this machine's loopback
# (127.0.0.2, 127.0.0.3, ...: a host names an icon, so each engine needs its own), all served by
# one icon server of the stage's own (the test server of tests/support), with icons made here.
# Checked: the rows are there as a category opens while a host still holds its answer; each host
# is asked once; each icon's colour on the screen, at its row's rectangle read from the list,
# the globe for the hosts without one, the user's own icons\HOST.png and .ico without a
# request; a second opening, a start from the cache at 144 DPI, and the list with Show Engine
# Icons off ask nothing. Screenshots of the dropped list at 96 and 144 DPI go to $QUERLO_SHOTS
# (default /tmp/querlo-shots), never into the repository.
set -uo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/../..}" || exit 1
shots=${QUERLO_SHOTS:-/tmp/querlo-shots}
mkdir -p "$shots"

# shellcheck source=../wine-rig.sh
source scripts/wine-rig.sh
# shellcheck source=../../tests/e2e/icons/icon_stage.sh
source tests/e2e/icons/icon_stage.sh
icon_stage_start 75-icons-e2e

shot() { import -window root "$shots/icons-$1.png" && echo "screenshot $shots/icons-$1.png"; }

# The hosts: what each serves (a solid colour as PNG or ICO, or nothing: 404), and the colours
# of the user's own files. Every colour is far from the others and from the list's own.
served=$RIG_DIR/served
mkdir -p "$served"
convert -size 16x16 xc:'#D01080' "$served/127.0.0.2.png"
convert -size 32x32 xc:'#20A040' -define icon:auto-resize=32,16 "$served/127.0.0.3.ico"
convert -size 16x16 xc:'#E07010' "$served/127.0.0.4.png"
echo 3 >"$served/127.0.0.4.delay" # within the program's 5 s, long after the rows are read
convert -size 16x16 xc:'#00C8C8' "$served/127.0.0.6.png" # the user's own files win over these
convert -size 16x16 xc:'#00C8C8' "$served/127.0.0.7.png"
convert -size 16x16 xc:'#806020' "$served/127.0.0.8.png"
for host in 127.0.0.9 127.0.0.10 127.0.0.11; do
  convert -size 16x16 xc:'#404040' "$served/$host.png"
done
convert -size 16x16 xc:'#C8C800' "$app/icons/127.0.0.6.png"
convert -size 32x32 xc:'#8040C0' -define icon:auto-resize=32,16 "$app/icons/127.0.0.7.ico"
# Every icon colour, for the rows that must show none of them.
all_colours=D01080,20A040,E07010,00C8C8,C8C800,8040C0,806020

start_icon_server "$served" $(seq -f '127.0.0.%g' 2 12)

{
  printf 'Icons\r\n'
  engine Raspberry 127.0.0.2 "A PNG icon"
  engine Fern 127.0.0.3 "An ICO icon, frames of 32 and 16"
  engine Slow 127.0.0.4 "An icon that takes 3 s"
  engine Missing 127.0.0.5 "No icon at all"
  engine "Own PNG" 127.0.0.6 "The user's own PNG"
  engine "Own ICO" 127.0.0.7 "The user's own ICO"
  engine Void 127.0.0.12 "No icon either"
  printf 'Quiet\r\n'
  engine Hush 127.0.0.8 "Opened while the icons are off"
  printf 'Sentinel\r\n'
  engine Watch 127.0.0.9 "Opened after a step that must ask nothing"
  printf 'Later\r\n'
  engine Late 127.0.0.10 "The same, later"
  printf 'Last\r\n'
  engine Final 127.0.0.11 "The same, at 144 DPI"
} >"$app/Main.txt"
categories="Querlo Home Page|Icons|Quiet|Sentinel|Later|Last"
icon_rows="UP TO CATEGORIES|Raspberry|Fern|Slow|Missing|Own PNG|Own ICO|Void"

# Waits up to 15 s for HOST to have asked.
wait_asked() {
  for _ in $(seq 1 150); do
    [ "$(asked "$1")" -gt 0 ] && break
    sleep 0.1
  done
  check "$2: $1 asks for its icon" "$(asked "$1")" 1
}
# Each host's count of requests so far, for "nothing more was asked".
counts() { for n in $(seq 2 12); do printf '%s ' "$(asked "127.0.0.$n")"; done; }

# Opens category INDEX of the category list (ROWS: its rows) and the list drops down with them;
# rows_at is when the driver read the rows.
open_category() {
  bar pick 0 -- expect items "$categories"
  icons open "$1" "$2"
  rows_at=$(sed -n 's/^ROWS-AT //p' "$RIG_DIR/driver.out" | tr -d '\r')
  bar expect dropped 1
}
# A host's request proves that whatever the steps before it asked has arrived: the program asks
# in order, four at a time. Opens category INDEX (ROWS) and checks that only HOST asked since.
only_asked_since() { # BEFORE INDEX ROWS HOST WHAT
  open_category "$2" "$3"
  wait_asked "$4" "$5"
  local expected="" n
  for n in $(seq 2 12); do
    if [ "127.0.0.$n" = "$4" ]; then expected+="1 "; else expected+="$(cut -d' ' -f$((n - 1)) <<<"$1") "; fi
  done
  check "$5: no other host asked" "$(counts)" "$expected"
}

# The icons' places at 96 DPI, 16 pixels 2 in, and at 144, 24 pixels 3 in: the driver reads
# the DPI from the screen.
check_icons() {
  icons icon 1 D01080 -- icon 2 20A040 -- icon 3 E07010 -- globe 4 7 "$all_colours" -- \
    icon 5 C8C800 -- icon 6 8040C0
}

echo "--- a category opened: its rows at once, while a host still holds its answer"
start_querlo
need open_bar
need open_category 1 "$icon_rows"
for host in 127.0.0.2 127.0.0.3 127.0.0.4 127.0.0.5 127.0.0.12; do wait_asked "$host" "the category opened"; done

echo "--- each icon drawn at its row's left; the globe for the hosts without one"
check_icons
answered_at=$(awk '$1 == "ANSWERED" && $2 == "127.0.0.4" { print $4 }' "$RIG_DIR/icons.log")
check "the rows were read before the slow host answered" \
  "$([ -n "$rows_at" ] && [ -n "$answered_at" ] && [ "$rows_at" -lt "$answered_at" ] && echo yes ||
    echo "rows at '$rows_at', answer at '$answered_at'")" yes
check "the user's own icons are not asked for" "$(asked 127.0.0.6) $(asked 127.0.0.7)" "0 0"
cache=$(cache_dir)
expected_cache=$(for f in 127.0.0.12.failed 127.0.0.2.icon 127.0.0.3.icon 127.0.0.4.icon \
  127.0.0.5.failed; do echo "$(icon_cache_name "${f%.*}").${f##*.}"; done | LC_ALL=C sort | tr '\n' ' ')
check "the cache holds each fetched icon and the failure" \
  "$(cd "${cache:-/nonexistent}" 2>/dev/null && ls | LC_ALL=C sort | tr '\n' ' ')" \
  "$expected_cache"
shot 96-list
read -r l1 t1 r1 b1 < <(driver_exe=$icons_driver ask rect list)
read -r l2 t2 r2 b2 < <(driver_exe=$icons_driver ask rect bar)
if [ -n "${b1:-}" ] && [ -n "${b2:-}" ]; then
  left=$((l1 < l2 ? l1 : l2)) top=$((t1 < t2 ? t1 : t2))
  right=$((r1 > r2 ? r1 : r2)) bottom=$((b1 > b2 ? b1 : b2))
  convert "$shots/icons-96-list.png" -crop "$((right - left))x$((bottom - top))+$left+$top" \
    +repage "$shots/icons-96-list-and-bar.png" && echo "screenshot $shots/icons-96-list-and-bar.png"
else
  fail "the list's and the bar's rectangles: '${l1:-} ${t1:-} ${r1:-} ${b1:-}' '${l2:-} ${t2:-} ${r2:-} ${b2:-}'"
fi

echo "--- a second opening asks nothing, and draws the icons again"
before=$(counts)
open_category 1 "$icon_rows"
check_icons
only_asked_since "$before" 3 "UP TO CATEGORIES|Watch" 127.0.0.9 "after the second opening"

echo "--- Show Engine Icons off: names only, nothing asked"
tray command icons
for _ in $(seq 1 30); do
  [ "$(reg_value System icons)" = False ] && break
  sleep 0.1
done
check "command 116 keeps the switch off in System/icons" "$(reg_value System icons)" False
before=$(counts)
open_category 2 "UP TO CATEGORIES|Hush"
icons plain 1 "$all_colours"
open_category 1 "$icon_rows"
icons plain 1 "$all_colours" -- plain 2 "$all_colours" -- plain 3 "$all_colours" -- \
  plain 4 "$all_colours" -- plain 5 "$all_colours" -- plain 6 "$all_colours" -- \
  plain 7 "$all_colours"
shot 96-list-off
bar pick 0 -- expect items "$categories"
tray command icons
for _ in $(seq 1 30); do
  [ "$(reg_value System icons)" != False ] && break
  sleep 0.1
done
seen=$(reg_value System icons)
check "command 116 again turns the switch on" "$([ "$seen" != False ] && echo on || echo "$seen")" on
only_asked_since "$before" 4 "UP TO CATEGORIES|Late" 127.0.0.10 "after the list with icons off"
tray command exit
expect_ended "Exit"

echo "--- at 144 DPI, from the cache and the failure's memory: 24 pixels, nothing asked"
"$RIG_WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
  >/dev/null 2>&1 || fail "setting LogPixels to 144"
before=$(counts)
start_querlo
need open_bar
need open_category 1 "$icon_rows"
check_icons
shot 144-list
only_asked_since "$before" 5 "UP TO CATEGORIES|Final" 127.0.0.11 "after a start from the cache"
check "over the stage each host asked once, but the user's own and the one asked while off" \
  "$(counts)" "1 1 1 1 0 0 0 1 1 1 1 "
tray command exit
expect_ended "Exit"

echo "icons end to end: $failed failed"
[ "$failed" -eq 0 ]
