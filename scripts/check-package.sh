#!/usr/bin/env bash
# Builds the Debian package (scripts/build-package.sh; default build folder
# build-package), shows what it holds and what it depends on, checks it with
# lintian (any error or warning fails), checks that its programs are
# stripped and hardened, installs it with dpkg and runs the installed
# programs' checks. For CI on a Debian 12 machine after
# scripts/install-deps.sh; needs root or sudo for the installation.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/as-root.sh
build=${1:-build-package}

deb=$(scripts/build-package.sh "$build")
echo "== $deb"
dpkg-deb --field "$deb" Package Version Depends Recommends
dpkg-deb --field "$deb" Description
dpkg-deb --contents "$deb"

# Debian's own checks of a package: no error and no warning may be left.
lintian --fail-on error,warning --display-level ">=warning" "$deb"
echo "lintian: no error and no warning."

# Each program stripped, and hardened: PIE, full RELRO (-z relro -z now),
# the stack protector and the fortified string functions.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
for program in qmx4600-tool qmx4600-sim qmx4600-cli; do
  file=$unpacked/usr/bin/$program
  problems=()
  readelf -S "$file" | grep -q '\.symtab' && problems+=("not stripped")
  readelf -h "$file" | grep -q 'Type: *DYN' || problems+=("not PIE")
  readelf -l "$file" | grep -q 'GNU_RELRO' || problems+=("no RELRO")
  readelf -d "$file" | grep -q 'BIND_NOW\|FLAGS.*NOW' || problems+=("no -z now")
  readelf --dyn-syms "$file" | grep -q '__stack_chk_fail' || problems+=("no stack protector")
  readelf --dyn-syms "$file" | grep -q '__[a-z]*_chk@' || problems+=("no fortified functions")
  if [ ${#problems[@]} -gt 0 ]; then
    echo "$program: ${problems[*]}" >&2
    exit 1
  fi
  echo "$program: stripped, PIE, full RELRO, stack protector, fortified functions"
done

as_root dpkg -i "$deb"
/usr/bin/qmx4600-cli --help
/usr/bin/qmx4600-cli --version
desktop-file-validate /usr/share/applications/io.qmx4600.ConfigTool.desktop
appstreamcli validate --no-net /usr/share/metainfo/io.qmx4600.ConfigTool.metainfo.xml
for page in qmx4600-tool qmx4600-sim qmx4600-cli qmx4600-launcher; do
  man -l "/usr/share/man/man1/$page.1.gz" >/dev/null
done
echo "The package installs and its command-line program runs."
