#!/usr/bin/env bash
# Builds the game (with its data files) and starts it. Extra arguments go to
# the game, e.g. scripts/play.sh --seed 42
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/bin/quorvath "$@"
