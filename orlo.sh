#!/usr/bin/env bash
# Set up, build, make the sample data and run the game or the tests.
#   ./orlo.sh play   install what is missing, build, make the sample data, start the game
#   ./orlo.sh test   install what is missing, build with sanitizers, run every test
#   ./orlo.sh build  install what is missing and build the game only
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd)

die() { echo "orlo.sh: $*" >&2; exit 1; }

packages=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libsdl2-dev libfreetype-dev fonts-liberation clang libclang-rt-14-dev clang-format)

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

build_game() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORLO_TESTS=OFF -DORLO_BENCH=OFF >/dev/null \
    || die "configure failed"
  cmake --build build -j "$jobs" || die "build failed"
}

make_sample() {
  local out="$top/build/sample"
  "$top/build/bin/orlo-sample" "$out" || die "the sample data builder failed"
}

# run_fuzzer <target> <seconds> <corpus folders...>: fails on any crash, hang or
# runaway allocation, keeping the input in build-fuzz/artifacts.
run_fuzzer() {
  local target="$1" seconds="$2"
  shift 2
  "build-fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="build-fuzz/artifacts/$target-" "$@" >"build-fuzz/fuzz-$target.log" 2>&1 ||
    { tail -40 "build-fuzz/fuzz-$target.log"; die "the $target fuzzer failed (build-fuzz/artifacts)"; }
}

case "${1:-}" in
  play)
    install_missing
    build_game
    make_sample
    if [ -x build/bin/Orlo ]; then
      exec build/bin/Orlo
    fi
    echo "orlo.sh: the sample data set is in build/sample; the game program is not built yet"
    ;;
  test)
    install_missing
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORLO_SANITIZE=ON -DORLO_TESTS=ON -DORLO_BENCH=ON \
      >/dev/null || die "configure failed"
    cmake --build build-test -j "$jobs" || die "build failed"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    ctest --test-dir build-test --output-on-failure -j "$jobs" || die "tests failed"
    # The readers of outside input meet damaged files: fuzz each of them (clang,
    # libFuzzer), the video decoder for a minute, the others for ten seconds.
    CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz -G Ninja >/dev/null || die "fuzzer configure failed"
    cmake --build build-fuzz -j "$jobs" || die "fuzzer build failed"
    mkdir -p build-fuzz/corpus build-fuzz/artifacts
    build-fuzz/vx6_fuzz_seeds build-fuzz/corpus || die "fuzzer seeds failed"
    build-fuzz/reader_fuzz_seeds build-fuzz/seeds || die "reader fuzzer seeds failed"
    run_fuzzer vx6_decode 60 build-fuzz/corpus
    for target in vaultix wsk tga typetable config sound; do
      mkdir -p "build-fuzz/corpus-$target"
      run_fuzzer "$target" 10 "build-fuzz/corpus-$target" "build-fuzz/seeds/$target"
    done
    echo "orlo.sh: all tests passed"
    ;;
  build)
    install_missing
    build_game
    ;;
  *)
    echo "usage: $0 play|test|build" >&2
    exit 2
    ;;
esac
