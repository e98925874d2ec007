#!/usr/bin/env bash
# Installs the Debian package into a scratch root without dpkg's database
# (dpkg -x: no root, no container, no network) and starts the programs from
# there. Usage: install_check.sh BUILD_DIR [PACKAGE.deb]
# Without a package, one is made from BUILD_DIR with cpack first.
set -euo pipefail
build=$1
deb=${2:-}
work=$(mktemp -d /tmp/tarvo-pkg.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ -z "$deb" ]; then
  # gzip rather than xz: the check is about the contents, and it stays quick.
  (cd "$build" && cpack -G DEB -B "$work/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
  deb=$(ls "$work"/out/*.deb)
fi
echo "package: $deb ($(stat -c %s "$deb") bytes)"
dpkg-deb --field "$deb" Package | grep -qx tarvo || fail "package name"
dpkg-deb --field "$deb" Depends | grep -q fonts-arphic-uming || fail "font dependency"

root="$work/root"
dpkg -x "$deb" "$root"
for f in usr/bin/tarvo usr/bin/tarvo-cli usr/bin/tarvo-collector-sim \
         usr/share/applications/tarvo.desktop usr/share/mime/packages/tarvo-lif.xml \
         usr/share/icons/hicolor/64x64/apps/tarvo.png; do
  [ -e "$root/$f" ] || fail "missing $f"
done
grep -q '^Exec=tarvo ' "$root/usr/share/applications/tarvo.desktop" || fail "desktop entry Exec"
grep -q 'application/x-rido-document' "$root/usr/share/applications/tarvo.desktop" || fail "desktop entry MIME type"
grep -q 'pattern="\*.lif"' "$root/usr/share/mime/packages/tarvo-lif.xml" || fail "MIME glob for .lif"

# Each program answers --help from the scratch root.
export QT_QPA_PLATFORM=offscreen
for p in tarvo tarvo-cli tarvo-collector-sim; do
  out=$("$root/usr/bin/$p" --help) || fail "$p --help exited $?"
  grep -qi usage <<<"$out" || fail "$p --help printed no usage"
done

# tarvo-cli makes a new document and reads it back.
mkdir "$work/site"
cd "$work/site"
"$root/usr/bin/tarvo-cli" new first.lif || fail "tarvo-cli new"
[ -s first.lif ] || fail "no document written"
"$root/usr/bin/tarvo-cli" info first.lif >info.txt || fail "tarvo-cli info"
cat info.txt
echo "installed and started from $root"
