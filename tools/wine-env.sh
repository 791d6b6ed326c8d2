# Sourced by the Wine wrappers: a project-local prefix and a quiet, headless Wine.
# Needs $VAZ_BUILD (the build folder).
WINE=${VAZ_WINE:-/usr/lib/wine/wine64}
WINESERVER=${VAZ_WINESERVER:-/usr/lib/wine/wineserver}
export WINEPREFIX="$VAZ_BUILD/wineprefix"
export WINEARCH=win64
export WINEDEBUG=${VAZ_WINEDEBUG:--all}
# No Mono or Gecko install prompts.
export WINEDLLOVERRIDES="mscoree=;mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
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
}

# Create the prefix once (serialised), with a fixed Windows version. A program
# shown on the user's own display gets a prefix of its own ("wineprefix-display"):
# the headless one hands no window to a window manager (see below).
# usage: vaz_prefix [display]
vaz_prefix() {
  vaz_alsa_conf
  [ "${1:-}" = display ] && export WINEPREFIX="$VAZ_BUILD/wineprefix-display"
  local ready="$WINEPREFIX/.vaz-ready-4"
  [ -f "$ready" ] && return
  mkdir -p "$VAZ_BUILD"
  (
    flock 9
    if [ ! -f "$ready" ]; then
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
      "$WINESERVER" -w
      touch "$ready"
    fi
  ) 9>"$VAZ_BUILD/.wineprefix.lock"
}
