#!/bin/sh
# `make install DESTDIR=...`: the install rules of BUILD put exactly the
# files of installed_files.txt, with their modes, under the prefix, and
# nothing anywhere else; the uninstall removes them all again.
#   install_test.sh BUILD SOURCE
set -eu
build=$1
source=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

# Installed as the component of every rule, so that the manifest is a file
# of its own (install_manifest_Unspecified.txt) and the one of a real
# `make install` stays as it was for `make uninstall`.
manifest="$build/install_manifest_Unspecified.txt"
DESTDIR="$root/dest" cmake --install "$build" --prefix /opt/rentora --component Unspecified >/dev/null

(cd "$root/dest" && find . ! -type d -printf '%m %P\n' | sort) >"$root/found"
# The list of decisions is installed from the time it is written.
{
  cat "$source/tests/install/installed_files.txt"
  [ ! -e "$source/docs/decisions.md" ] || echo "644 share/doc/rentora/decisions.md"
} | sed 's|^\([0-9]*\) |\1 opt/rentora/|' | sort >"$root/wanted"
if ! diff -u "$root/wanted" "$root/found"; then
  echo "the install does not put exactly the listed files" >&2
  exit 1
fi

DESTDIR="$root/dest" cmake -P "$source/cmake/uninstall.cmake" "$manifest" >/dev/null
left=$(cd "$root/dest" && find . ! -type d -o -path '*/doc/rentora')
if [ -n "$left" ]; then
  echo "the uninstall left: $left" >&2
  exit 1
fi
test ! -e "$manifest"
