#!/usr/bin/env bash
# Set up, build, make the sample data and run the game, the tests or the benchmarks.
#   ./orlo.sh play [ARGS]  install what is missing, build, make the sample data, start the game
#                    on it (ARGS go to the game: --map FILE, --window, --headless ...)
#   ./orlo.sh test   install what is missing, build with sanitizers (clang), run every test and fuzzer
#   ./orlo.sh build  install what is missing and build the game only
#   ./orlo.sh bench  install what is missing, build optimised, run the benchmarks and print their ratios
# Switches: ORLO_JOBS (parallel jobs), ORLO_CCACHE=0 (build without the compiler cache).
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)

die() { echo "orlo.sh: $*" >&2; exit 1; }

packages=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libsdl2-dev libfreetype-dev fonts-liberation clang libclang-rt-14-dev clang-format xdg-utils)

install_missing() {
  if ! command -v dpkg-query >/dev/null; then
    echo "orlo.sh: no dpkg here; assuming these are installed: ${packages[*]}" >&2
    return 0
  fi
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "orlo.sh: installing ${missing[*]}"
  [ "$(id -u)" -eq 0 ] || die "missing packages (${missing[*]}); run as root or install them"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || die "apt-get update failed"
  apt-get install -y -qq "${missing[@]}" || die "could not install ${missing[*]}"
}

jobs=${ORLO_JOBS:-$(nproc 2>/dev/null || echo 2)}  # ORLO_JOBS limits parallel work

# The compiler cache, when installed: kept where ccache keeps it (under the
# user's home unless CCACHE_DIR says otherwise), with paths taken relative to
# this folder, so a fresh clone in another folder reuses what an earlier one
# compiled. ORLO_CCACHE=0 builds without it.
launcher=()
if [ "${ORLO_CCACHE:-1}" != 0 ] && command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1
  # The tests' precompiled headers are cached too.
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
else
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)
fi

# configure <folder> <cmake options...>
configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null || die "configure of $dir failed"
}

build_game() {
  configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLO_TESTS=OFF -DORLO_BENCH=OFF
  cmake --build build -j "$jobs" || die "build failed"
}

make_sample() {
  local out="$top/build/sample"
  "$top/build/bin/orlo-sample" "$out" || die "the sample data builder failed"
}

# run_fuzzer <target> <seconds> <corpus folders...>: fails on any crash, hang or
# runaway allocation, keeping the input in build-test/fuzz/artifacts.
fuzz=build-test/fuzz
run_fuzzer() {
  local target="$1" seconds="$2"
  shift 2
  "build-test/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$fuzz/artifacts/$target-" "$@" >"$fuzz/fuzz-$target.log" 2>&1 ||
    { tail -40 "$fuzz/fuzz-$target.log"; echo "orlo.sh: the $target fuzzer failed ($fuzz/artifacts)" >&2; return 1; }
}

# The readers of outside input meet damaged files: fuzz each of them (clang,
# libFuzzer), the video decoder for a minute, the others for ten seconds,
# as many at once as there are jobs.
run_fuzzers() {
  mkdir -p "$fuzz/corpus" "$fuzz/artifacts"
  build-test/bin/vx6_fuzz_seeds "$fuzz/corpus" || die "fuzzer seeds failed"
  build-test/bin/reader_fuzz_seeds "$fuzz/seeds" || die "reader fuzzer seeds failed"
  local runs=("vx6_decode 60 $fuzz/corpus")
  for target in vaultix wsk tga typetable config animalcfg sound movie mapfile controller_section net_frames net_messages net_session scenario; do
    mkdir -p "$fuzz/corpus-$target" "$fuzz/seeds/$target"
    runs+=("$target 10 $fuzz/corpus-$target $fuzz/seeds/$target")
  done
  local pids=() failed=0 run
  for run in "${runs[@]}"; do
    # shellcheck disable=SC2086 # the words of a run are its arguments
    run_fuzzer $run &
    pids+=($!)
    if [ ${#pids[@]} -ge "$jobs" ]; then
      wait "${pids[0]}" || failed=1
      pids=("${pids[@]:1}")
    fi
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [ $failed -eq 0 ] || die "a fuzzer failed"
}

case "${1:-}" in
  play)
    install_missing
    build_game
    make_sample
    shift
    # The sample builder registered its install: the game finds it there.
    exec build/bin/Orlo "$@"
    ;;
  test)
    install_missing
    # clang: its sanitizer build also gives the fuzzers, from the same objects.
    # A folder configured with another compiler is configured afresh.
    if [ -f build-test/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++' build-test/CMakeCache.txt; then
      rm -rf build-test/CMakeCache.txt build-test/CMakeFiles
    fi
    configure build-test -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
      -DORLO_SANITIZE=ON -DORLO_FUZZ=ON -DORLO_TESTS=ON -DORLO_BENCH=ON
    cmake --build build-test -j "$jobs" || die "build failed"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    ctest --test-dir build-test --output-on-failure -j "$jobs" || die "tests failed"
    run_fuzzers
    echo "orlo.sh: all tests passed"
    ;;
  bench)
    install_missing
    configure build-bench -DCMAKE_BUILD_TYPE=Release -DORLO_SANITIZE=OFF -DORLO_TESTS=OFF -DORLO_BENCH=ON
    cmake --build build-bench -j "$jobs" || die "build failed"
    bash tools/run-bench.sh build-bench "${@:2}" || die "a benchmark failed"
    ;;
  build)
    install_missing
    build_game
    ;;
  *)
    echo "usage: $0 play|test|build|bench [benchmark options]" >&2
    exit 2
    ;;
esac
