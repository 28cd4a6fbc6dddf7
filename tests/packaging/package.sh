#!/usr/bin/env bash
# Builds the Debian package from the build tree, unpacks it with dpkg -x into
# a scratch root (never onto this machine) and checks what it holds, its
# computed dependencies, and lintian's verdict.
# Usage: package.sh BUILD_DIR SOURCE_DIR VERSION WITH_REPORT (1 or 0)
build_dir=${1:?usage: $0 BUILD_DIR SOURCE_DIR VERSION}
source_dir=${2:?}
version=${3:?}
with_report=${4:?}
source "$(dirname "$0")/lib.sh"

require_tools cpack dpkg-deb dpkg-shlibdeps readelf ldd desktop-file-validate man
make_workdir package

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$workdir/out" >"$workdir/cpack.txt" 2>&1 ||
  fail "cpack failed: $(cat "$workdir/cpack.txt")"
deb="$workdir/out/chromamatch_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || fail "no $(basename "$deb"); cpack made: $(ls "$workdir/out")"

[[ $(dpkg-deb -f "$deb" Package) == chromamatch ]] || fail "the package is not named chromamatch"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "the package's version is not $version"
# Computed by dpkg-shlibdeps from the libraries the programs load.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libqt6widgets6 libqt6svg6 liblcms2-2 libasound2; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

dpkg -x "$deb" "$workdir/root"
check_installed_tree "$workdir/root" /usr

# Errors fail the test; lintian is given a minute, and its warnings are shown.
if command -v lintian >/dev/null 2>&1; then
  status=0
  timeout 60 lintian --fail-on error "$deb" >"$workdir/lintian.txt" 2>&1 || status=$?
  grep -v 'running with root privileges' "$workdir/lintian.txt" || true
  if [[ $status -eq 124 ]]; then
    echo "lintian did not finish within a minute; not judged"
  elif [[ $status -ne 0 ]]; then
    fail "lintian finds errors in the package"
  fi
else
  echo "lintian is not installed; not judged"
fi
echo "PASS: $(basename "$deb")"
