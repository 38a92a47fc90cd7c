#!/usr/bin/env bash
# Installs, builds and starts Quillsong; without a display it starts on a virtual one (Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh
tools/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: starting Quillsong on a virtual display (Xvfb)."
    exec xvfb-run -a -s "-screen 0 1280x1024x24" build/app/quillsong
fi
exec build/app/quillsong
