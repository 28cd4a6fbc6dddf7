#!/usr/bin/env bash
# Installs the build tree the way make install does, under DESTDIR with the
# default prefix, and checks the same layout as the package's; the header
# comes only with the Development component.
# Usage: install.sh BUILD_DIR SOURCE_DIR VERSION WITH_REPORT (1 or 0)
build_dir=${1:?usage: $0 BUILD_DIR SOURCE_DIR VERSION}
source_dir=${2:?}
version=${3:?}
with_report=${4:?}
source "$(dirname "$0")/lib.sh"

require_tools cmake readelf ldd desktop-file-validate man
make_workdir install

DESTDIR="$workdir/root" cmake --install "$build_dir" --prefix /usr/local >"$workdir/install.txt" 2>&1 ||
  fail "cmake --install failed: $(cat "$workdir/install.txt")"
check_installed_tree "$workdir/root" /usr/local

DESTDIR="$workdir/development" cmake --install "$build_dir" --prefix /usr/local --component Development >/dev/null
files=$(cd "$workdir/development" && find . -type f)
[[ "$files" == ./usr/local/include/chromamatch/vsgv8.h ]] || fail "the Development component installs \"$files\", not the header alone"
echo "PASS"
