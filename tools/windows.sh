#!/usr/bin/env bash
# The program for Windows, built and checked on Debian: Qt for Windows from Debian's source (built once,
# cached outside the clone: tools/qt-windows.sh), the program and its tests cross-built with MinGW-w64
# against it, the pictures and the manual taken from the host build (their generators need Qt Svg, which
# is not built for Windows). Then, under wine:
#   - the core's tests and the windows' tests (Qt's offscreen platform) as Windows executables;
#   - the portable zip, unpacked into a fresh wine prefix and run in wine's virtual desktop on Xvfb:
#     the start screen, the worked example typed and its four results read back through the clipboard,
#     a field that cannot be read, F1 twice (the about window, then the manual, refused: no viewer is
#     registered for PDF), F10s to an exit status of 0; once more with the comma as the decimal symbol
#     in the regional settings. Screenshots stay in build-windows/screens.
# It checks the program under wine, not on a real Windows.
#
#   bash tools/windows.sh      CI runs it after tools/cross.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
host=build
out=build-windows
jobs=$(nproc)

bash tools/deps.sh windows

. tools/common.sh

qt=$(bash tools/qt-windows.sh | tee /dev/stderr | tail -1)
stage "Qt for Windows in $qt"

# The generators' outputs, from the host build.
[ -f "$host/CMakeCache.txt" ] || cmake --preset default >/dev/null
cmake --build "$host" -j "$jobs" --target centrovka_assets hint_pictures user_manual icon_theme >/dev/null
stage "pictures and manual built on the host"

# Qt's toolchain file adds its folder to the places CMake looks in and loads the MinGW one.
mkdir -p "$out"
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/tools/toolchains/x86_64-w64-mingw32-shared.cmake" \
    -DCENTROVKA_HOST_BUILD="$root/$host" -DCENTROVKA_BUILD_TESTS=ON -DINSTALL_GTEST=OFF \
    >"$out/configure.log" 2>&1 || { cat "$out/configure.log"; exit 1; }
cmake --build "$out" -j "$jobs"
stage "program and tests cross-built"

# The DLLs come from Qt's folder and the compiler's runtime; Windows has the rest.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
runtime=(/usr/lib/gcc/x86_64-w64-mingw32/*-posix /usr/x86_64-w64-mingw32/lib)
dll_dirs=("$qt/bin" "${runtime[@]}")
windows_path() {
    local IFS=';' dirs=()
    for d in "$@"; do dirs+=("Z:${d//\//\\}"); done
    echo "${dirs[*]}"
}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# --- The tests under wine --------------------------------------------------------------------------
export WINEPREFIX="$root/$out/wine-tests"
export WINEPATH
WINEPATH=$(windows_path "${dll_dirs[@]}")
[ -f "$host/core-vectors.txt" ] && export CENTROVKA_VECTORS="$root/$host/core-vectors.txt"
"$wine" "$out/tests/core/core_tests.exe" --gtest_brief=1 | tee "$out/core_tests.log" | tail -3
stage "core tests under wine: $(sed -nE 's/^\[  PASSED  \] (.*)\./\1 passed/p' "$out/core_tests.log")"

passed=0 failed=0 skipped=0 gui_failures=()
for test in "$out"/tests/gui/*Test.exe; do
    log=${test%.exe}.log
    rm -f "$log"
    # QtTest writes to the debugger's channel under wine unless told to write a file, named in full: the
    # tests change their working folder.
    if ! (cd "$out/tests/gui" && QT_QPA_PLATFORM=offscreen "$wine" "$root/$test" -o "Z:${root//\//\\}\\${log//\//\\},txt" \
        >/dev/null 2>&1); then
        gui_failures+=("$(basename "$test")")
        grep -E -A3 '^(FAIL|XPASS)' "$log" || echo "== windows: $(basename "$test") wrote no log"
    fi
    read -r p f s < <(sed -nE 's/^Totals: ([0-9]+) passed, ([0-9]+) failed, ([0-9]+) skipped.*/\1 \2 \3/p' "$log" 2>/dev/null ||
        true; echo 0 0 0)
    passed=$((passed + p)) failed=$((failed + f)) skipped=$((skipped + s))
    grep '^SKIP' "$log" 2>/dev/null || true
done
stage "GUI tests under wine: $passed passed, $failed failed, $skipped skipped"
"$wineserver" -k || true

# --- The portable zip -----------------------------------------------------------------------------
version=$(sed -nE 's/^project\(Centrovka VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
name=centrovka-$version-windows-x64
stage_dir=$out/zip/$name
rm -rf "$out/zip" && mkdir -p "$stage_dir/platforms" "$stage_dir/styles" "$stage_dir/imageformats" \
    "$stage_dir/translations"
# The install rules lay out the program and its seven files; then Qt's plugins and the DLLs.
cmake --install "$out" --prefix "$stage_dir" >/dev/null
cp "$qt/plugins/platforms/qwindows.dll" "$stage_dir/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage_dir/styles/"
# The hint pictures are JPEG files.
cp "$qt/plugins/imageformats/qjpeg.dll" "$stage_dir/imageformats/"
# Qt's Russian texts, where Qt looks beside a program that carries its own DLLs.
cp "$qt/translations/qtbase_ru.qm" "$stage_dir/translations/"
# The DLLs the program and the plugins import, and theirs in turn, as far as they are ours to ship.
queue=("$stage_dir/centrovka.exe" "$stage_dir"/*/*.dll)
while ((${#queue[@]})); do
    binary=${queue[0]}
    queue=("${queue[@]:1}")
    for dll in $(x86_64-w64-mingw32-objdump -p "$binary" | sed -nE 's/^\s*DLL Name: (.*)/\1/p'); do
        [ -f "$stage_dir/$dll" ] && continue
        for dir in "${dll_dirs[@]}"; do
            if [ -f "$dir/$dll" ]; then
                cp "$dir/$dll" "$stage_dir/"
                queue+=("$stage_dir/$dll")
                break
            fi
        done
    done
done
x86_64-w64-mingw32-strip "$stage_dir"/*.exe "$stage_dir"/*.dll "$stage_dir"/*/*.dll
zip="$root/$out/$name.zip"
rm -f "$zip"
(cd "$out/zip" && zip -qr9 "$zip" "$name")
echo "== windows: $name.zip, $(du -k "$zip" | cut -f1) KiB:"
unzip -l "$zip" | sed -n '4,$p'
stage "zip"

# --- The zip in a fresh prefix, in wine's virtual desktop on Xvfb -----------------------------------
screens=$root/$out/screens
rm -rf "$screens" && mkdir -p "$screens"
export WINEPREFIX="$root/$out/wine-zip"
unset WINEPATH CENTROVKA_VECTORS
rm -rf "$WINEPREFIX"
run_dir=$WINEPREFIX/drive_c/users/Public/$name
"$wine" wineboot --init >/dev/null 2>&1
mkdir -p "$(dirname "$run_dir")"
unzip -q "$zip" -d "$(dirname "$run_dir")"
# Every window of the program opens inside one virtual desktop window of 1024 × 768.
"$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
"$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
# Wine's own registry opens PDF files with the host's browser; here no viewer is registered for them,
# as on a Windows without one, so the manual's refusal is seen.
"$wine" reg delete 'HKLM\Software\Classes\.pdf' /f >/dev/null 2>&1
"$wineserver" -w

exec 5< <(Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>&1 2>/dev/null)
xvfb_pid=$!
read -r -t 30 display <&5
export DISPLAY=:$display
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

keys() { xdotool key --delay 60 "$@"; sleep 1; }
shot() { import -window root "$screens/$1.png"; }
screen_sum() { import -window root rgb:- | md5sum | cut -d' ' -f1; }
fail() {
    echo "== windows: FAIL: $*"
    shot failure
    exit 1
}
# type_number TEXT: digits, separator and minus, key by key.
type_number() {
    local text=$1 i ks=()
    for ((i = 0; i < ${#text}; i++)); do
        case ${text:i:1} in
        .) ks+=(period) ;;
        ,) ks+=(comma) ;;
        -) ks+=(minus) ;;
        *) ks+=("${text:i:1}") ;;
        esac
    done
    xdotool key --delay 60 "${ks[@]}"
}
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null || true; }
# shellcheck source=../tests/desktop/worked-example-input.sh
. tests/desktop/worked-example-input.sh

# Waits, up to 60 s, for the screen to differ from BEFORE and then stay the same for two seconds: a
# window came up or went away and has been drawn.
# changed_by WHAT KEY...: the keys change the screen, or the run fails saying WHAT.
changed_by() {
    local what=$1 before
    shift
    before=$(screen_sum)
    keys "$@"
    changed_from "$before" || fail "$what"
}
# The screen is the same at two looks in a row, a second apart.
still() {
    local last="" now n
    for ((n = 0; n < 60; n++)); do
        now=$(screen_sum)
        [ "$now" != "$last" ] || return 0
        last=$now
        sleep 1
    done
    return 1
}
# The screen differs from BEFORE at two looks in a row, a second apart. Not "and stays the same": a field
# with the focus blinks its text cursor, so a screen with one never holds still.
changed_from() {
    local before=$1 n differing=0
    for ((n = 0; n < 60; n++)); do
        if [ "$(screen_sum)" != "$before" ]; then
            ((++differing < 2)) || return 0
        else
            differing=0
        fi
        sleep 1
    done
    return 1
}
# The share of the screen in pure blue, the start screen's colour (the desktop's is another).
blue_share() {
    import -window root png:- | convert - -fill black +opaque '#0000FF' -fill white -opaque '#0000FF' -format '%[fx:mean]' info:
}

# run SEPARATOR: one run of the program from its folder, the worked example typed with SEPARATOR.
run_program() {
    local sep=$1 tag=$2 before
    (cd "$run_dir" && exec "$wine" centrovka.exe) &
    program_pid=$!
    # The virtual desktop's window takes the keys that xdotool sends; wine hands them to the active window.
    timeout 60 xdotool search --sync --onlyvisible --class explorer.exe windowfocus --sync ||
        fail "$tag: no virtual desktop"
    local n=0
    until awk '{ exit !($1 > 0.02) }' <<<"$(blue_share)"; do
        ((n++ < 60)) || fail "$tag: no start screen"
        sleep 1
    done
    still || fail "$tag: the start screen is never still"
    shot "$tag-1-start"
    before=$(screen_sum)
    keys F9
    changed_from "$before" || fail "$tag: F9 on the start screen brought no calculator"
    type_worked_example "$sep"
    keys F9
    keys Tab Tab Tab Tab # A4's four "?" buttons
    local field want got
    for field in "${WORKED_EXAMPLE_RESULTS[@]}"; do
        keys Tab ctrl+a ctrl+c
        want=${field#* }
        want=${want//./$sep}
        got=$(clipboard)
        [ "$got" = "$want" ] || fail "$tag: ${field% *} shows '$got', not $want"
        echo "== windows: $tag: ${field% *} = $got"
    done
    shot "$tag-2-results"
    if [ "$tag" = point ]; then
        # Back over Y1, Z2, Z1 and the four "?" into A4: a value that cannot be read, the message window.
        keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
        type_number 0x1
        changed_by "F9 with A4 = 0x1 showed no message" F9
        shot "$tag-3-message"
        changed_by "Esc left the message window open" Escape
        # F1: the about window; F1 there: the manual, which no viewer takes here: the refusal.
        changed_by "F1 in the calculator showed no about window" F1
        shot "$tag-4-about"
        changed_by "F1 in the about window showed no refusal" F1
        shot "$tag-5-manual-refused"
        keys F10 # the message window
        keys F10 # the about window
    fi
    keys F10 # the calculator, and with it the program
    local status=0
    n=0
    while kill -0 "$program_pid" 2>/dev/null && ((n++ < 30)); do sleep 1; done
    kill -0 "$program_pid" 2>/dev/null && fail "$tag: the program still runs after the F10s"
    wait "$program_pid" || status=$?
    ((status == 0)) || fail "$tag: the program ended with status $status"
    echo "== windows: $tag: the program ended with status 0"
}

run_program . point
stage "the zip's program under wine, the point as decimal symbol"
# The comma set in the regional settings, as a user of the control panel would: the next start uses it.
"$wine" reg add 'HKCU\Control Panel\International' /v sDecimal /d , /f >/dev/null 2>&1
run_program , comma
stage "the zip's program under wine, the comma as decimal symbol"
echo "== windows: screenshots in $screens"
if ((${#gui_failures[@]})); then
    echo "== windows: GUI tests failed under wine: ${gui_failures[*]}"
    exit 1
fi
