#!/usr/bin/env bash
# Sets up the machine, builds the default preset and runs the headless player.
# Arguments are passed to the player (no arguments: its built-in default scenario).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target stuntdrive
exec ./build/default/stuntdrive "$@"
