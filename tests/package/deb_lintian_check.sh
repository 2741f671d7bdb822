#!/usr/bin/env bash
# Runs lintian, Debian's own package checker, on the package that deb_build.sh made: any error
# or warning fails. Exits 77 (skipped) where lintian is not installed.
# Usage: deb_lintian_check.sh OUT_DIR
set -euo pipefail
if ! command -v lintian >/dev/null; then
  echo "lintian is not installed (scripts/setup.sh test installs it)"
  exit 77
fi
debs=("$1"/*.deb)
# --fail-on makes lintian's status say whether any error or warning was reported; root is
# warned about, which is no finding on the package.
if ! lintian --fail-on error,warning --display-info "${debs[0]}"; then
  echo "FAIL: lintian reports errors or warnings on $(basename "${debs[0]}")" >&2
  exit 1
fi
echo "ok: lintian takes $(basename "${debs[0]}")"
