#!/usr/bin/env bash
# Checking builds in Debug (framework assertions on), each in its own folder:
# - build-asan: AddressSanitizer and UndefinedBehaviorSanitizer over the unit tests (state
#   document and fuzz tests among them) and the real-time tests;
# - build-tsan: ThreadSanitizer over the tests in which threads meet (host restores, host
#   automation, a host's stop and the audio thread beside the message thread).
# Any sanitizer report or framework assertion fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

jobs="${VO_JOBS:-$(nproc)}"

# check <folder> <sanitizers> <ctest name filter> <targets...>
check() {
  local dir="$1" sanitizers="$2" filter="$3"
  shift 3
  VO_BUILD_DIR="$dir" VO_BUILD_TYPE=Debug VO_CMAKE_ARGS="-DVO_SANITIZE=$sanitizers" bash scripts/build.sh "$@"
  (cd "$dir" && ctest --output-on-failure --parallel "$jobs" --timeout 1800 -R "$filter")
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

check build-asan address,undefined "." vo_unit_tests vo_rt_tests
check build-tsan thread "StateDocument\.AHost|StateDocument\.AProcessorDeleted|Processor\.Automation|Processor\.AHostRestoreAndARestart|Settings\.A(PresetNameSet|NameWritten)" vo_unit_tests
