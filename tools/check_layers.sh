#!/bin/sh
# Checks that includes run one way: each folder includes only itself and the
# folders below it. Prints every include that does not, and fails with it.
#
#   tools/check_layers.sh [SOURCE_ROOT]
#
# The layers, lowest first. A folder may include the folders listed before
# it on its line and itself; the main program, CATSETUP and the rentora tool
# never include each other.
set -u
root=${1:-.}

allowed() {
  case $1 in
    common) echo "common" ;;
    domain) echo "common domain" ;;
    rentormn/state) echo "common domain rentormn/state" ;;
    rentormn/report_common) echo "common domain rentormn/state rentormn/report_common" ;;
    rentormn/features) echo "common domain rentormn/state rentormn/report_common rentormn/features" ;;
    rentormn/reports)
      echo "common domain rentormn/state rentormn/report_common rentormn/features rentormn/reports" ;;
    rentormn/ledger)
      echo "common domain rentormn/state rentormn/report_common rentormn/features rentormn/reports" \
        "rentormn/ledger" ;;
    rentormn/setup | rentormn/miscellaneous | rentormn/inactive)
      echo "common domain rentormn/state rentormn/report_common rentormn/features rentormn/reports" \
        "rentormn/ledger $1" ;;
    rentormn/frame) echo "common domain rentormn/*" ;;
    catsetup) echo "common domain catsetup" ;;
    rentora) echo "common domain rentora" ;;
    *) echo "?" ;;
  esac
}

# The folder a header path of the project belongs to ("rentormn/ledger" for
# "rentormn/ledger/ledger_screen.h").
folder_of() {
  case $1 in
    rentormn/*/*) echo "$1" | cut -d/ -f1-2 ;;
    */*) echo "$1" | cut -d/ -f1 ;;
    *) echo "" ;;
  esac
}

report=$(
  for path in "$root"/common "$root"/domain "$root"/rentormn/* "$root"/catsetup "$root"/rentora; do
    [ -d "$path" ] || continue
    dir=${path#"$root"/}
    layers=$(allowed "$dir")
    if [ "$layers" = "?" ]; then
      echo "$dir: a folder without a layer; add it to tools/check_layers.sh"
      continue
    fi
    for file in "$root/$dir"/*.h "$root/$dir"/*.cpp; do
      [ -f "$file" ] || continue
      grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" | while IFS= read -r line; do
        target=$(echo "$line" | sed 's/.*include[[:space:]]*"\([^"]*\)".*/\1/')
        to=$(folder_of "$target")
        [ -n "$to" ] || continue
        ok=no
        for layer in $layers; do
          # shellcheck disable=SC2254
          case $to in $layer) ok=yes ;; esac
        done
        [ $ok = yes ] || echo "${file#"$root"/}:${line%%:*}: includes $target, which $dir may not include"
      done
    done
  done
)
[ -z "$report" ] && exit 0
echo "$report"
exit 1
