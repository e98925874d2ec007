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
sim=usr/libexec/tarvo/tarvo-collector-sim
for f in usr/bin/tarvo usr/bin/tarvo-cli $sim \
         usr/share/applications/tarvo.desktop usr/share/mime/packages/tarvo-lif.xml \
         usr/share/doc/tarvo/copyright usr/share/doc/tarvo/changelog.gz \
         usr/share/doc/tarvo/README.md usr/share/doc/tarvo/docs/screenshot-ride.png; do
  [ -e "$root/$f" ] || fail "missing $f"
done
# The simulator is a tool for training and tests, outside every user's PATH.
[ ! -e "$root/usr/bin/tarvo-collector-sim" ] || fail "tarvo-collector-sim in usr/bin"

# Debian's package checker finds no error (warnings are listed, not fatal).
command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh installs it)"
lintian --fail-on error --no-tag-display-limit "$deb" || fail "lintian reports errors"
grep -q '^Exec=tarvo ' "$root/usr/share/applications/tarvo.desktop" || fail "desktop entry Exec"
grep -q 'application/x-rido-document' "$root/usr/share/applications/tarvo.desktop" || fail "desktop entry MIME type"
grep -q 'pattern="\*.lif"' "$root/usr/share/mime/packages/tarvo-lif.xml" || fail "MIME glob for .lif"

# Desktop and shell integration: metainfo, manual pages, completion, icons.
metainfo=usr/share/metainfo/com.quorvin.tarvo.metainfo.xml
for f in $metainfo usr/share/bash-completion/completions/tarvo-cli \
         usr/share/man/man1/tarvo.1.gz usr/share/man/man1/tarvo-cli.1.gz \
         usr/share/man/man1/tarvo-collector-sim.1.gz; do
  [ -e "$root/$f" ] || fail "missing $f"
done
version=$(dpkg-deb --field "$deb" Version)
grep -q "<release version=\"$version\"" "$root/$metainfo" || fail "metainfo has no release $version"
grep -q '<launchable type="desktop-id">tarvo.desktop</launchable>' "$root/$metainfo" ||
  fail "metainfo does not launch tarvo.desktop"
if command -v appstreamcli >/dev/null; then
  # The installed tree as a software centre reads it: metainfo, desktop entry, icons.
  appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
else
  echo "appstreamcli is not installed: installed metainfo not validated"
fi
for p in tarvo tarvo-cli tarvo-collector-sim; do
  page="$root/usr/share/man/man1/$p.1.gz"
  gzip -t "$page" || fail "$p.1.gz is no gzip file"
  text=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -P-c -P-b -P-u 2>/dev/null) || fail "$p.1.gz does not render"
  grep -q "^NAME" <<<"$text" || fail "$p.1.gz renders without its NAME section"
done
bash -c "source '$root/usr/share/bash-completion/completions/tarvo-cli' && complete -p tarvo-cli" >/dev/null ||
  fail "bash completion registers nothing for tarvo-cli"
# PNG width and height are big-endian words at bytes 16..23.
for size in 16 22 24 32 48 64 128 256; do
  for icon in apps/tarvo.png mimetypes/application-x-rido-document.png; do
    f="$root/usr/share/icons/hicolor/${size}x${size}/$icon"
    [ -e "$f" ] || fail "missing ${size}x${size}/$icon"
    dims=$(od -An -tu1 -j16 -N8 "$f" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "${size}x${size}/$icon is $dims"
  done
done

# Each program answers --help from the scratch root.
export QT_QPA_PLATFORM=offscreen
for p in usr/bin/tarvo usr/bin/tarvo-cli $sim; do
  out=$("$root/$p" --help) || fail "$p --help exited $?"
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
