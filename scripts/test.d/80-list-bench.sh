#!/usr/bin/env bash
# The list at the size of a real link file, timed under Wine on querlo.exe from the release
# archive, each figure beside a floor in the same run and given as a ratio to it:
#   - opening the largest category (2,448 engines of a 1 MB file of 10,892, scripts/gen-real-list.py)
#     takes at most 3 times what a minimal Win32 program takes to read the file again and fill a
#     plain combo box with the same names (tests/e2e/listbench/list_floor_main.cpp), both timed
#     from the request to the opened list drawn;
#   - a keystroke in the text box with that file takes at most 2 times one with a file of 3
#     engines.
# Show Engine Icons is off: the icons' own work is timed by their stage. The figures are printed
# as "FIGURE NAME VALUE" lines.
set -uo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/../..}" || exit 1
rounds=${QUERLO_LIST_ROUNDS:-15}

# shellcheck source=../wine-rig.sh
source scripts/wine-rig.sh
build=$RIG_BUILD # the rig's build, shared with 30-windows.sh, which builds it first
rig_build querlo_tray_driver querlo_list_floor querlo_list_bench || exit 1
tray_driver=$build/tests/e2e/tray/querlo_tray_driver.exe
floor_exe=$build/tests/e2e/listbench/querlo_list_floor.exe
zip_path=$(QUERLO_JOBS=${QUERLO_JOBS:-2} scripts/dist.sh | tail -1) && [ -f "$zip_path" ] ||
  { echo "80-list-bench: scripts/dist.sh did not make the archive" >&2; exit 1; }

rig_start || exit 1
# shellcheck source=../../tests/e2e/checks.sh
source tests/e2e/checks.sh

app=$RIG_DIR/app
mkdir -p "$app"
unzip -q -o -d "$app" "$zip_path" querlo.exe || exit 1
python3 scripts/gen-real-list.py "$RIG_DIR/real.txt" || exit 1
printf 'Few\r\nAlpha !al|||https://127.0.0.1/a?q=|1|---a.example\r\n' >"$RIG_DIR/small.txt"
printf 'Beta !be|||https://127.0.0.1/b?q=|1|---b.example\r\n' >>"$RIG_DIR/small.txt"
printf 'Gamma !ga|||https://127.0.0.1/c?q=|1|---c.example\r\n' >>"$RIG_DIR/small.txt"
cp "$RIG_DIR/real.txt" "$app/Main.txt"
# Old enough that the program trusts the files' times (see Benchmarks in README.md).
touch -d '1 hour ago' "$RIG_DIR/real.txt" "$RIG_DIR/small.txt" "$app/Main.txt"
reg_set System icons False

# The largest category with its place in the category list (the home entry is item 0), and the
# file's last engine with its keyword.
read -r index engines category < <(python3 - "$RIG_DIR/real.txt" <<'PYTHON'
import sys
blocks = []
for line in open(sys.argv[1], encoding="ascii").read().splitlines():
    if "|||" in line:
        blocks[-1][1] += 1
    elif line.strip():
        blocks.append([line.strip(), 0])
at = max(range(len(blocks)), key=lambda n: blocks[n][1])
print(at + 1, blocks[at][1], blocks[at][0])
PYTHON
)
last=$(grep '|||' "$RIG_DIR/real.txt" | tail -1 | tr -d '\r')
keyword=${last%%|||*}
keyword=${keyword##*!}
engine=${last%% !*}
echo "largest category: $category ($engines engines), item $index of the category list"

rig_spawn "$app/querlo.exe"
querlo_pid=$RIG_LAST_PID
windows_path() { "$RIG_WINE" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
rig_spawn "$floor_exe" "$(windows_path "$RIG_DIR/real.txt")" "$category"

driver_exe=$tray_driver
shown=""
for _ in $(seq 1 20); do
  "$RIG_WINE" "$tray_driver" notify 513 >/dev/null 2>&1
  if "$RIG_WINE" "$tray_driver" expect bar visible >/dev/null 2>&1; then shown=1; break; fi
done
need check "the bar shows" "${shown:-no}" 1

driver_exe=$build/tests/e2e/listbench/querlo_list_bench.exe
echo "--- opening the largest category, beside the floor"
drive open "$index" "$engines" "$rounds"
echo "--- a keystroke with the 1 MB file, beside one with 3 engines"
drive keystroke "$(windows_path "$app/Main.txt")" "$(windows_path "$RIG_DIR/real.txt")" \
  "$(windows_path "$RIG_DIR/small.txt")" "!$keyword x" "$engine" "$rounds"

driver_exe=$tray_driver
drive command exit
expect_ended "Exit"
echo "80-list-bench: $failed failed"
[ "$failed" -eq 0 ]
