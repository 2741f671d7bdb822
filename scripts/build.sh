#!/usr/bin/env bash
# Configures and builds into the folder given as the first argument (default: build).
# Further arguments go to cmake's configure step. Installs what the build needs where it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
shift || true
scripts/setup.sh build
cmake -S . -B "$build_dir" -G Ninja "$@" >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
