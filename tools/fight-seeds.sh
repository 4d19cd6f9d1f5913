#!/usr/bin/env bash
# fight-seeds.sh BUILD_DIR [JOBS]: runs the fight and coast demonstrations'
# checks on every seed from 1 to 12 (the disabled sweep of test_sim), JOBS
# at a time (default 3), on the sample set ctest built in BUILD_DIR. Prints
# one line per seed and map; exits 1 when any failed, their logs kept in
# BUILD_DIR/fight-seeds/.
set -euo pipefail
build=${1:?usage: fight-seeds.sh BUILD_DIR [JOBS]}
jobs=${2:-3}
program=$build/bin/test_sim
export ORLO_SAMPLE_DIR=${ORLO_SAMPLE_DIR:-$build/sample-set}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
[ -x "$program" ] || { echo "fight-seeds: no $program" >&2; exit 1; }
[ -f "$ORLO_SAMPLE_DIR/ORLO00.BIG" ] || { echo "fight-seeds: no sample set in $ORLO_SAMPLE_DIR (run ctest -R sample_set)" >&2; exit 1; }
logs=$build/fight-seeds
mkdir -p "$logs"

# Test index i of the sweep is seed i + 1.
run_one() {
  local test=$1 index=$2 log=$logs/$1-seed$(($2 + 1)).log
  if "$program" --gtest_also_run_disabled_tests --gtest_filter="DISABLED_EverySeed/SimFightSeeds.$test/$index" \
      >"$log" 2>&1; then
    echo "ok     seed $(($index + 1)) $test"
  else
    echo "FAILED seed $(($index + 1)) $test (see $log)"
  fi
}
export -f run_one
export program logs

results=$(for test in TheFightMapShowsEveryMechanic TheCoastMapSinksABoatAndLandsAnother; do
  for index in $(seq 0 11); do echo "$test $index"; done
done | xargs -P "$jobs" -n 2 bash -c 'run_one "$0" "$1"')
sort -k3,3n -k4,4 <<<"$results"
! grep -q FAILED <<<"$results"
