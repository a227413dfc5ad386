#!/usr/bin/env bash
# Icons from hostile servers, end to end under Wine on querlo.exe from the release archive, against
# an icon server of the stage's own on loopback hosts (127.0.0.2, ...: a host names an icon).
# Checked: the review's files (an ICO of 64 entries all pointing at one PNG of 8000 x 8000, a
# JPEG declaring 65500 x 21858 that overflowed Wine's decoder, a GIF of 16000 x 16000) cost the
# bar nothing: it answers within 100 ms while they arrive and after a restart, their rows show
# the globe beside a good icon, and each is remembered as a failure, asked once. Switching icons
# off with fetches queued, and Exit with fetches queued, ask nothing more. A screenshot goes to
# $QUERLO_SHOTS (default /tmp/querlo-shots), never into the repository. A category of 600
# engines on 600 hosts asks only for the rows on the screen and a page beyond, grows the
# program's memory by at most 4 MiB from a warm start, and a restart asks none of them again.
set -uo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/../..}" || exit 1
shots=${QUERLO_SHOTS:-/tmp/querlo-shots}
mkdir -p "$shots"

# shellcheck source=../wine-rig.sh
source scripts/wine-rig.sh
# shellcheck source=../../tests/e2e/icons/icon_stage.sh
source tests/e2e/icons/icon_stage.sh
icon_stage_start 76-icons-hostile-e2e

# The server sends a host's HOST.png or HOST.ico whatever it holds; the program goes by the bytes.
seeds=tests/fuzz/icon_seeds
served=$RIG_DIR/served
mkdir -p "$served"
cp "$seeds/review_bomb_64_entries.ico" "$served/127.0.0.2.ico"
cp "$seeds/review_jpeg_65500x21858.jpg" "$served/127.0.0.3.png"
cp "$seeds/review_gif_16000.gif" "$served/127.0.0.4.png"
convert -size 16x16 xc:'#D01080' "$served/127.0.0.5.png"
# Slow hosts: four are asked at once, the others wait in the queue.
slow_off="6 7 8 9 10 11 12 13" slow_exit="15 16 17 18 19 20 21 22"
for n in $slow_off $slow_exit; do
  convert -size 16x16 xc:'#20A040' "$served/127.0.0.$n.png"
  echo 4 >"$served/127.0.0.$n.delay"
done
convert -size 16x16 xc:'#E07010' "$served/127.0.0.14.png"
convert -size 16x16 xc:'#3070C0' "$served/127.0.0.25.png"

# A category of 600 engines on 600 hosts, none with an icon: 127.0.1.1 to 127.0.3.100.
many_hosts=$(for c in 1 2 3; do for d in $(seq 1 $((c == 3 ? 100 : 250))); do echo "127.0.$c.$d"; done; done)
start_icon_server "$served" $(seq -f '127.0.0.%g' 2 25) $many_hosts

slow_category() {
  printf '%s\r\n' "$1"
  for n in $2; do engine "Slow $n" "127.0.0.$n" "Answers after 4 s"; done
}
{
  printf 'Hostile\r\n'
  engine Bomb 127.0.0.2 "64 entries, one PNG of 8000 x 8000"
  engine Overflow 127.0.0.3 "A JPEG of 65500 x 21858"
  engine Giant 127.0.0.4 "A GIF of 16000 x 16000"
  engine Good 127.0.0.5 "A PNG of 16"
  slow_category "Slow" "$slow_off"
  printf 'Sentinel\r\n'
  engine Watch 127.0.0.14 "Opened after a step that must ask nothing"
  slow_category "Slower" "$slow_exit"
  printf 'Many\r\n'
  i=0
  for host in $many_hosts; do
    i=$((i + 1))
    engine "Many $i" "$host" "One of 600"
  done
  printf 'Last\r\n'
  engine Last 127.0.0.23 "Opened after the 600"
  printf 'Final\r\n'
  engine Final 127.0.0.24 "Opened after the 600, after a restart"
  # A page and more on one host: the list drops as long as for the 600, whose first request
  # follows the rows the list showed before (a shorter list made it ask fewer).
  printf 'Warm\r\n'
  for i in $(seq 1 40); do engine "Warm $i" 127.0.0.25 "Fetched and decoded before the 600 open"; done
} >"$app/Main.txt"
categories="Querlo Home Page|Hostile|Slow|Sentinel|Slower|Many|Last|Final|Warm"
many_rows="UP TO CATEGORIES|$(seq -f 'Many %g' 1 600 | paste -sd'|')"
warm_rows="UP TO CATEGORIES|$(seq -f 'Warm %g' 1 40 | paste -sd'|')"
hostile_rows="UP TO CATEGORIES|Bomb|Overflow|Giant|Good"
rows_of() { local rows="UP TO CATEGORIES" n; for n in $1; do rows+="|Slow $n"; done; echo "$rows"; }

answered() { grep -c "^ANSWERED $1 " "$RIG_DIR/icons.log" 2>/dev/null || true; }
# Waits up to 15 s for COUNT of the HOSTS (numbers) to have asked.
wait_asked_of() { # COUNT HOSTS WHAT
  local seen=0 n
  for _ in $(seq 1 150); do
    seen=0
    for n in $2; do [ "$(asked "127.0.0.$n")" -gt 0 ] && seen=$((seen + 1)); done
    [ "$seen" -ge "$1" ] && break
    sleep 0.1
  done
  check "$3: $1 of the hosts $2 ask" "$seen" "$1"
}
counts() { for n in $(seq 2 24); do printf '%s ' "$(asked "127.0.0.$n")"; done; }
# The rows of the 600 whose hosts asked, as "FIRST-LAST" when they are one run from row 1.
many_asked() {
  local i=0 last=0 gaps=0 host
  for host in $many_hosts; do
    i=$((i + 1))
    if [ "$(asked "$host")" -gt 0 ]; then
      [ "$last" -eq $((i - 1)) ] || gaps=$((gaps + 1))
      last=$i
    fi
  done
  [ "$gaps" -eq 0 ] && echo "1-$last" || echo "not one run from row 1 (up to row $last)"
}
asked_of() { local n total=0; for n in $1; do total=$((total + $(asked "127.0.0.$n"))); done; echo "$total"; }

open_category() {
  bar pick 0 -- expect items "$categories"
  icons open "$1" "$2"
  bar expect dropped 1
}
# The program's private bytes, for the figures printed (figures, not checks).
private_kib() { icons memory >/dev/null; sed -n 's/^PRIVATE //p' "$RIG_DIR/driver.out" | tr -d '\r'; }
# Wine runs WinHTTP's asynchronous steps on a thread pool of its own (Linux threads named
# wine_threadpool), some 1 MB of private memory each under Wine whatever their stack, ended
# after a few idle seconds. A reading taken while they live measures Wine's pool, and one taken
# as they end races them; so the memory checked is read once none of them is left.
querlo_unix_pid() {
  local proc
  for proc in /proc/[0-9]*; do
    tr '\0' '\n' 2>/dev/null <"$proc/environ" | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
    tr '\0' ' ' 2>/dev/null <"$proc/cmdline" | grep -q 'querlo\.exe' && echo "${proc#/proc/}" &&
      return
  done
}
wine_pool_threads() { cat "/proc/$1/task/"*/comm 2>/dev/null | grep -c '^wine_threadpool$'; }
# The private bytes once Wine's pool has ended, within 60 s; nothing when it has not.
settled_kib() {
  local pid pool=""
  pid=$(querlo_unix_pid)
  for _ in $(seq 1 300); do
    pool=$(wine_pool_threads "$pid")
    [ -n "$pid" ] && [ "$pool" -eq 0 ] && private_kib && return
    sleep 0.2
  done
  echo "the memory never settled: process ${pid:-not found}, $pool threads of Wine's pool left" >&2
}
hostile_drawn() {
  icons answers 100 "$1" -- icon 4 D01080 -- globe 1 2 D01080 -- globe 3 2 D01080
}

echo "--- the review's files arrive: the bar answers within 100 ms, the rows keep their names"
start_querlo
need open_bar
first_before=$(private_kib)
need open_category 1 "$hostile_rows"
icons answers 100 4
for n in 2 3 4 5; do wait_asked_of 1 "$n" "the hostile category opened"; done
hostile_drawn 2
echo "the first icons fetched and decoded: private memory $first_before KiB before, $(private_kib) KiB after"
import -window root "$shots/icons-hostile.png" && echo "screenshot $shots/icons-hostile.png"
cache=$(cache_dir)
failures=$(cd "${cache:-/nonexistent}" 2>/dev/null && ls ./*.failed 2>/dev/null | wc -l)
icons_kept=$(cd "${cache:-/nonexistent}" 2>/dev/null && ls ./*.icon 2>/dev/null | wc -l)
check "the three hostile icons are remembered as failures, the good one kept" \
  "$failures $icons_kept" "3 1"

echo "--- icons off with fetches queued: nothing more is asked"
open_category 2 "$(rows_of "$slow_off")"
wait_asked_of 4 "$slow_off" "the slow category opened"
tray command icons
for _ in $(seq 1 30); do
  [ "$(reg_value System icons)" = False ] && break
  sleep 0.1
done
check "command 116 switches the icons off" "$(reg_value System icons)" False
check "four of the slow hosts were asked before the switch" "$(asked_of "$slow_off")" 4
# Switched on while an engine list shows, its hosts are asked again: the categories show first.
bar pick 0 -- expect items "$categories"
tray command icons
# The sentinel is asked once the workers are free: a host still queued would come before it.
open_category 3 "UP TO CATEGORIES|Watch"
wait_asked_of 1 14 "the sentinel category opened"
check "after the switch, none of the slow hosts queued was asked" "$(asked_of "$slow_off")" 4

echo "--- Exit with fetches queued: nothing more is asked"
open_category 4 "$(rows_of "$slow_exit")"
wait_asked_of 4 "$slow_exit" "the slower category opened"
tray command exit
expect_ended "Exit"
check "after Exit, none of the slower hosts queued was asked" "$(asked_of "$slow_exit")" 4

echo "--- a category of 600 hosts asks only the rows on the screen and a page beyond"
start_querlo
need open_bar
memory_cold=$(private_kib)
# A warm start: one icon fetched and decoded loads WinHTTP, WIC and what they need, and starts
# the pool's threads (some 1 MB each under Wine, Wine's own cost of a thread). Each is paid
# once by any program that fetches and decodes an image; the 600 are measured from there, so
# that the check sees every cost that grows with the engines.
need open_category 8 "$warm_rows"
need icons icon 1 3070C0
memory_warm=$(settled_kib)
need open_category 5 "$many_rows"
memory_opened=$(private_kib)
# Asked in order: once the next category's host is asked, the 600's requests have all come.
open_category 6 "UP TO CATEGORIES|Last"
wait_asked_of 1 23 "the category after the 600 opened"
memory_after=$(settled_kib)
seen=$(many_asked)
last_row=${seen#1-}
echo "the 600: the hosts of rows $seen asked; private memory ${memory_cold:-?} KiB at the start," \
  "${memory_warm:-?} KiB after the warm-up, ${memory_opened:-?} KiB as the 600 open (Wine's pool" \
  "included), ${memory_after:-?} KiB once their icons were asked"
growth=$((${memory_after:-999999} - ${memory_warm:-0}))
check "from a warm start, the 600 grow the private memory by at most 4 MiB" \
  "$([ "$growth" -le 4096 ] && echo yes || echo "$growth KiB")" yes
check "the rows asked for: those on the screen (at least 10) and at most a page of 30 beyond" \
  "$([ "$seen" != "$last_row" ] && [ "$last_row" -ge 10 ] && [ "$last_row" -le 61 ] && echo yes ||
    echo "$seen")" yes
tray command exit
expect_ended "Exit"

echo "--- a restart: the failures are remembered, the bar answers within 100 ms, nothing is asked"
before=$(counts)
start_querlo
need open_bar
need open_category 1 "$hostile_rows"
hostile_drawn 3
many_before=$(many_asked)
open_category 5 "$many_rows"
open_category 7 "UP TO CATEGORIES|Final"
wait_asked_of 1 24 "after the restart, the category after the 600 opened"
check "the restart asks nothing of the hostile hosts" "$(counts | cut -d' ' -f1-21)" \
  "$(cut -d' ' -f1-21 <<<"$before")"
check "the restart asks nothing of the 600" "$(many_asked)" "$many_before"
tray command exit
expect_ended "Exit"

echo "hostile icons end to end: $failed failed"
[ "$failed" -eq 0 ]
