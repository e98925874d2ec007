#!/usr/bin/env bash
# The AppStream metainfo passes appstreamcli's validation, strictly (no
# warnings, no infos) and offline. Usage: metainfo_check.sh METAINFO.xml
set -euo pipefail
file=$1
if ! command -v appstreamcli >/dev/null; then
  echo "SKIP: appstreamcli is not installed (Debian package appstream; scripts/install-deps.sh installs it)"
  exit 77
fi
appstreamcli validate --no-net --strict --pedantic "$file"
