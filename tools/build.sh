#!/usr/bin/env bash
# Configures and builds into build/, warnings as errors; with --sanitize, into build-sanitize/
# under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=build
options=(-DQUILLSONG_WERROR=ON)
if [ "${1:-}" = --sanitize ]; then
    # Warnings are held at zero by the plain build: GCC warns falsely on sanitized code.
    folder=build-sanitize
    options=(-DQUILLSONG_SANITIZE=ON)
fi
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$folder" -j"$(nproc)"
