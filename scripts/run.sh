#!/usr/bin/env bash
# Until the tray program runs here, this shows the search links at work: it builds the
# command-line companion querlo-links (Release, no sanitizers) and runs it on the sample
# link file: the categories, the engines of the first one, and the address of a search.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh linux
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUERLO_SANITIZE=OFF >/dev/null
cmake --build "$build" -j "${QUERLO_JOBS:-2}" --target querlo-links
links="$build/src/cli/querlo-links"
sample=tests/fixtures/sample.txt

echo "== querlo-links categories $sample"
"$links" categories "$sample"
echo
echo "== querlo-links engines $sample --category-at 1"
"$links" engines "$sample" --category-at 1
echo
echo "== querlo-links url $sample --category Web --engine Wikipedia -- tray icon"
"$links" url "$sample" --category Web --engine Wikipedia -- tray icon
echo
echo "== querlo-links url $sample --category Web --engine 'Wikipedia in a language' -- de, Berlin"
"$links" url "$sample" --category Web --engine "Wikipedia in a language" -- de, Berlin
