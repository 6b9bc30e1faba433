#!/usr/bin/env bash
# Fetches Debian's source packages xdelta3 and xz-utils into $BUILD/deps and builds from them
# what the builds link or run:
#   deps/mingw/lzma-dec    liblzma, decoders only, for the DLL (i686, posix compilers)
#   deps/native/lzma-dec   the same for the native sanitizer and fuzz build
#   deps/mingw/lzma-full   liblzma with its encoders, for the Windows program below
#   deps/mingw/bin/xdelta3.exe   xdelta3's own program (encoder and decoder) for Windows
# xdelta3's decoder itself is compiled by each CMake build from deps/src/xdelta3 (see
# cmake/Xdelta3.cmake), so that the library and the code that includes its header are built
# with one set of definitions. Idempotent: each step leaves a stamp and is skipped when its
# stamp is there. The system's own package lists are never touched.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
DEPS="$BUILD/deps"
mkdir -p "$DEPS"
exec 7>"$DEPS/.lock"
flock 7

done_stamp() { [ -f "$DEPS/.stamp-${1//\//-}" ]; }
stamp() { touch "$DEPS/.stamp-${1//\//-}"; }
started=$SECONDS

# ---- the sources: a deb-src list of the build's own, the same archive as the system's ----
apt_dir="$DEPS/apt"
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir"
          -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
          -o APT::Sandbox::User=root)
if ! done_stamp fetch; then
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$DEPS/src"
    uris="http://deb.debian.org/debian"
    keyring="/usr/share/keyrings/debian-archive-keyring.gpg"
    system=/etc/apt/sources.list.d/debian.sources
    if [ -f "$system" ]; then
        # The first stanza is the main archive (the others are its updates and security).
        u="$(awk '/^URIs:/ { print $2; exit }' "$system")"
        k="$(awk '/^Signed-By:/ { print $2; exit }' "$system")"
        [ -n "$u" ] && uris="$u"
        [ -n "$k" ] && keyring="$k"
    fi
    cat >"$apt_dir/vortane-src.sources" <<EOF
Types: deb-src
URIs: $uris
Suites: bookworm
Components: main
Signed-By: $keyring
EOF
    apt-get "${apt_opts[@]}" -qq update
    (cd "$DEPS/src" && apt-get "${apt_opts[@]}" -qq source --download-only xdelta3 xz-utils >/dev/null)
    stamp fetch
fi

if ! done_stamp unpack; then
    cd "$DEPS/src"
    rm -rf xdelta3 xz-utils xdelta3-*/ xz-utils-*/
    for dsc in xdelta3_*.dsc xz-utils_*.dsc; do
        # apt checked the files against the archive's signed lists; the .dsc's own signature
        # needs keyrings that the machine may lack, and dpkg-source only warns of that.
        dpkg-source -x "$dsc" >"$DEPS/src/unpack.log" 2>&1 ||
            { cat "$DEPS/src/unpack.log" >&2; exit 1; }
    done
    # Stable names for the builds; the versions stay in VERSION files.
    for pkg in xdelta3 xz-utils; do
        dir="$(ls -d "$pkg"-*/ | head -1)"
        mv "$dir" "$pkg"
        sed -n 's/^Version: //p' "$pkg"_*.dsc >"$pkg/VERSION"
    done
    stamp unpack
fi
cd "$DEPS"
xz_src="$DEPS/src/xz-utils"
xd_src="$DEPS/src/xdelta3"

# ---- liblzma: static, out of tree, one folder per variant ----
lzma_common=(--enable-static --disable-shared --disable-xz --disable-xzdec --disable-lzmadec
             --disable-lzmainfo --disable-lzma-links --disable-scripts --disable-doc --disable-nls
             --disable-threads --disable-microlzma --disable-lzip-decoder --disable-dependency-tracking)
build_lzma() {  # name host-triplet-or-empty configure-options...
    local name="$1" host="$2"
    shift 2
    done_stamp "lzma-$name" && return 0
    local work="$DEPS/work/lzma-$name" prefix="$DEPS/$name"
    rm -rf "$work" "$prefix"
    mkdir -p "$work"
    local cross=()
    [ -n "$host" ] && cross=(--host="$host" CC="$host-gcc-posix" AR="$host-ar" RANLIB="$host-ranlib")
    (cd "$work" && "$xz_src/configure" --prefix="$prefix" "${cross[@]}" "${lzma_common[@]}" "$@" \
        CFLAGS="-O2" >configure.log 2>&1 && make -j "$(nproc)" -C src/liblzma >make.log 2>&1 &&
        make -C src/liblzma install >install.log 2>&1) ||
        { echo "deps.sh: liblzma ($name) failed; see $work/*.log" >&2; return 1; }
    stamp "lzma-$name"
}
decoders=(--disable-encoders --enable-decoders=lzma1,lzma2)
pids=()
build_lzma mingw/lzma-dec i686-w64-mingw32 "${decoders[@]}" & pids+=($!)
native_cc=clang
command -v clang >/dev/null || native_cc=cc
build_lzma native/lzma-dec "" "${decoders[@]}" CC="$native_cc" & pids+=($!)
build_lzma mingw/lzma-full i686-w64-mingw32 & pids+=($!)
status=0
for p in "${pids[@]}"; do wait "$p" || status=1; done
[ $status -eq 0 ] || exit 1

# ---- xdelta3's program for Windows, from the same sources (the peer of the benchmarks) ----
if ! done_stamp xdelta3-exe; then
    mkdir -p "$DEPS/mingw/bin"
    i686-w64-mingw32-gcc-posix -O2 -o "$DEPS/mingw/bin/xdelta3.exe" "$xd_src/xdelta3.c" \
        -DXD3_MAIN=1 -DXD3_WIN32=1 -DXD3_STDIO=0 -DXD3_POSIX=0 -DEXTERNAL_COMPRESSION=0 \
        -DSHELL_TESTS=0 -DREGRESSION_TEST=0 -DXD3_DEBUG=0 -DXD3_USE_LARGEFILE64=1 \
        -DSECONDARY_DJW=1 -DSECONDARY_FGK=1 -DSECONDARY_LZMA=1 -DLZMA_API_STATIC \
        -DSIZEOF_SIZE_T=4 -DSIZEOF_UNSIGNED_LONG_LONG=8 \
        -I"$DEPS/mingw/lzma-full/include" "$DEPS/mingw/lzma-full/lib/liblzma.a" -static -w
    stamp xdelta3-exe
fi

if [ $((SECONDS - started)) -gt 0 ]; then
    echo "deps.sh: xdelta3 $(cat "$xd_src/VERSION"), xz-utils $(cat "$xz_src/VERSION") ready in $((SECONDS - started)) s"
fi
