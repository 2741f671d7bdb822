#!/usr/bin/env bash
# Checks the package that deb_build.sh made: the files are those that `cmake --install` installs,
# the library dependencies are declared, and the prnbar and the manual pages in it show the
# project's version. Usage: deb_contents_check.sh BUILD_DIR OUT_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
debs=("$2"/*.deb)
deb=${debs[0]}
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$(basename "$deb")" = "prnbar_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "package file name: $(basename "$deb")"
dpkg-deb -I "$deb" >"$work/info"
grep -q "^ Package: prnbar$" "$work/info" || fail "package name"
grep -q "^ Version: $version$" "$work/info" || { cat "$work/info"; fail "version $version"; }
grep -Eq "^ Depends: .*libc6 .*libstdc\+\+6" "$work/info" || { cat "$work/info"; fail "library dependencies"; }

# The same files as an install under /usr.
cmake --install "$build" --prefix "$work/usr" >/dev/null
(cd "$work" && find usr -type f | sort) >"$work/installed"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' | sort >"$work/packaged"
diff "$work/installed" "$work/packaged" || fail "the package's files differ from the install's"
for file in usr/bin/prnbar usr/bin/prnbar-render usr/share/doc/prnbar/copyright \
    usr/share/doc/prnbar/changelog.gz; do
  grep -qx "$file" "$work/packaged" || fail "no $file"
done

dpkg-deb -x "$deb" "$work/root"
shown=$("$work/root/usr/bin/prnbar" --version)
[ "$shown" = "prnbar $version" ] || fail "--version said: $shown"
# The changelog's entry is for this version.
entry=$(gzip -dc "$work/root/usr/share/doc/prnbar/changelog.gz" | head -n 1)
[[ "$entry" == "prnbar ($version) "* ]] || fail "changelog entry: $entry"
# Each program has its manual page, compressed, with the same version in its title line.
for program in prnbar prnbar-render; do
  page="$work/root/usr/share/man/man1/$program.1.gz"
  [ -f "$page" ] || fail "no manual page for $program"
  title=$(gzip -dc "$page" | head -n 1)
  [[ "$title" == ".TH ${program^^} 1 "*" \"prnbar $version\" "* ]] || fail "$program.1 title line: $title"
  # roff text holds no control byte but the line end and the tab: a font change written as a
  # form feed, say, would print as garbage.
  ! gzip -dc "$page" | LC_ALL=C grep -nP '[\x00-\x08\x0b-\x1f\x7f]' || fail "control bytes in $program.1"
done
echo "ok: $(basename "$deb")"
