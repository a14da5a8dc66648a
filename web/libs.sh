#!/bin/bash
# Builds the libraries the game links, static for WebAssembly, from Debian's
# source packages of the machine's own release, into a prefix outside the
# checkout that later runs and fresh clones reuse:
#   $MARROWFEN_WEB_CACHE (default ~/.cache/marrowfen/web)/
#     apt/               a private apt configuration with deb-src entries
#     src/<pkg>_<ver>/   the unpacked source package
#     emsdk-<emcc version>/prefix/   headers, lib*.a, CMake and pkg-config files
#     emsdk-<emcc version>/stamps/<pkg>_<ver>_r<n>_<recipe hash>   one per library built
# A library is rebuilt only when its version, its recipe or the compiler
# changes. Prints the prefix on its last line.
set -euo pipefail

# Pinned source versions (bookworm). Debian keeps only a release's newest
# upload, so when a pinned one is gone (a security update replaced it) the
# newest of the release is taken and named in the log.
PINNED="
libsdl2 2.26.5+dfsg-1
zlib 1:1.2.13.dfsg-1
libpng1.6 1.6.39-2+deb12u5
libjpeg-turbo 1:2.1.5-2
freetype 2.12.1+dfsg-5+deb12u4
sqlite3 3.40.1-2+deb12u2
libogg 1.3.5-3
libvorbis 1.3.7-1
libvpx 1.12.0-1+deb12u5
nlohmann-json3 3.11.2-2
benchmark 1.7.1-1
"
# Raise to build every library again (a change of a library's own recipe
# below rebuilds that library by itself).
RECIPE=3

CACHE=${MARROWFEN_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/marrowfen/web}
EMCC_VERSION=$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\).*/\1/p')
ROOT=$CACHE/emsdk-$EMCC_VERSION
PREFIX=$ROOT/prefix
STAMPS=$ROOT/stamps
JOBS=${MARROWFEN_WEB_JOBS:-$(nproc)}
mkdir -p "$CACHE/src" "$PREFIX/lib" "$PREFIX/include" "$STAMPS"
log() { echo "[web] $*" >&2; }

# Emscripten's JavaScript tools need Debian's node modules (acorn), which a
# node from outside Debian does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Threads need every object compiled for shared memory. No -O here: CMake's
# checks link test programs, where -O2 only costs time; the release configurations and the libraries' own configure scripts optimise.
export CFLAGS="-pthread"
export CXXFLAGS="-pthread"

export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig:$PREFIX/share/pkgconfig

# The private apt configuration: deb-src entries made from the machine's own
# deb entries, so the sources are those of the release it runs.
APT=$CACHE/apt
apt_opts() {
  echo "-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$APT/sources.list.d" \
    "-o Dir::State::Lists=$APT/lists -o Dir::Cache=$APT/cache -o Debug::NoLocking=1" \
    "-o APT::Sandbox::User=root"
}
apt_setup() {
  [ -f "$APT/ready" ] && [ -z "$(find "$APT/ready" -mtime +7)" ] && return
  mkdir -p "$APT/sources.list.d" "$APT/lists/partial" "$APT/cache/archives/partial"
  : > "$APT/sources.list.d/sources.sources"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed -e 's/^Types:.*/Types: deb-src/' "$f" >> "$APT/sources.list.d/sources.sources"
    echo >> "$APT/sources.list.d/sources.sources"
  done
  : > "$APT/sources.list.d/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >> "$APT/sources.list.d/sources.list"
  fi
  # shellcheck disable=SC2046
  apt-get $(apt_opts) update -qq >&2
  touch "$APT/ready"
}

# Prints the unpacked source folder of package $1, fetching it once.
fetch() {
  local pkg=$1 ver
  ver=$(echo "$PINNED" | awk -v p="$pkg" '$1 == p { print $2 }')
  local plain=${ver#*:}
  local dir=$CACHE/src/${pkg}_$plain
  if [ ! -f "$dir/.unpacked" ]; then
    apt_setup
    local tmp
    tmp=$(mktemp -d "$CACHE/src/fetch.XXXXXX")
    # shellcheck disable=SC2046
    if ! (cd "$tmp" && apt-get $(apt_opts) source --download-only -qq "$pkg=$ver" >&2); then
      # shellcheck disable=SC2046
      ver=$(apt-cache $(apt_opts) showsrc "$pkg" | awk '/^Version:/ { print $2; exit }')
      plain=${ver#*:}
      log "$pkg: the pinned version is gone from the archive; using $ver"
      dir=$CACHE/src/${pkg}_$plain
      # shellcheck disable=SC2046
      (cd "$tmp" && apt-get $(apt_opts) source --download-only -qq "$pkg=$ver" >&2)
    fi
    rm -rf "$dir"
    (cd "$tmp" && dpkg-source --no-check -x ./*.dsc "$dir" >/dev/null)
    rm -rf "$tmp"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

# Runs `build_<name> SRC BUILD` for package $2 unless its stamp exists.
build() {
  local name=$1 pkg=$2 src stamp
  src=$(fetch "$pkg")
  stamp=$STAMPS/$(basename "$src")_r${RECIPE}_$( (declare -f "build_$name"; echo "$CFLAGS") | md5sum | cut -c1-8)
  [ -f "$stamp" ] && return
  log "building $(basename "$src") for WebAssembly"
  local dir=$ROOT/build/$name
  rm -rf "$dir"
  mkdir -p "$dir"
  local start=$SECONDS
  if ! "build_$name" "$src" "$dir" > "$dir.log" 2>&1; then
    tail -n 30 "$dir.log" >&2
    log "building $name failed; its log is $dir.log"
    exit 1
  fi
  rm -rf "$dir"
  touch "$stamp"
  log "$name built in $((SECONDS - start)) s"
}

# emcmake's own test-program runner passes node a flag today's node refuses,
# and a node with fetch() cannot load the test programs' files: the size
# checks of CMake (emscripten's, run under node) need both set right.
EM_CMAKE=(-DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch")
cmake_lib() {  # SRC BUILD [cmake options...]
  local src=$1 dir=$2
  shift 2
  cmake -S "$src" -B "$dir" -G Ninja "${EM_CMAKE[@]}" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" && cmake --build "$dir" -j "$JOBS" && cmake --install "$dir"
}

build_zlib() {
  (cd "$1" && emconfigure ./configure --static --prefix="$PREFIX" && emmake make -j "$JOBS" libz.a &&
    emmake make install && make distclean) || return 1
}
build_png() {
  cmake_lib "$1" "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_ROOT="$PREFIX" -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
}
build_jpeg() {
  cmake_lib "$1" "$2" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    -DCMAKE_INSTALL_LIBDIR="$PREFIX/lib"
}
build_freetype() {
  cmake_lib "$1" "$2" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON \
    -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
}
build_sqlite() {
  # The tree's own amalgamation step (tclsh) makes sqlite3.c; one file is then compiled.
  (cd "$2" && "$1/configure" --disable-tcl --disable-shared >/dev/null && make sqlite3.c) || return 1
  emcc -O2 $CFLAGS -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=1 -c "$2/sqlite3.c" -o "$2/sqlite3.o" &&
    emar rcs "$PREFIX/lib/libsqlite3.a" "$2/sqlite3.o" && cp "$2/sqlite3.h" "$2/sqlite3ext.h" "$PREFIX/include/"
}
build_ogg() {
  cmake_lib "$1" "$2" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
}
build_vorbis() {
  cmake_lib "$1" "$2" -DOGG_ROOT="$PREFIX" -DBUILD_TESTING=OFF
}
build_sdl() {
  cmake_lib "$1" "$2" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF -DSDL_THREADS=ON -DSDL_PTHREADS=ON
}
build_json() {
  cmake_lib "$1" "$2" -DJSON_BuildTests=OFF -DJSON_Install=ON
}
build_benchmark() {
  # Google Benchmark, for the frame benchmark the browser runs (scripts/web --bench);
  # Debian took out its version from git, which "0.0.0" gives back from the project.
  cmake_lib "$1" "$2" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
    -DBENCHMARK_ENABLE_LTO=OFF -DBENCHMARK_INSTALL_DOCS=OFF -DHAVE_STD_REGEX=ON -DGIT_VERSION=0.0.0
}
build_vpx() {
  # libvpx's own configure, for a generic target: no x86 assembly in WebAssembly.
  (cd "$2" && emconfigure "$1/configure" --target=generic-gnu --prefix="$PREFIX" --disable-examples \
    --disable-tools --disable-docs --disable-unit-tests --disable-vp8-encoder --disable-vp9-encoder \
    --enable-vp8-decoder --enable-vp9-decoder --disable-shared --enable-static --disable-multithread --extra-cflags=-pthread &&
    emmake make -j "$JOBS" && emmake make install) || return 1
}

build zlib zlib
build png libpng1.6
build jpeg libjpeg-turbo
build freetype freetype
build sqlite sqlite3
build ogg libogg
build vorbis libvorbis
build sdl libsdl2
build json nlohmann-json3
build vpx libvpx
build benchmark benchmark
echo "$PREFIX"
