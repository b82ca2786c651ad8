#!/bin/bash
# The completion of rentora, run with bash-completion's own functions in a
# small office folder: each line typed so far and what the completion
# offers. Skipped (77) without bash-completion.
#   completion_test.sh SOURCE
set -u
functions=/usr/share/bash-completion/bash_completion
[ -r "$functions" ] || { echo "bash-completion is not installed"; exit 77; }
source "$functions"
source "$1/completion/rentora"

cd "$(mktemp -d)" || exit 1
trap 'rm -rf "$PWD"' EXIT
mkdir -p office/BACKUP
touch office/BACKUP/RENTORA-20261223-103015.tar.gz office/RNNAMEFL.DAT notes.txt tenants.csv

status=0
# expect "WORDS TYPED" "OFFERED"; the last word is the one completed.
expect() {
  read -ra COMP_WORDS <<<"$1"
  [[ $1 == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$1
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _rentora
  local offered
  offered=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  offered=${offered% }
  if [[ $offered != "$2" ]]; then
    echo "\"$1\": offered \"$offered\", expected \"$2\""
    status=1
  fi
}

expect "rentora " "--help --version backup check export help import late-fees restore"
expect "rentora re" "restore"
expect "rentora check " "office"
expect "rentora check office " ""
expect "rentora check -" "--help"
expect "rentora backup office --" "--help --to"
expect "rentora backup office --to " "office"
expect "rentora restore " "office"
expect "rentora restore office/BACKUP/" "office/BACKUP/RENTORA-20261223-103015.tar.gz"
expect "rentora restore office/BACKUP/RENTORA-20261223-103015.tar.gz " "office"
expect "rentora restore --save-to " "office"
expect "rentora export " "ledgers summary tenants"
expect "rentora export ledgers " "office"
expect "rentora export ledgers office --f" "--format --from"
expect "rentora export ledgers office --format " "csv json"
expect "rentora export ledgers office --to " ""
expect "rentora export ledgers office --to 12-31-26 --o" "--output"
expect "rentora export tenants office --output n" "notes.txt"
expect "rentora late-fees office --a" "--after-day --amount"
expect "rentora late-fees office --amount 25 --code 12 --d" "--date --dry-run"
expect "rentora late-fees office --format " "csv"
expect "rentora import " "tenants"
expect "rentora import tenants " "office tenants.csv"
expect "rentora import tenants tenants.csv " "office"
expect "rentora import tenants tenants.csv office --" "--dry-run --help --update"
expect "rentora help " "backup check export import late-fees restore"
exit $status
