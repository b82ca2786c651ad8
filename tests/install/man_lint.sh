#!/bin/sh
# The manual pages of BUILD/man lint clean with mandoc and render without a
# warning through groff, as man(1) renders them. Skipped (77) when neither
# is installed; the Makefile's set-up installs both for `make test`.
#   man_lint.sh BUILD
set -u
pages=$(ls "$1"/man/*.1)
checked=0
status=0
for page in $pages; do
  if command -v mandoc >/dev/null 2>&1; then
    checked=1
    out=$(mandoc -T lint -W style "$page" 2>&1)
    [ -z "$out" ] || { echo "$out"; status=1; }
  fi
  if command -v groff >/dev/null 2>&1; then
    checked=1
    out=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -wall -z "$page" 2>&1)
    [ -z "$out" ] || { echo "$page: $out"; status=1; }
  fi
done
[ "$checked" = 1 ] || { echo "neither mandoc nor groff is installed"; exit 77; }
exit $status
