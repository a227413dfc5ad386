#!/usr/bin/env bash
# Runs one test stage again and again on the current build, to find a step that fails now and
# then:
#
#   scripts/soak.sh STAGE [RUNS] [--load]
#
#   STAGE   a stage of scripts/test.d, by its number or the start of its name (45, 55-history)
#   RUNS    how many runs, one after another (5 when not given)
#   --load  the runs go while another process keeps one core busy
#
# Prints a line for each run, with the first failing step of a run that failed (its first FAIL
# or STOP line, or its last line when it has none), then how many runs passed. The exit status
# is 0 when every run passed. Each run's whole output is kept in $QUERLO_SOAK_LOGS (default
# /tmp/querlo-soak/STAGE-N.log).
set -uo pipefail
cd "${QUERLO_ROOT:-$(dirname "$0")/..}" || exit 1
export QUERLO_WERROR=ON # as in scripts/test.sh

usage() {
  echo "usage: $0 STAGE [RUNS] [--load]" >&2
  exit 2
}

stage="" runs=5 load=""
for argument in "$@"; do
  case "$argument" in
    --load) load=1 ;;
    [0-9]*) if [ -z "$stage" ]; then stage=$argument; else runs=$argument; fi ;;
    *) [ -z "$stage" ] && stage=$argument || usage ;;
  esac
done
[ -n "$stage" ] || usage
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || usage
matches=(scripts/test.d/"$stage"*.sh)
[ "${#matches[@]}" -eq 1 ] && [ -f "${matches[0]}" ] ||
  { echo "soak: '$stage' names no single stage of scripts/test.d" >&2; exit 2; }
script=${matches[0]}
name=$(basename "$script" .sh)
logs=${QUERLO_SOAK_LOGS:-/tmp/querlo-soak}
mkdir -p "$logs"

# The busy core: a loop of the shell's own, bounded (a soak that is killed hard cannot leave
# it spinning for long) and ended with the soak.
busy_pid=""
stop_load() {
  if [ -n "$busy_pid" ]; then
    kill "$busy_pid" 2>/dev/null
    wait "$busy_pid" 2>/dev/null
    busy_pid=""
  fi
}
trap 'stop_load' EXIT
trap 'stop_load; exit 130' INT
trap 'stop_load; exit 143' TERM
if [ -n "$load" ]; then
  limit=$((runs * 1200))
  bash -c 'end=$((SECONDS + $1)); while [ "$SECONDS" -lt "$end" ]; do :; done' busy "$limit" &
  busy_pid=$!
fi

passed=0
for run in $(seq 1 "$runs"); do
  log=$logs/$name-$run.log
  start=$SECONDS
  bash "$script" >"$log" 2>&1
  status=$?
  took=$((SECONDS - start))
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
    echo "soak $name run $run${load:+ (load)}: passed in $took s"
  else
    first=$(grep -m1 -E '^(FAIL|STOP) ' "$log" | tr -d '\r')
    [ -n "$first" ] || first=$(tail -1 "$log")
    echo "soak $name run $run${load:+ (load)}: FAILED in $took s (status $status): $first"
    echo "  the run's output: $log"
  fi
done
echo "soak $name: $passed of $runs runs passed${load:+, with one core kept busy}"
[ "$passed" -eq "$runs" ]
