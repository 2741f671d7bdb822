#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it: the files are those that
# `cmake --install` installs, the library dependencies are declared, and the prnbar unpacked
# from it runs. Usage: deb_package_check.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb, got: ${debs[*]}"
deb=${debs[0]}

dpkg-deb -I "$deb" >"$work/info"
grep -q "^ Package: prnbar$" "$work/info" || fail "package name"
grep -q "^ Version: $version-" "$work/info" || { cat "$work/info"; fail "version $version"; }
grep -Eq "^ Depends: .*libc6 .*libstdc\+\+6" "$work/info" || { cat "$work/info"; fail "library dependencies"; }

# The same files as an install under /usr.
cmake --install "$build" --prefix "$work/usr" >/dev/null
(cd "$work" && find usr -type f | sort) >"$work/installed"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$work/packaged"
diff "$work/installed" "$work/packaged" || fail "the package's files differ from the install's"
grep -qx "usr/bin/prnbar" "$work/packaged" || fail "no usr/bin/prnbar"
grep -qx "usr/bin/prnbar-render" "$work/packaged" || fail "no usr/bin/prnbar-render"

dpkg-deb -x "$deb" "$work/root"
shown=$("$work/root/usr/bin/prnbar" --version)
[ "$shown" = "prnbar $version" ] || fail "--version said: $shown"
# Each program has its manual page, compressed, with the same version in its title line.
for program in prnbar prnbar-render; do
  page="$work/root/usr/share/man/man1/$program.1.gz"
  [ -f "$page" ] || fail "no manual page for $program"
  title=$(gzip -dc "$page" | head -n 1)
  [[ "$title" == ".TH ${program^^} 1 "*" \"prnbar $version\" "* ]] || fail "$program.1 title line: $title"
done
echo "ok: $(basename "$deb")"
