# Sourced by the Wine wrappers: a project-local prefix and a quiet, headless Wine.
# Needs $VAZ_BUILD (the build folder).
WINE=${VAZ_WINE:-/usr/lib/wine/wine64}
WINESERVER=${VAZ_WINESERVER:-/usr/lib/wine/wineserver}
export WINEPREFIX="$VAZ_BUILD/wineprefix"
export WINEARCH=win64
export WINEDEBUG=${VAZ_WINEDEBUG:--all}
# No Mono or Gecko install prompts. Nor the menu entries and file types that
# each start of a prefix's server would write for the Unix desktop.
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
# A machine without a sound card still gets working DirectSound and waveOut renderers.
export ALSA_CONFIG_PATH="$VAZ_BUILD/wine-alsa.conf"

vaz_alsa_conf() {
  [ -f "$ALSA_CONFIG_PATH" ] && return
  mkdir -p "$VAZ_BUILD"
  {
    [ -f /usr/share/alsa/alsa.conf ] && echo '</usr/share/alsa/alsa.conf>'
    echo 'pcm.!default { type null }'
    echo 'ctl.!default { type hw card 0 }'
  } > "$ALSA_CONFIG_PATH.$$"
  mv -f "$ALSA_CONFIG_PATH.$$" "$ALSA_CONFIG_PATH" # parallel tests may race here: last one wins
}

# The pid of the live Xvfb of a build folder (nothing when none runs).
vaz_xvfb_pid() {
  local state="$1/xvfb.state" n pid
  [ -f "$state" ] || return 0
  read -r n pid < "$state" || return 0
  if [ -n "${pid:-}" ] && kill -0 "$pid" 2>/dev/null && [ -S "/tmp/.X11-unix/X$n" ]; then echo "$pid"; fi
}

# Ends the Xvfb of a build folder, if one runs.
vaz_xvfb_stop() {
  local pid; pid=$(vaz_xvfb_pid "$1")
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  rm -f "$1/xvfb.state"
}

# One Xvfb per build folder, shared by parallel tests. A socket or lock left by a
# server that was killed must not count, so the server's pid is kept and checked;
# -displayfd lets the server pick a free display number itself.
vaz_xvfb() {
  local state="$VAZ_BUILD/xvfb.state" n pid
  mkdir -p "$VAZ_BUILD"
  (
    flock 8
    [ -n "$(vaz_xvfb_pid "$VAZ_BUILD")" ] && exit 0
    local fifo="$VAZ_BUILD/xvfb.fd.$$"
    rm -f "$fifo"; mkfifo "$fifo"
    setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 8>&- >/dev/null 2>&1 < /dev/null &
    pid=$!
    n=$(timeout 30 head -n1 "$fifo" || true)
    rm -f "$fifo"
    # The number is written once the server accepts connections.
    if [ -z "$n" ]; then echo "wine-env: Xvfb did not start" >&2; exit 1; fi
    echo "$n $pid" > "$state"
  ) 8>"$VAZ_BUILD/.xvfb.lock" || return 1
  read -r n pid < "$state"
  export DISPLAY=":$n"
  # Xvfb holds no X resources, and without any Xlib reads the resource files
  # again at each lookup: Wine's X11 driver looks one up at each font it
  # selects. An empty resource file is read once.
  : >>"$VAZ_BUILD/x-resources"
  export XENVIRONMENT="$VAZ_BUILD/x-resources"
}

# The set-up of a prefix and the Wine install it was made with; a prefix of
# another is made again (Wine would otherwise update it in place, through the
# links below). The first number grows with each change to vaz_prefix_setup.
vaz_wine_stamp() {
  echo "9 $(stat -Lc '%Y %s' "$WINE" 2>/dev/null)"
}

# The build folder a place belongs to: a place is a folder of the build folder
# (a test program's own display and prefix); the build folder is its own.
vaz_root() {
  local parent; parent=$(dirname "$VAZ_BUILD")
  if [ -f "$parent/CMakeCache.txt" ] && [ ! -f "$VAZ_BUILD/CMakeCache.txt" ]; then echo "$parent"; else echo "$VAZ_BUILD"; fi
}

# The Windows set-up of the prefix $WINEPREFIX, on a fresh one.
# usage: vaz_prefix_setup [display]
vaz_prefix_setup() {
  "$WINE" wineboot -i >/dev/null 2>&1 || true
  "$WINE" reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win10 /f >/dev/null 2>&1
  # Wine's dialog font has no Hangul, so the language texts showed as boxes.
  # The dialog font names point at a Korean font instead (a font link to
  # Tahoma would be simpler, but Wine's GDI+ crashes measuring linked text).
  local face
  for face in 'MS Shell Dlg' 'MS Shell Dlg 2'; do
    "$WINE" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' /v "$face" \
      /t REG_SZ /d NanumGothic /f >/dev/null 2>&1
  done
  # Our Xvfb runs no window manager, and Wine waits two seconds for one to
  # confirm each managed window's hiding; unmanaged windows need no answer.
  [ "${1:-}" = display ] ||
    "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
  # The HID bus's SDL part polls for game controllers all the time (about a
  # tenth of a core per prefix); nothing here uses one.
  "$WINE" reg add 'HKLM\System\CurrentControlSet\Services\winebus' /v 'Enable SDL' /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1
  # Wine's Direct3D hands each device's work to a thread of its own, which
  # spins a long while on its empty queue before it sleeps: the overlay's test
  # game kept most of a core busy (6.5 s of 10; 0.6 s with the work on the
  # caller's thread); player_video_tests took 24 s of CPU (user+sys) on 2
  # cores with it, 20 s without; the app, program and UI tests up to 40% less.
  # Without that thread each calling thread draws in a GL context of its own,
  # in no order with the others; our presenters wait for their work where
  # another thread takes over (FinishDeviceWork).
  "$WINE" reg add 'HKCU\Software\Wine\Direct3D' /v csmt /t REG_DWORD /d 0 /f >/dev/null 2>&1
  "$WINESERVER" -w
}

# A copy of a prefix no program runs in. The libraries, programs and code
# pages, nearly all of its size, are hard links: Wine only reads them (it
# rewrites them in place when it updates a prefix, hence the stamp above).
# Everything else (the registry, ini files) is a copy of its own.
# usage: vaz_prefix_copy FROM TO
vaz_prefix_copy() {
  local tmp="$2.new.$$"
  rm -rf "$2".new.*  # a copy an interrupted run left
  cp -al "$1" "$tmp" || return 1
  # The link goes before the copy is written, so the original stays as it is.
  (cd "$1" && find . -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.sys' -o -iname '*.drv' \
      -o -iname '*.ocx' -o -iname '*.cpl' -o -iname '*.acm' -o -iname '*.tlb' -o -iname '*.nls' \
      -o -iname '*.ax' -o -iname '*.com' -o -iname '*.ds' \) \
      -exec cp -p --remove-destination --parents -t "$tmp" {} +) || { rm -rf "$tmp"; return 1; }
  rm -rf "$2"
  mv "$tmp" "$2"
}

# The set-up prefix every test prefix of a build folder copies: one Wine
# start-up for the whole build folder, however many places its tests use.
vaz_prefix_template() {
  local root; root=$(vaz_root)
  local template="$root/wineprefix-template" stamp; stamp=$(vaz_wine_stamp)
  [ "$(cat "$template/.vaz-ready" 2>/dev/null)" = "$stamp" ] && return
  (
    flock 9
    [ "$(cat "$template/.vaz-ready" 2>/dev/null)" = "$stamp" ] && exit 0
    rm -rf "$template"
    export WINEPREFIX="$template"
    vaz_prefix_setup
    echo "$stamp" > "$template/.vaz-ready"
  ) 9>"$root/.wineprefix-template.lock"
}

# Make the prefix once (serialised): a copy of the build folder's template. A
# program shown on the user's own display gets a prefix of its own
# ("wineprefix-display", set up by itself): the headless one hands no window
# to a window manager (see above).
# usage: vaz_prefix [display]
vaz_prefix() {
  vaz_alsa_conf
  [ "${1:-}" = display ] && export WINEPREFIX="$VAZ_BUILD/wineprefix-display"
  local ready="$WINEPREFIX/.vaz-ready" stamp; stamp=$(vaz_wine_stamp)
  [ "$(cat "$ready" 2>/dev/null)" = "$stamp" ] && return
  mkdir -p "$VAZ_BUILD"
  [ "${1:-}" = display ] || vaz_prefix_template || return 1
  (
    flock 9
    [ "$(cat "$ready" 2>/dev/null)" = "$stamp" ] && exit 0
    if [ "${1:-}" = display ]; then
      vaz_prefix_setup display
    else
      # A test prefix of an older set-up goes, with its server and programs.
      [ -d "$WINEPREFIX" ] && { "$WINESERVER" -k >/dev/null 2>&1 || true; }
      vaz_prefix_copy "$(vaz_root)/wineprefix-template" "$WINEPREFIX" || exit 1
    fi
    echo "$stamp" > "$ready"
  ) 9>"$VAZ_BUILD/.wineprefix.lock"
}
