#!/usr/bin/env bash
# Builds the fuzz targets with clang into the folder given as the first argument (default:
# build-fuzz) and runs each for the given number of seconds (default: 20), starting from its
# committed corpus copied to a scratch folder, so that the repo is never changed. Exits non-zero
# on any finding; the input that caused it is kept in the scratch folder and named in the output.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build-fuzz}
seconds=${2:-20}
scripts/setup.sh fuzz
scripts/build.sh "$build_dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPRNBAR_FUZZ=ON -DPRNBAR_TESTS=OFF -DPRNBAR_BENCH=OFF

scratch=$(mktemp -d "${TMPDIR:-/tmp}/prnbar-fuzz.XXXXXX")
echo "fuzz: scratch folder $scratch"
failed=()
for source in fuzz/*_fuzz.cpp; do
  name=$(basename "$source" .cpp)
  mkdir -p "$scratch/$name/corpus" "$scratch/$name/findings"
  [ -d "fuzz/corpus/$name" ] && cp -R "fuzz/corpus/$name/." "$scratch/$name/corpus/"
  # A target may ask for flags of its own (a longer input, say) in fuzz/<name>.flags.
  flags=()
  [ -f "fuzz/$name.flags" ] && read -r -a flags <"fuzz/$name.flags"
  echo "fuzz: $name for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/.ci/lsan.supp" \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$build_dir/fuzz/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$scratch/$name/findings/" "${flags[@]}" \
      "$scratch/$name/corpus" >"$scratch/$name/log" 2>&1; then
    tail -n 40 "$scratch/$name/log"
    echo "fuzz: $name FOUND A FAULT; input kept in $scratch/$name/findings/"
    failed+=("$name")
    continue
  fi
  grep -E '^stat::number_of_executed_units|^#[0-9]+ *DONE' "$scratch/$name/log" | tail -n 2 || true
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]}"
  exit 1
fi
rm -rf "$scratch"
echo "fuzz: no findings"
