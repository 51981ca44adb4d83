#!/usr/bin/env bash
# check_package.sh BUILD_DIR SOURCE_DIR -- builds the Debian package of
# BUILD_DIR, unpacks it into a scratch root (dpkg -x, no root needed) and
# checks what a desktop and a player get from it: the installed game plays a
# level start from its own assets, the launcher and the metainfo validate,
# the icons, the man page and the completions are where they are looked for,
# and Debian's own check, lintian, finds no error and no warning.
# Exits 77 (skipped) when Debian's packaging or validating tools are missing.
set -euo pipefail
build=$1
src=$2
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack could not build the package"; }
deb=$(ls "$scratch"/out/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
# Root or not, the same findings (it only warns that it runs as root).
lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log"; fail "lintian found errors or warnings in the package"; }

root=$scratch/root
dpkg -x "$deb" "$root"
usr=$root/usr
game=$usr/games/wobblix
[ -x "$game" ] || fail "no executable at usr/games/wobblix"
wants=(libsdl2-2.0-0 libpng16-16 fonts-dejavu-core fonts-noto-cjk fonts-noto-color-emoji)
# The image, sound and text libraries are built into the game when ./dev
# made them with only what it uses (the text one then on Debian's FreeType);
# a build on Debian's shared ones depends on those.
needed=$(readelf -d "$game" | grep NEEDED || true)
for lib in image mixer ttf; do
  if [[ $needed == *libSDL2_$lib* ]]; then
    wants+=("libsdl2-$lib-2.0-0")
  elif [ $lib = ttf ]; then
    wants+=(libfreetype6)
  fi
done
for want in "${wants[@]}"; do
  [[ ",$depends," == *"$want"* ]] || fail "the package does not depend on $want: $depends"
done

# The recipes of the made-up sounds and the tunes' scores come along.
for f in sounds.json music/mus0.json music/mus1.json music/mus2.json music/mus3.json music/mus4.json; do
  [ -s "$usr/share/wobblix/$f" ] || fail "the package lacks share/wobblix/$f"
done

# The installed game names its own assets folder as the default and plays
# from it.
"$game" --help | grep -qF -- "$usr/share/wobblix" || fail "--help does not name the installed assets"
out=$(printf 'press BtnPlay\npress BtnStartLvl1\nframe 1\nlook\n' | "$game" console)
[[ "$out" == *"(cell 000-1)"* ]] || fail "the installed console did not start level 1: $out"
# A broken installed layout is what the game reports: it reads no other copy.
echo '{' >"$usr/share/wobblix/layout.json"
if err=$(echo look | "$game" console 2>&1); then fail "a broken installed layout was not noticed"; fi
[[ "$err" == *"$usr/share/wobblix/layout.json"* ]] || fail "the layout error names another file: $err"

id=com.quorvane.Wobblix
desktop=$usr/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "the launcher does not validate"
grep -qx 'Categories=Game;AdventureGame;' "$desktop" || fail "the launcher's categories"
grep -q '^Name\[ru\]=' "$desktop" && grep -q '^Comment\[fr\]=' "$desktop" || fail "the launcher is not localized"
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n1)
[ -x "$usr/games/${exec_line%% *}" ] || fail "the launcher's Exec ($exec_line) is not the installed game"

metainfo=$usr/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.log" 2>&1 ||
  { cat "$scratch/appstream.log"; fail "the metainfo does not validate"; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo launchable"
version=$("$game" --version | head -n1 | awk '{print $2}')
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
for shot in $(sed -n 's|.*<image[^>]*>[^<]*/\([^/<]*\.png\)</image>.*|\1|p' "$metainfo"); do
  [ -f "$src/dist/screenshots/$shot" ] || fail "the screenshot $shot is not in dist/screenshots"
done

icons=$usr/share/icons/hicolor
[ -f "$icons/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 48 64 128 256 512; do
  png=$icons/${size}x$size/apps/$id.png
  [ -f "$png" ] || fail "no $size px icon"
  # Width and height: the big-endian words at bytes 16 and 20 of a PNG.
  dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x$size" ] || fail "the $size px icon is $dims"
done

man=$usr/share/man/man6/wobblix.6.gz
[ -f "$man" ] || fail "no man page"
zcat "$man" | grep -q '^\.TH WOBBLIX 6' || fail "the man page has no title"
doc=$usr/share/doc/wobblix
zcat "$doc/changelog.gz" | head -n1 | grep -q "^wobblix ($(dpkg-deb -f "$deb" Version))" ||
  fail "the changelog's first entry is not the package's version"
# Every shared library the game links is named in the copyright file.
for pkg in $(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/ *\([^ ]*\).*/\1/'); do
  grep -qF "$pkg" "$doc/copyright" || fail "the copyright file does not name $pkg"
done
[ -f "$usr/share/bash-completion/completions/wobblix" ] || fail "no bash completion"
ls "$usr"/share/zsh/*/_wobblix >/dev/null 2>&1 || fail "no zsh completion"
echo "package $(basename "$deb") checked"
