#!/usr/bin/env bash
# Installs, builds and runs every test through CTest.
#
#     tools/test.sh             in build/, warnings as errors
#     tools/test.sh --sanitize  in build-sanitize/, under AddressSanitizer and
#                               UndefinedBehaviorSanitizer: a finding fails its test
#     tools/test.sh --leaks     the same, with LeakSanitizer's check at each process's end
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-}"
case "$mode" in
"") folder=build ;;
--sanitize | --leaks) folder=build-sanitize ;;
*)
    echo "usage: tools/test.sh [--sanitize | --leaks]" >&2
    exit 2
    ;;
esac
tools/setup-debian.sh
if [ -z "$mode" ]; then
    tools/build.sh
else
    tools/build.sh --sanitize
    leaks=0
    [ "$mode" = --leaks ] && leaks=1
    # The fault shim is loaded before the sanitizers' run-time (LD_PRELOAD); it is built plain
    # and only passes calls on, so the order does no harm. A test that puts the process under a
    # memory limit needs an allocation to fail there as it does without the sanitizers.
    export ASAN_OPTIONS="detect_leaks=$leaks:halt_on_error=1:verify_asan_link_order=0:allocator_may_return_null=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
cd "$folder"
ctest --output-on-failure -j"$(nproc)"
