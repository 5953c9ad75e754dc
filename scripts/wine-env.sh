# Sourced: the environment the Windows programs run in under Wine, with a
# prefix of their own inside the Windows build tree.
: "${HWSDUP_ROOT:?}"
export WINEPREFIX="$HWSDUP_ROOT/build/windows/wineprefix"
export WINEDEBUG=-all
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
WINE=/usr/lib/wine/wine64

wine_prefix_up() {
  mkdir -p "$WINEPREFIX"
  "$WINE" wineboot -i >/dev/null 2>&1 || true
}

wine_prefix_down() {
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
}
