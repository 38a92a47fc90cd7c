#!/usr/bin/env bash
# Configures and builds into build/, warnings as errors.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLSONG_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)"
