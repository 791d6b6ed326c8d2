#!/usr/bin/env bash
# Ends what the Wine wrappers started for a build folder: the Wine servers of
# its prefixes (which take their programs with them) and the virtual displays,
# its own and those of the test programs that run in a place of their own
# (a folder of the build folder with a prefix or display).
# usage: wine-stop.sh BUILD_DIR [--only-own]
#   --only-own: just the build folder's own display and prefixes
set -uo pipefail
[ -d "${1:-}" ] || exit 0
VAZ_BUILD=$(cd "$1" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/wine-env.sh"

places=("$VAZ_BUILD")
if [ "${2:-}" != --only-own ]; then
  for d in "$VAZ_BUILD"/*/; do
    d=${d%/}
    if [ -f "$d/xvfb.state" ] || [ -d "$d/wineprefix" ]; then places+=("$d"); fi
  done
fi
for place in "${places[@]}"; do
  # A program of the place still runs (wine-run.sh holds the lock): leave it.
  exec 8>>"$place/.wine-users.lock"
  if ! flock -n -x 8; then exec 8>&-; continue; fi
  for prefix in "$place"/wineprefix "$place"/wineprefix-display "$place"/wineprefix-template; do
    [ -d "$prefix" ] || continue
    WINEPREFIX="$prefix" "$WINESERVER" -k >/dev/null 2>&1 || true
  done
  vaz_xvfb_stop "$place"
  exec 8>&-
done
exit 0
