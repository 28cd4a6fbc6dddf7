#!/usr/bin/env bash
# Runs a command on a private virtual screen (scripts/xvfb.sh), so that tests
# running side by side never share one. Exits with the command's status, or
# 77 (skipped) without Xvfb.
# Usage: under_xvfb.sh COMMAND [ARGS...]
set -uo pipefail
command -v Xvfb >/dev/null 2>&1 || { echo "SKIP: Xvfb is not installed"; exit 77; }
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

workdir=$(mktemp -d "${TMPDIR:-/tmp}/under-xvfb-XXXXXX")
cleanup() {
  xvfb_stop
  rm -rf "$workdir"
}
trap cleanup EXIT

xvfb_start "$workdir" || exit 1
"$@"
