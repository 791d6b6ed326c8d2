#!/usr/bin/env bash
# Runs one Windows program under the project's Wine prefix and headless display.
# usage: wine-run.sh BUILD_DIR PROGRAM.exe [ARGS...]
set -euo pipefail
VAZ_BUILD=$(cd "$1" && pwd); shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/wine-env.sh"
if [ "${VAZ_USE_DISPLAY:-0}" != 1 ] || [ -z "${DISPLAY:-}" ]; then vaz_xvfb; fi
vaz_prefix
exec "$WINE" "$@"
