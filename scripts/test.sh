#!/usr/bin/env bash
# Builds prnbar with its tests and runs every test. The first argument is the build folder
# (default: build); further arguments go to cmake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
shift || true
scripts/build.sh "$build_dir" "$@"
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" </dev/null
