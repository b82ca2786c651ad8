#!/bin/sh
# The Debian package of `make deb`: its contents are the installed files
# under /usr, its dependencies include the C library and the PDF pages'
# font, and the rentora it holds answers --version from a scratch root.
#   deb_test.sh DEB_BUILD
set -eu
build=$1
source=$(cd "$(dirname "$0")/../.." && pwd)
deb=$(ls "$build"/rentora_*.deb)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

echo "== $deb"
dpkg-deb -c "$deb"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\.\/usr\//, "", $6); print $6 }' | sort >"$root/found"
{
  cut -d' ' -f2 "$source/tests/install/installed_files.txt"
  [ ! -e "$source/docs/decisions.md" ] || echo share/doc/rentora/decisions.md
} | sort >"$root/wanted"
diff -u "$root/wanted" "$root/found" || { echo "the package does not hold the installed files" >&2; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libc6 fonts-dejavu-core; do
  case " $depends" in
    *" $needed"*) ;;
    *) echo "the package does not depend on $needed" >&2; exit 1 ;;
  esac
done

dpkg -x "$deb" "$root/unpacked"
version=$("$root/unpacked/usr/bin/rentora" --version)
echo "$version"
expected="rentora (Rentora) $(dpkg-deb -f "$deb" Version)"
[ "$version" = "$expected" ] || { echo "expected \"$expected\"" >&2; exit 1; }
echo "deb-test: passed"
