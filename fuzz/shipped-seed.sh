# shipped-seed.sh -- sourced by run-short and run-long.
#
# The shipped assets are every target's best seed, but a copy kept in the
# seed corpus goes stale the day an asset changes (a layout that lost a
# binding the game now asks for seeds nothing that plays), so the runs seed
# from the assets themselves.

# shipped_seed TARGET FOLDER: copies the shipped asset TARGET reads into
# FOLDER (made if missing), if it reads one.
shipped_seed() {
  local root asset
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  case "$1" in
    layout) asset=assets/layout.json ;;
    localization) asset=assets/localization.json ;;
    game_settings) asset=assets/resources/game_settings.json ;;
    sound_table) asset=assets/sounds.json ;;
    score) asset=assets/music/mus3.json ;;
    *) return 0 ;;
  esac
  mkdir -p "$2"
  cp "$root/$asset" "$2/shipped.json"
}
