#!/usr/bin/env bash
# The manual pages render without a single groff warning, and tarvo-cli's page
# describes every command that tarvo-cli --help lists.
# Usage: manpages_check.sh MAN_DIR TARVO_CLI
set -euo pipefail
dir=$1
cli=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
export LC_ALL=C.UTF-8

for page in "$dir"/*.1; do
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || fail "groff failed on $page: $warnings"
  [ -z "$warnings" ] || fail "$page: $warnings"
  head -n 1 "$page" | grep -q "^\.TH " || fail "$page has no .TH line"
  grep -q "^\.SH NAME" "$page" || fail "$page has no NAME section"
done

# A command is described as an indented entry of its own in the COMMANDS
# section of the rendered page.
rendered=$(MANWIDTH=100 groff -man -Tutf8 -P-c -P-b -P-u "$dir/tarvo-cli.1" 2>/dev/null)
commands=$(sed -n 's/^  tarvo-cli \([a-z][a-z-]*\).*/\1/p' < <("$cli" --help))
[ -n "$commands" ] || fail "tarvo-cli --help listed no commands"
for c in $commands; do
  grep -qE "^ {7}$c( |$)" <<<"$rendered" || fail "tarvo-cli.1 does not describe the command '$c'"
done
echo "manual pages: $(ls "$dir"/*.1 | wc -l) pages; tarvo-cli.1 covers:" $commands
