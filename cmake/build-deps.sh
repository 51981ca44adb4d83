#!/usr/bin/env bash
# build-deps.sh -- builds, once, the C libraries a build links that are not
# taken as Debian ships them, into a cache outside the clone, from Debian's
# own source packages.
#
#   cmake/build-deps.sh web       prints the prefix of the web game's libraries
#   cmake/build-deps.sh desktop   prints the prefix of the desktop game's
#
# web: SDL2 and everything under it, compiled with Emscripten.
# desktop: the image, sound and text libraries alone, static, with only
# what the game uses: PNG, JPEG and SVG; WAV and Ogg Vorbis; text without a shaping
# engine, as the web game draws it (its languages need none). Debian's
# shared builds link every codec they know, a MIDI synthesiser with its own
# tree of libraries, and a shaper with GLib under it: some twenty-five
# libraries loaded, relocated and resident in every process for formats
# and scripts the game never meets. SDL2 itself, FreeType, libpng and
# libjpeg stay Debian's.
#
# The sources come through a private apt list (deb-src entries for the
# mirrors and suites the system already uses) with apt state of its own, so
# the system's apt sources and lists are never changed. A prefix is keyed
# by the source versions, the compiler and this recipe, and reused while the
# key holds.
set -euo pipefail

usage="usage: cmake/build-deps.sh web|desktop"
target=${1:?$usage}
case "$target" in
  web) SOURCES=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype zlib libpng1.6) ;;
  desktop) SOURCES=(libsdl2-image libsdl2-mixer libsdl2-ttf) ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
cache_root=${WOBBLIX_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/wobblix/web-deps}
jobs=${WOBBLIX_JOBS:-8}
log() { echo "$target-deps: $*" >&2; }

# One build of the libraries at a time: several clones (or a clone's CI and
# a developer's build) share this cache, and a half-built prefix or a
# truncated apt state must never be seen by another run.
mkdir -p "$cache_root"
exec 9>"$cache_root/.lock"
flock 9

apt_dir=$cache_root/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/sources.list.d" \
         "$apt_dir/preferences.d"
: >"$apt_dir/status"
APT=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
     -o "Dir::Etc::Preferences=$apt_dir/preferences" -o "Dir::Etc::PreferencesParts=$apt_dir/preferences.d"
     -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::State::status=$apt_dir/status"
     -o "Dir::Cache=$apt_dir/cache" -o "Dir::Cache::archives=$apt_dir/archives"
     -o "APT::Sandbox::User=$(id -un)" -o "Debug::NoLocking=1")

write_source_list() {
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg opts=""
  [ -f "$keyring" ] && opts="[signed-by=$keyring] "
  # The same mirrors and bookworm suites the system's binary entries name.
  apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 2>/dev/null | sort -u |
    awk -v o="$opts" '$2 ~ /^bookworm/ { print "deb-src " o $1 " " $2 " main" }' >"$apt_dir/sources.list.new"
  if [ ! -s "$apt_dir/sources.list.new" ]; then
    log "no Debian 12 (bookworm) entry in the system's apt sources to take source packages from"
    exit 1
  fi
  mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
}

# Refresh the private lists at most once a day.
stamp=$apt_dir/lists/.updated
if [ ! -f "$stamp" ] || [ -n "$(find "$stamp" -mmin +1440)" ]; then
  write_source_list
  log "updating the private source package lists"
  apt-get "${APT[@]}" update >"$apt_dir/update.log" 2>&1 || { cat "$apt_dir/update.log" >&2; exit 1; }
  touch "$stamp"
fi

# Take each package's newest version that can be fetched (a mirror may list
# an update it does not carry); fetched sources stay in the cache, so a later
# run needs no network.
srcs=$cache_root/sources
mkdir -p "$srcs"
suites=$(awk '{ print $NF == "main" ? $(NF-1) : $NF }' "$apt_dir/sources.list" | sort -ru)
versions=""
declare -A version
for s in "${SOURCES[@]}"; do
  for suite in $suites; do  # bookworm-updates, bookworm-security, then bookworm
    dsc=$(apt-get "${APT[@]}" source --print-uris "$s/$suite" 2>/dev/null |
          sed -n "s/^'[^']*' \(${s}_[^ ]*\.dsc\) .*/\1/p" | head -1 || true)
    [ -n "$dsc" ] || continue
    if [ -f "$srcs/$dsc" ] ||
       (cd "$srcs" && apt-get "${APT[@]}" source --download-only "$s/$suite" >>fetch.log 2>&1); then
      v=${dsc#"${s}_"}
      version[$s]=${v%.dsc}
      break
    fi
    log "$s from $suite could not be fetched; trying the next suite"
  done
  [ -n "${version[$s]:-}" ] || { log "no version of source package $s could be fetched"; exit 1; }
  versions+="$s=${version[$s]} "
done
if [ "$target" = web ]; then
  compiler=$(emcc --version 2>/dev/null | head -1 || true)
else
  # Built against the system's SDL2 headers, with the system's compiler.
  compiler="$(cc --version | head -1) sdl2 $(pkg-config --modversion sdl2)"
fi
if [ "$target" = web ]; then
  recipe=$(sed -n '/^# recipe$/,$p' "$0" | sha256sum | cut -c1-12)
  key=$(printf '%s|%s|%s' "$versions" "$compiler" "$recipe" | sha256sum | cut -c1-16)
else
  recipe=$(sed -n '/^desktop_recipe() {$/,/^}$/p' "$0" | sha256sum | cut -c1-12)
  key=$target-$(printf '%s|%s|%s' "$versions" "$compiler" "$recipe" | sha256sum | cut -c1-16)
fi
prefix=$cache_root/$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

log "building: $versions"
log "into $prefix"
work=$cache_root/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
for s in "${SOURCES[@]}"; do
  dpkg-source --no-check -x "$srcs/${s}_${version[$s]}.dsc" >>fetch.log 2>&1 || { cat fetch.log >&2; exit 1; }
done
src_dir() {  # the unpacked tree of source package $1: NAME-UPSTREAMVERSION
  local v=${version[$1]}
  echo "$work/$1-${v%-*}"
}

# The desktop's three libraries: static and position-independent, for the
# game's executables to take in; PNG and JPEG through the system's libpng
# and libjpeg, Ogg Vorbis through the decoder the mixer carries in its
# source, glyphs through the system's FreeType.
desktop_recipe() {
  local name dir
  local cm=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF
            -DCMAKE_POSITION_INDEPENDENT_CODE=ON)
  for name in sdl2_image sdl2_mixer sdl2_ttf; do
    case $name in
      sdl2_image)
        dir=$(src_dir libsdl2-image)
        set -- -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
          -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
          -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON ;;
      sdl2_mixer)
        dir=$(src_dir libsdl2-mixer)
        set -- -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
          -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
          -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF ;;
      sdl2_ttf)
        dir=$(src_dir libsdl2-ttf)
        set -- -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF ;;
    esac
    log "$name"
    cmake -S "$dir" -B "$work/build-$name" "${cm[@]}" "$@" >"$work/$name.log" 2>&1 &&
      ninja -C "$work/build-$name" -j "$jobs" install >>"$work/$name.log" 2>&1 ||
      { tail -40 "$work/$name.log" >&2; log "$name failed; the whole log is $work/$name.log"; exit 1; }
  done
}
if [ "$target" = desktop ]; then
  desktop_recipe
  echo "$versions" >"$prefix/.complete"
  rm -rf "$work"
  log "done"
  echo "$prefix"
  exit 0
fi

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Built for size: every byte of them is downloaded by every player.
CM=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
    "-DCMAKE_C_FLAGS_RELEASE=-Oz -DNDEBUG")
cmake_build() {  # name srcdir [cmake args...]
  local name=$1 dir=$2
  shift 2
  log "$name"
  emcmake cmake -S "$dir" -B "$work/build-$name" "${CM[@]}" "$@" >"$work/$name.log" 2>&1 &&
    ninja -C "$work/build-$name" -j "$jobs" install >>"$work/$name.log" 2>&1 ||
    { tail -40 "$work/$name.log" >&2; log "$name failed; the whole log is $work/$name.log"; exit 1; }
}

# recipe
# zlib's CMakeLists wants a Windows resource file the Debian tarball lacks;
# its C files build as they stand.
log zlib
zdir=$(src_dir zlib)
mkdir -p "$work/build-zlib" "$prefix/lib" "$prefix/include"
for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees \
         trees uncompr zutil; do
  emcc -Oz -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$zdir/$c.c" -o "$work/build-zlib/$c.o"
done
emar rcs "$prefix/lib/libz.a" "$work"/build-zlib/*.o
cp "$zdir/zlib.h" "$zdir/zconf.h" "$prefix/include/"
ZLIB=(-DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include")

cmake_build libpng "$(src_dir libpng1.6)" "${ZLIB[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_EXECUTABLES=ON
# freetype's bundled zlib clashes with libpng's at link time, so it takes the
# shared one; PNG stays on for colour emoji fonts. Of its font drivers only
# those of the game's fonts are registered (TrueType, CFF and the colour
# bitmaps, which the sfnt module reads), so the linker leaves out Type 1,
# CID, PFR, BDF, PCF, Windows FNT, the SDF renderers and the auto-hinter.
cat >"$(src_dir freetype)/include/freetype/config/ftmodule.h" <<'MODULES'
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
MODULES
cmake_build freetype "$(src_dir freetype)" "${ZLIB[@]}" -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON \
  -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON
# SDL without what a page of this game never uses: haptics, sensors, the
# HID drivers (the browser's gamepads come through its own driver), the
# offscreen video driver.
cmake_build sdl2 "$(src_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
  -DSDL_PTHREADS=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_HIDAPI=OFF -DSDL_OFFSCREEN=OFF -DSDL_POWER=OFF
cmake_build sdl2_image "$(src_dir libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON
cmake_build sdl2_mixer "$(src_dir libsdl2-mixer)" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF
cmake_build sdl2_ttf "$(src_dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"

echo "$versions" >"$prefix/.complete"
rm -rf "$work"
log "done"
echo "$prefix"
