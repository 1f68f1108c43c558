#!/usr/bin/env bash
# Installs and builds everything the cross build and the Wine tests need.
# Idempotent: each step checks its result first, so a second run takes seconds.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cache=${RIMTRACE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rimtrace}
jobs=$(nproc)
say() { printf 'setup: %s\n' "$*"; }
die() { printf 'setup: error: %s\n' "$*" >&2; exit 1; }

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else die "need root to run: $*"
  fi
}

# 1. Debian packages -----------------------------------------------------------
# fonts-wine: Wine's own Marlett, the font of every caption's buttons (step 5).
packages=(g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64
          binutils-mingw-w64-i686 cmake ninja-build make wine wine64 wine32:i386 fonts-wine
          xvfb xauth libboost1.74-dev googletest python3-ezdxf python3-shapely dpkg-dev xz-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  command -v apt-get >/dev/null 2>&1 || die "apt-get not found; install by hand: ${missing[*]}"
  say "installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
  fi
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" \
    || die "apt-get could not install: ${missing[*]}"
fi
for tool in x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix x86_64-w64-mingw32-windres \
            i686-w64-mingw32-windres cmake ninja wine wineserver xvfb-run; do
  command -v "$tool" >/dev/null 2>&1 || die "missing tool after install: $tool"
done
[ -d /usr/include/boost ] || die "missing Boost headers (/usr/include/boost)"
[ -d /usr/src/googletest/googletest ] || die "missing GoogleTest sources (/usr/src/googletest)"
/usr/bin/python3 -c 'import ezdxf, shapely' 2>/dev/null || die "missing python3-ezdxf or python3-shapely for /usr/bin/python3"

# 2. Boost sources through a private apt configuration -------------------------
# deb-src entries are derived from the system's own sources; no system file changes.
mkdir -p "$cache"
boost_src="$cache/boost-src"
if [ ! -f "$boost_src/.done" ]; then
  say "fetching the boost1.74 source package"
  apt_dir="$cache/apt"
  rm -rf "$apt_dir" "$boost_src"
  mkdir -p "$apt_dir/sources" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" "$boost_src"
  found=0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f" > "$apt_dir/sources/$(basename "$f")"; found=1
  done
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > "$apt_dir/sources/list.list" || true
    [ -s "$apt_dir/sources/list.list" ] && found=1
  fi
  for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^deb ' "$f" | sed 's/^deb /deb-src /' > "$apt_dir/sources/$(basename "$f")" || true
  done
  [ "$found" -eq 1 ] || die "no apt sources found to derive deb-src entries from"
  apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources"
            -o "Dir::State=$apt_dir/state" -o "Dir::Cache=$apt_dir/cache"
            -o "Dir::State::status=/var/lib/dpkg/status" -o "APT::Sandbox::User=root")
  apt-get "${apt_opts[@]}" -q update >/dev/null || die "apt-get update of the private source configuration failed"
  (cd "$boost_src" && apt-get "${apt_opts[@]}" -q source boost1.74 >/dev/null) \
    || die "could not fetch the boost1.74 source package"
  touch "$boost_src/.done"
fi
boost_tree=$(ls -d "$boost_src"/boost1.74-*/ | head -n 1)
[ -d "$boost_tree/libs/thread/src/win32" ] || die "unexpected boost source layout in $boost_tree"

# An include directory that holds only a link to the Boost headers, never /usr/include itself.
mkdir -p "$cache/boost-include"
ln -sfn /usr/include/boost "$cache/boost-include/boost"

# 3. Boost.Thread, Boost.Serialization, Boost.Filesystem, static, per target -----
build_boost() {  # target-triplet proc
  local triplet=$1 proc=$2 out="$cache/boost-$2"
  [ -f "$out/.done" ] && return 0
  say "building Boost libraries for $proc"
  rm -rf "$out"; mkdir -p "$out/obj/thread" "$out/obj/serialization" "$out/obj/filesystem" "$out/lib"
  local cxx="$triplet-g++-posix" ar="$triplet-ar"
  local flags=(-c -O2 -w -std=c++17 -DNDEBUG -I"$cache/boost-include" -DBOOST_ALL_NO_LIB
               -DBOOST_THREAD_BUILD_LIB -DBOOST_THREAD_USE_LIB -DBOOST_FILESYSTEM_STATIC_LINK
               -DBOOST_SERIALIZATION_STATIC_LINK -D_WIN32_WINNT=0x0601)
  local s="$boost_tree/libs"
  local list=()
  for f in "$s"/thread/src/win32/thread.cpp "$s"/thread/src/win32/thread_primitives.cpp \
           "$s"/thread/src/win32/tss_pe.cpp "$s"/thread/src/future.cpp; do list+=("thread:$f"); done
  for f in "$s"/filesystem/src/*.cpp; do list+=("filesystem:$f"); done
  for f in "$s"/serialization/src/{basic_*,binary_*,extended_type_info*,void_cast,archive_exception,codecvt_null,utf8_codecvt_facet,stl_port}.cpp; do
    case $(basename "$f") in *xml*|*text*|binary_w*) continue ;; esac
    list+=("serialization:$f")
  done
  printf '%s\n' "${list[@]}" | xargs -P "$jobs" -I{} bash -c '
    lib=${1%%:*}; src=${1#*:}; shift
    "$@" "$src" -o "'"$out"'/obj/$lib/$(basename "${src%.cpp}").o"' _ {} "$cxx" "${flags[@]}" \
    || die "compiling Boost for $proc failed"
  for lib in thread serialization filesystem; do
    "$ar" rcs "$out/lib/libboost_$lib.a" "$out"/obj/$lib/*.o
  done
  rm -rf "$out/obj"
  touch "$out/.done"
}
build_boost x86_64-w64-mingw32 x64
build_boost i686-w64-mingw32 x86

# 4. GoogleTest per target -------------------------------------------------------
build_gtest() {  # proc
  local proc=$1 out="$cache/gtest-$1"
  [ -f "$out/.done" ] && return 0
  say "building GoogleTest for $proc"
  rm -rf "$out"
  cmake -S /usr/src/googletest -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchain-$proc.cmake" -DCMAKE_INSTALL_PREFIX="$out" \
    -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON >/dev/null \
    || die "configuring GoogleTest for $proc failed"
  cmake --build "$out/build" -j "$jobs" >/dev/null || die "building GoogleTest for $proc failed"
  cmake --install "$out/build" >/dev/null
  rm -rf "$out/build"
  touch "$out/.done"
}
build_gtest x64
build_gtest x86

# 5. A private Wine prefix -------------------------------------------------------
prefix="$top/out/wineprefix"
if [ ! -f "$prefix/.done" ]; then
  say "creating the Wine prefix (takes a while the first time)"
  mkdir -p "$prefix"
  WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64 \
    wineboot -i >/dev/null 2>&1 || die "wineboot failed for $prefix"
  WINEPREFIX="$prefix" wineserver -w
  touch "$prefix/.done"
fi
if [ ! -f "$prefix/.desktop" ]; then
  # A virtual desktop: without a window manager, Wine waits about two seconds for every
  # top-level window that closes (a message box, a dialog); inside its own desktop it
  # does not.
  for key in 'HKCU\Software\Wine\Explorer /v Desktop /d Default' \
             'HKCU\Software\Wine\Explorer\Desktops /v Default /d 1280x1024'; do
    # shellcheck disable=SC2086
    WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wine reg add $key /f \
      >/dev/null 2>&1 || die "could not set up the Wine desktop in $prefix"
  done
  WINEPREFIX="$prefix" wineserver -w
  touch "$prefix/.desktop"
fi
# Wine draws the glyphs of every caption's buttons (the close box's cross) with Marlett.
# This Wine build does not load the fonts of its own data folder, so the prefix gets a copy.
marlett=/usr/share/wine/fonts/marlett.ttf
[ -f "$marlett" ] || die "missing $marlett (package fonts-wine)"
if ! cmp -s "$marlett" "$prefix/drive_c/windows/Fonts/marlett.ttf"; then
  mkdir -p "$prefix/drive_c/windows/Fonts"
  cp "$marlett" "$prefix/drive_c/windows/Fonts/marlett.ttf"
fi
say "ready (cache: $cache)"
