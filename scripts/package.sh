#!/usr/bin/env bash
# Builds the Debian package of the module: a Release build of its own (with Debian's hardening
# flags, from dpkg-buildflags) of the shipped programs and libraries only, then cpack. The .deb
# lands in the current folder, or in the one given with --output.
#
#   scripts/package.sh [--output DIR]
#
# BALANCA_PACKAGE_BUILD_DIR chooses the build folder (default build-package/ in the source tree).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib/common.sh"

output=$PWD
while [ $# -gt 0 ]; do
  case $1 in
    --output) output=$2; shift ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) echo "package: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
mkdir -p "$output"
output=$(cd "$output" && pwd)

"$here/deps.sh"

build=${BALANCA_PACKAGE_BUILD_DIR:-$ROOT/build-package}
if [ ! -f "$build/build.ninja" ]; then
  # dpkg-buildflags: fortified functions, stack protector, relro and bind-now, as Debian builds
  cppflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)
  cxxflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)
  ldflags=$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)
  cmake -S "$ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DCMAKE_INSTALL_PREFIX=/usr \
      -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" \
      -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target balanca sendmail balanca-host balanca-scale
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build/package" >/dev/null
deb=$(ls -t "$build"/package/*.deb | head -n 1)
cp "$deb" "$output/"
echo "package: $output/$(basename "$deb")"
