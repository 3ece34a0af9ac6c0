#!/usr/bin/env bash
# Builds the Debian package qmx4600-tool_<version>_<arch>.deb into
# <build folder>/package (default build folder: build-package): a release
# build of the programs and their files only, without the tests, compiled
# and linked with Debian's hardening flags (dpkg-buildflags: stack
# protector, _FORTIFY_SOURCE, full RELRO with -z now, PIE); the package's
# programs are stripped. Starts nothing. Prints the path of the package.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# The debugging information is stripped from the package anyway: -g only
# makes the build slower.
strip_debug() { local flags=" $1 "; flags=${flags// -g / }; echo "${flags# }"; }
cxxflags=$(strip_debug "$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)")
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQMX_BUILD_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$build" -j "$(nproc)" >&2
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$(pwd)/package" >&2)
ls "$build"/package/qmx4600-tool_*.deb
