#!/usr/bin/env bash
# Formats the project's C++ sources as .clang-format says. With --check it changes nothing and
# fails, naming each file and line, where a file is not formatted (.ci/run checks so). The
# yardstick copied into bench/yardstick/ stays as its origin wrote it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh format
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
  'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
if [ "${1:-}" = --check ]; then
  clang-format --dry-run --Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
