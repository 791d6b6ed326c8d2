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

# Xvfb on a fixed display of its own, started once and shared by parallel tests.
vaz_xvfb() {
  local n=${VAZ_XVFB_DISPLAY:-95}
  export DISPLAY=":$n"
  [ -S "/tmp/.X11-unix/X$n" ] && return
  (
    flock 8
    if [ ! -S "/tmp/.X11-unix/X$n" ]; then
      setsid Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 < /dev/null &
      for _ in $(seq 1 100); do [ -S "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
    fi
  ) 8>"/tmp/.vaz-xvfb-$n.lock"
}

# Create the prefix once (serialised), with a fixed Windows version.
vaz_prefix() {
  vaz_alsa_conf
  [ -f "$WINEPREFIX/.vaz-ready" ] && return
  mkdir -p "$VAZ_BUILD"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.vaz-ready" ]; then
      "$WINE" wineboot -i >/dev/null 2>&1 || true
      "$WINE" reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win10 /f >/dev/null 2>&1
      "$WINESERVER" -w
      touch "$WINEPREFIX/.vaz-ready"
    fi
  ) 9>"$VAZ_BUILD/.wineprefix.lock"
}
