# Sourced, with a Windows build tree (build/windows when none is given):
#   source scripts/wine-env.sh build/windows-exe
# The environment that tree's programs run in under Wine, with the tree's
# own prefix (see cmake/wine-run.in). $WINE runs a program there;
# wine_prefix_down ends the prefix's Wine server.
: "${HWSDUP_ROOT:?}"
wine_tree="$HWSDUP_ROOT/${1:-build/windows}"
export WINEPREFIX="$wine_tree/wineprefix"
export WINEDEBUG=-all
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
WINE="$wine_tree/wine-run"

wine_prefix_up() {
  "$WINE" wineboot -i >/dev/null 2>&1 || true
}

wine_prefix_down() {
  "$wine_tree/wine-stop"
}
