# Wine as the Windows tests use it. Sourced, not run.
#   WINEPREFIX  the project's prefix, made once and kept between runs in a folder of this user's
#               own under /tmp (Wine refuses a prefix that belongs to someone else)
# No Mono or Gecko installers, no debug chatter.

export WINEPREFIX=${WINEPREFIX:-${TMPDIR:-/tmp}/quillaro-wine-$(id -u)}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINELOADER=/usr/lib/wine/wine64
wine64=/usr/lib/wine/wine64

# Wine draws the windows' frames itself, so a window's X size is its outer size, as the design
# gives it; the design's fonts map onto the Debian fonts that stand in for them.
wine_look() {
  cat <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Decorated"="N"

[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]
"Arial"="Liberation Sans"
"Courier New"="Liberation Mono"
"Verdana"="DejaVu Sans"
"OCR A Extended"="OCRA"
"Microsoft Sans Serif"="Liberation Sans"
"Franklin Gothic Medium"="Liberation Sans Narrow"
"Harvest"="Liberation Serif"
REG
}

# Ends the prefix's Wine server, then the scratch folder of x-display.sh: the exit trap of a test
# that runs a prefix of its own in that folder.
end_wine() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  /usr/lib/wine/wineserver -w 2>/dev/null || true
  cleanup
}

# Makes the prefix on first use and gives it the look above whenever that changed; a second
# caller waits for the first.
prepare_wine_prefix() {
  mkdir -p "$WINEPREFIX"
  if [ "$(stat -c %u "$WINEPREFIX")" != "$(id -u)" ]; then
    echo "wine-env.sh: $WINEPREFIX belongs to another user; set WINEPREFIX" >&2
    return 1
  fi
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "Making the Wine prefix $WINEPREFIX (once)" >&2
      "$wine64" wineboot --init >/dev/null 2>&1
      # Debian's Wine does not find its own fonts (the frame's symbols, MS Sans Serif) by itself.
      ln -sf /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
    if ! wine_look | cmp -s - "$WINEPREFIX/drive_c/quillaro-look.reg"; then
      wine_look >"$WINEPREFIX/drive_c/quillaro-look.reg.new"
      "$wine64" regedit /S 'C:\quillaro-look.reg.new' >/dev/null 2>&1
      # Settings take effect in the next Wine session.
      /usr/lib/wine/wineserver -w
      mv "$WINEPREFIX/drive_c/quillaro-look.reg.new" "$WINEPREFIX/drive_c/quillaro-look.reg"
    fi
  ) 9>"$WINEPREFIX.lock"
}
