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
  # Read whole before searching: grep -q stops early, and with pipefail the
  # cut-off readelf would count as a failure.
  sections=$(readelf -SW "$file")
  header=$(readelf -hW "$file")
  segments=$(readelf -lW "$file")
  dynamic=$(readelf -dW "$file")
  symbols=$(readelf -W --dyn-syms "$file")
  problems=()
  grep -q '\.symtab' <<<"$sections" && problems+=("not stripped")
  grep -q 'Type: *DYN' <<<"$header" || problems+=("not PIE")
  grep -q 'GNU_RELRO' <<<"$segments" || problems+=("no RELRO")
  grep -q 'BIND_NOW' <<<"$dynamic" || problems+=("no -z now")
  grep -q '__stack_chk_fail' <<<"$symbols" || problems+=("no stack protector")
  grep -q '__[a-z]*_chk@' <<<"$symbols" || problems+=("no fortified functions")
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
