#!/usr/bin/env bash
# The bash completion of tarvo-cli: commands, options, option values and
# files, and no command or option of tarvo-cli --help left out.
# Usage: completion_check.sh COMPLETION_FILE TARVO_CLI
set -euo pipefail
completion=$(realpath "$1")
cli=$(realpath "$2")
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d /tmp/tarvo-compl.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch a.lif B.LIF notes.txt out.csv r.pdf
mkdir site

# shellcheck source=/dev/null
source "$completion"
complete -p tarvo-cli >/dev/null || fail "the file registers no completion for tarvo-cli"

# Completes the words given (the last one is the word under the cursor) and
# prints the candidates sorted, one line.
candidates() {
  COMP_WORDS=(tarvo-cli "$@")
  COMP_CWORD=$#
  COMPREPLY=()
  _tarvo_cli 2>/dev/null
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}
expect() {
  local want=$1
  shift
  local got
  got=$(candidates "$@")
  [ "$got" = "$want" ] || fail "tarvo-cli $* <TAB>: expected '$want', got '$got'"
}

expect "--help --lang analyse compare demo export import info new ports record register report spectrum" ""
expect "add-lift export import lifts report show trend" register ""
expect "record register report" re
expect "B.LIF a.lif site" info ""
expect "a.lif" analyse a
expect "--csv --lang --record --standard --test-purpose" export a.lif --
expect "--date --lang --load --max-seconds --mode --out --port --start-floor --target-floor" record --
expect "en zh" --lang ""
expect "en zh" info a.lif --lang ""
expect "B.LIF a.lif site" --lang en info ""
expect "--lang" ports --
expect "fall metering ride" record --mode ""
expect "1 10 11 12 13 14 15 16 17 18 19" record --port 1
expect "B.LIF a.lif site" record --mode ride --out ""
expect "out.csv site" export a.lif --record 1 --csv ""
expect "r.pdf site" report a.lif --pdf ""
expect "" report a.lif --record ""
expect "" ports ""
expect "out.csv site" import ""
expect "fall ride" import out.csv --mode ""
expect "auto no yes" import out.csv --gravity-included ""

# Every command of --help is offered, and each option its usage line names.
help=$("$cli" --help)
while read -r _ command rest; do
  [ -n "$command" ] || continue
  grep -qw -- "$command" <<<"$(candidates "${command:0:1}")" || fail "command '$command' is not completed"
  for option in $(grep -oE -- '--[a-z][a-z-]*' <<<"$rest" | sort -u); do
    grep -qw -- "$option" <<<"$(candidates "$command" --)" || fail "option $option of '$command' is not completed"
  done
done < <(grep '^  tarvo-cli ' <<<"$help")
echo "completion: commands, options and files complete as expected"
