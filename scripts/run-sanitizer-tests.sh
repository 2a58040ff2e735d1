#!/usr/bin/env bash
# A Debug build (framework assertions on) with AddressSanitizer and
# UndefinedBehaviorSanitizer of the unit tests (state document and fuzz tests among
# them) and the real-time tests, in ./build-asan, and a run of them. Any sanitizer
# report or framework assertion fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

jobs="${VO_JOBS:-$(nproc)}"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVO_SANITIZE=address,undefined
cmake --build build-asan --parallel "$jobs" --target vo_unit_tests vo_rt_tests

cd build-asan
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --output-on-failure --parallel "$jobs" --timeout 1800
