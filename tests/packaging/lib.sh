# Checks shared by the package and install tests: an installed tree under
# ROOT with the prefix PREFIX (e.g. ROOT=/tmp/x, PREFIX=/usr) must hold
# exactly the expected files, its programs must find the private library in
# that tree and run, and its desktop entry and manual pages must be valid.
# Sourced by the test scripts, which set source_dir, version, with_report
# (1 where chromamatch-report is built) and workdir.

set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/install-deps installs it)"
  done
}

make_workdir() {
  workdir=$(mktemp -d "${TMPDIR:-/tmp}/chromamatch-$1-XXXXXX")
  trap 'chmod -R u+w "$workdir" 2>/dev/null || true; rm -rf "$workdir"' EXIT
}

# The files under ROOT/PREFIX against expected-files.txt, and nothing
# anywhere else under ROOT.
check_file_list() {
  local root=$1 prefix=$2
  local list="$source_dir/tests/packaging/expected-files.txt"
  if [[ $with_report -eq 1 ]]; then
    grep -v -e '^#' -e '^$' -e '^\[report\]$' "$list"
  else
    sed '/^\[report\]$/,$d' "$list" | grep -v -e '^#' -e '^$'
  fi | sed "s|^|.$prefix/|" | sort >"$workdir/expected.txt"
  (cd "$root" && find . -type f -o -type l) | sort >"$workdir/actual.txt"
  diff -u "$workdir/expected.txt" "$workdir/actual.txt" >"$workdir/files.diff" ||
    fail "installed files differ from expected-files.txt (- missing, + unexpected):
$(cat "$workdir/files.diff")"
}

# Each program carries a RUNPATH relative to its own place, no RPATH and no
# path of the build tree; the loader resolves libvsgv8.so inside ROOT and
# every other library somewhere.
check_libraries() {
  local root=$1 prefix=$2 program dynamic resolved
  for program in "$root$prefix"/bin/*; do
    dynamic=$(readelf -d "$program")
    if grep -q '(RPATH)' <<<"$dynamic"; then
      fail "$program has an RPATH, which LD_LIBRARY_PATH cannot override"
    fi
    if grep -q 'libvsgv8.so' <<<"$dynamic"; then
      grep -q 'RUNPATH.*\[\$ORIGIN/../lib/chromamatch\]' <<<"$dynamic" ||
        fail "$program needs libvsgv8.so but has no RUNPATH \$ORIGIN/../lib/chromamatch: $(grep PATH <<<"$dynamic")"
      resolved=$(env -u LD_LIBRARY_PATH ldd "$program" | awk '$1 == "libvsgv8.so" { print $3 }')
      [[ -n "$resolved" && $(realpath "$resolved") == $(realpath "$root$prefix/lib/chromamatch/libvsgv8.so") ]] ||
        fail "$program loads libvsgv8.so from \"$resolved\", not from the installed tree"
    fi
    if env -u LD_LIBRARY_PATH ldd "$program" | grep -q 'not found'; then
      fail "$program misses libraries: $(ldd "$program" | grep 'not found')"
    fi
  done
  [[ -n $(find "$root$prefix/bin" -type f) ]] || fail "no programs in $root$prefix/bin"
}

# Under its first line, a --version answer names the MIT licence and has the
# copyright line of LICENSE.
check_licence_lines() {
  local who=$1 output=$2 copyright
  copyright=$(grep -m 1 '^Copyright' "$source_dir/LICENSE")
  [[ "$(sed -n 2p <<<"$output")" == "$copyright" ]] ||
    fail "$who: the second line is \"$(sed -n 2p <<<"$output")\", not LICENSE's \"$copyright\""
  grep -q '^License: MIT' <<<"$output" || fail "$who does not name the MIT licence: $output"
}

# The installed programs answer --version without a display, and the plot
# draws the example report.
check_programs_run() {
  local root=$1 prefix=$2 program output
  for program in "$root$prefix"/bin/*; do
    output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u LD_LIBRARY_PATH "$program" --version 2>&1) ||
      fail "$(basename "$program") --version failed: $output"
    [[ "$(head -n 1 <<<"$output")" == "$(basename "$program") $version" ]] ||
      fail "$(basename "$program") --version begins \"$(head -n 1 <<<"$output")\", not \"$(basename "$program") $version\""
    check_licence_lines "$(basename "$program") --version" "$output"
  done
  env -u DISPLAY -u LD_LIBRARY_PATH "$root$prefix/bin/chromamatch-plot" \
    "$source_dir/docs/example-report.txt" "$workdir/example.png" >"$workdir/plot.txt" 2>&1 ||
    fail "the installed chromamatch-plot cannot draw the example report: $(cat "$workdir/plot.txt")"
  [[ $(head -c 8 "$workdir/example.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
    fail "the installed chromamatch-plot wrote no PNG"
}

# desktop-file-validate accepts the entry without errors or warnings (hints
# are advice), its program is installed and its icon too.
check_desktop_entry() {
  local root=$1 prefix=$2 entry="$1$2/share/applications/chromamatch.desktop" program icon
  desktop-file-validate "$entry" >"$workdir/desktop.txt" 2>&1 ||
    fail "desktop-file-validate refuses the entry: $(cat "$workdir/desktop.txt")"
  if grep -E -q 'error:|warning:' "$workdir/desktop.txt"; then
    fail "desktop-file-validate: $(cat "$workdir/desktop.txt")"
  fi
  grep -qx 'Terminal=false' "$entry" || fail "the entry does not say Terminal=false"
  # One main category, so that a menu lists the program once.
  grep -qx 'Categories=Science;' "$entry" || fail "the entry's category is not Science alone"
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  [[ -x "$root$prefix/bin/$program" ]] || fail "the entry starts \"$program\", which is not installed"
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [[ -f "$root$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ]] || fail "the entry's icon \"$icon\" is not installed"
}

# man renders each page without a warning, and chromamatch(1) covers the
# settings (every CHROMAMATCH_ variable the sources read), the keys, the files
# and the exit statuses (the defect's as the console defines it).
check_manual_pages() {
  local root=$1 prefix=$2 page variable
  for page in "$root$prefix"/share/man/man1/*.1.gz; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$workdir/page.txt" 2>"$workdir/man-warnings.txt" ||
      fail "man cannot render $page: $(cat "$workdir/man-warnings.txt")"
    [[ ! -s "$workdir/man-warnings.txt" ]] || fail "man warns on $(basename "$page"): $(cat "$workdir/man-warnings.txt")"
    grep -q "EXIT STATUS" "$workdir/page.txt" || fail "$(basename "$page") has no EXIT STATUS"
    grep -q -- "--version" "$workdir/page.txt" || fail "$(basename "$page") does not mention --version"
  done
  LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$root$prefix/share/man/man1/chromamatch.1.gz" >"$workdir/page.txt" 2>/dev/null
  for section in ENVIRONMENT FILES KEYS "EXIT STATUS"; do
    grep -q "^$section" "$workdir/page.txt" || fail "chromamatch(1) has no $section section"
  done
  for variable in $(grep -rhoE '"CHROMAMATCH_[A-Z0-9_]+"' "$source_dir/src" "$source_dir/vsgv8/src" | tr -d '"' | sort -u); do
    grep -q "$variable" "$workdir/page.txt" || fail "chromamatch(1) does not describe $variable"
  done
  # The statuses the console ends with, the defect's read from its source.
  defect=$(grep -rhoE 'DefectExitStatus = [0-9]+' "$source_dir/src" | grep -oE '[0-9]+$') ||
    fail "no DefectExitStatus in the sources"
  for status in 0 1 2 "$defect"; do
    sed -n '/^EXIT STATUS/,/^[A-Z]/p' "$workdir/page.txt" | grep -q -E "^ +$status\b" ||
      fail "chromamatch(1) does not list the exit status $status"
  done
  grep -q '^License: Expat' "$root$prefix/share/doc/chromamatch/copyright" ||
    fail "the copyright file does not give the MIT (Expat) licence"
  for text in asvdata.txt data.txt Alt+F4 Backspace "Keypad +"; do
    grep -q -F "$text" "$workdir/page.txt" || fail "chromamatch(1) does not mention $text"
  done
}

check_installed_tree() {
  check_file_list "$@"
  check_libraries "$@"
  check_programs_run "$@"
  check_desktop_entry "$@"
  check_manual_pages "$@"
}
