#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (MinGW-w64, shared DLLs) from Debian's source of qtbase, with only what
# the program and its GUI tests use: Core, Gui, Widgets and Test, the Windows platform, and the offscreen
# platform the GUI tests run on (tools/qt-offscreen), and JPEG (tools/qt-jpeg). No registry here ships Qt for Windows. The host's Qt
# of the same version (qt6-base-dev-tools) gives moc, rcc and uic.
#
#   bash tools/qt-windows.sh      prints the install folder on its last line
#
# The install lives outside the clone, in a folder keyed by the source's hashes, the flags and the
# compiler, so that a fresh clone (CI) finds it; when that folder is complete the script does nothing
# else. CENTROVKA_QT_CACHE moves the cache (default /var/cache/centrovka).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
cache=${CENTROVKA_QT_CACHE:-/var/cache/centrovka}
jobs=${CENTROVKA_QT_JOBS:-$(nproc)}

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

# The source comes from Debian 12 (bookworm) whatever this system is: its Qt must match the host tools'
# version, 6.4.2, which only Debian 12 has.
. /etc/os-release
if [ "$(dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null | cut -d+ -f1)" != 6.4.2 ] &&
    [ "${VERSION_ID:-}" != 12 ]; then
    echo "qt-windows: needs Debian 12's Qt 6.4.2 tools on the host" >&2
    exit 1
fi
list=/etc/apt/sources.list.d/centrovka-qt-source.sources
if [ ! -f "$list" ]; then
    "${sudo_cmd[@]}" tee "$list" >/dev/null <<'LIST'
# Qt's source for the Windows build of Центровка (tools/qt-windows.sh): signed as the binaries are.
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
fi
apt=(apt-get -o DPkg::Lock::Timeout=600 -qq)
# apt prints the files of the newest source with their hashes from the signed index.
uris=$(apt-get source --print-uris qt6-base 2>/dev/null | grep "^'" || true)
if [ -z "$uris" ]; then
    "${sudo_cmd[@]}" "${apt[@]}" update
    uris=$(apt-get source --print-uris qt6-base | grep "^'")
fi
dsc=$(awk '$2 ~ /\.dsc$/ {print $2}' <<<"$uris")
version=$(sed -E 's/^qt6-base_(.*)\.dsc$/\1/' <<<"$dsc")

# Off: what the program does not use. Two need others off with them: Debian's "+dfsg" source has no
# wintab, which tablet events need; without Direct2D, DirectWrite 3 breaks the link of qwindows.dll.
flags=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_icu=OFF
    -DFEATURE_zstd=OFF -DFEATURE_freetype=OFF -DFEATURE_jpeg=OFF
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_tabletevent=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_png=OFF
)
toolchain=$root/tools/toolchains/x86_64-w64-mingw32-shared.cmake
compiler=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
key=$(printf '%s\n' "$uris" "${flags[@]}" "$compiler" "$(cat "$toolchain")" | sha256sum | cut -c1-12)
prefix=$cache/qt-windows/$version-$key

work=$cache/qt-windows-work/$version-$key
# Into $work: apt checks each file against the signed index; dpkg-source unpacks and applies Debian's
# patches (among them the fixes of CVEs).
fetch_source() {
    rm -rf "$work"
    mkdir -p "$work" "$cache/qt-windows"
    (cd "$work" && apt-get -qq source qt6-base) >"$work/source.log" 2>&1 || { cat "$work/source.log"; exit 1; }
    src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
}

build_qt() {
    rm -rf "$prefix"
    local start=$SECONDS
    fetch_source
    echo "qt-windows: source $version unpacked in $((SECONDS - start)) s"
    # With OpenGL off, Qt 6.4 still compiles qwindows.dll's test for a software OpenGL, which needs it.
    local window=$src/src/plugins/platforms/windows/qwindowswindow.cpp
    sed -i '/^static inline bool isSoftwareGl()/,/^#if/ s/^#if QT_CONFIG(dynamicgl)$/& \&\& QT_CONFIG(opengl)/' "$window"
    grep -q '^#if QT_CONFIG(dynamicgl) && QT_CONFIG(opengl)$' "$window" ||
        { echo "qt-windows: the software OpenGL test was not found to change" >&2; exit 1; }
    cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake "${flags[@]}" \
        >"$work/configure.log" 2>&1 || { tail -50 "$work/configure.log"; exit 1; }
    echo "qt-windows: configured in $((SECONDS - start)) s"
    cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 || { tail -50 "$work/build.log"; exit 1; }
    cmake --install "$work/build" >"$work/install.log" 2>&1 || { tail -50 "$work/install.log"; exit 1; }
    built="built in $((SECONDS - start)) s, $(du -sh "$prefix" | cut -f1) installed"
    echo "qt-windows: $built"
}

# The offscreen platform (the GUI tests' platform) with the Windows font database: tools/qt-offscreen.
build_offscreen() {
    [ -n "${src:-}" ] || fetch_source
    local plugin=$work/offscreen
    cp -r "$src/src/plugins/platforms/offscreen" "$plugin"
    sed -i -e 's|<QtGui/private/qfreetypefontdatabase_p.h>|<QtGui/private/qwindowsfontdatabase_p.h>|' \
        -e 's|new QFreeTypeFontDatabase()|new QWindowsFontDatabase()|' "$plugin/qoffscreenintegration.cpp"
    grep -q 'new QWindowsFontDatabase()' "$plugin/qoffscreenintegration.cpp" ||
        { echo "qt-windows: the offscreen plugin's font database was not found to change" >&2; exit 1; }
    cmake -S "$root/tools/qt-offscreen" -B "$work/offscreen-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" -DQT_OFFSCREEN_SOURCE="$plugin" \
        -DCMAKE_INSTALL_PREFIX="$prefix" >"$work/offscreen.log" 2>&1 &&
        cmake --build "$work/offscreen-build" -j "$jobs" >>"$work/offscreen.log" 2>&1 &&
        cmake --install "$work/offscreen-build" >>"$work/offscreen.log" 2>&1 ||
        { tail -50 "$work/offscreen.log"; exit 1; }
    echo "qt-windows: offscreen platform plugin built"
}

# The JPEG plugin with Qt's bundled libjpeg: tools/qt-jpeg.
build_jpeg() {
    [ -n "${src:-}" ] || fetch_source
    cmake -S "$root/tools/qt-jpeg" -B "$work/jpeg-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$toolchain" -DQT_SOURCE="$src" \
        -DCMAKE_INSTALL_PREFIX="$prefix" >"$work/jpeg.log" 2>&1 &&
        cmake --build "$work/jpeg-build" -j "$jobs" >>"$work/jpeg.log" 2>&1 &&
        cmake --install "$work/jpeg-build" >>"$work/jpeg.log" 2>&1 ||
        { tail -50 "$work/jpeg.log"; exit 1; }
    echo "qt-windows: JPEG plugin built"
}

if [ -f "$prefix/.complete" ]; then
    echo "qt-windows: cached in $prefix ($(cat "$prefix/.complete"))"
    # A cache from before the plugins were built here gets them now.
    [ -f "$prefix/plugins/platforms/qoffscreen.dll" ] || build_offscreen
    [ -f "$prefix/plugins/imageformats/qjpeg.dll" ] || build_jpeg
    rm -rf "$work"
else
    build_qt
    build_offscreen
    build_jpeg
    rm -rf "$work"
    echo "$version $key, $built" >"$prefix/.complete"
fi
# Qt's Russian texts are no part of qtbase's source; the host's of the same version serve (.qm files
# are the same on every platform).
install -D -m 644 /usr/share/qt6/translations/qtbase_ru.qm "$prefix/translations/qtbase_ru.qm"
echo "$prefix"
