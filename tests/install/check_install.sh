#!/usr/bin/env bash
# Installs the build tree into a temporary prefix with a space in its path, checks what lands there, and
# starts the installed launcher and the menu entry from an unrelated folder on the offscreen platform.
# Usage: check_install.sh CMAKE BUILD_DIR BUILD_BIN_DIR BUILD_ICON_DIR PROBE DESKTOP_FILE_VALIDATE GIO
#        APPSTREAMCLI
set -euo pipefail
# The menu entry's Russian keys are read and compared as text: in a UTF-8 locale, whatever the caller's.
export LC_ALL=C.UTF-8
cmake=$1 build=$2 build_bin=$3 build_icons=$4 probe=$5 validate=$6 gio=$7 appstreamcli=$8

tmp=$(mktemp -d "${TMPDIR:-/tmp}/centrovka install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/prefix with space"
elsewhere="$tmp/elsewhere"
mkdir -p "$elsewhere"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! "$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
    cat "$tmp/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi

# Exactly these files, and the install wrote nothing it recorded outside the prefix.
pictures=(ctnr-1.jpg ctnr-3.jpg poz1.jpg poz2.jpg poz3.jpg poz4.jpg)
icons=()
for size in 16 24 32 48 64 128 256; do
    icons+=("${size}x${size}/apps/centrovka.png")
done
icons+=(scalable/apps/centrovka.svg)
expected=(bin/centrovka lib/centrovka/centrovka share/applications/centrovka.desktop
    share/centrovka/Ondrix_manual.pdf share/man/man1/centrovka.1.gz
    share/doc/centrovka/changelog.gz share/doc/centrovka/copyright
    share/metainfo/example.lvt.centrovka.metainfo.xml)
for p in "${pictures[@]}"; do expected+=("share/centrovka/$p"); done
for i in "${icons[@]}"; do expected+=("share/icons/hicolor/$i"); done

diff -u <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) ||
    fail "the installed files differ from the expected ones (- expected, + installed)"
while IFS= read -r recorded; do
    case $recorded in
    "$prefix"/*) ;;
    *) fail "installed outside the prefix: $recorded" ;;
    esac
done <"$build/install_manifest.txt"

# The data are the build's own files.
data="$prefix/share/centrovka"
for f in "${pictures[@]}" Ondrix_manual.pdf; do
    cmp -s "$build_bin/$f" "$data/$f" || fail "share/centrovka/$f is not the built $f"
done
for i in "${icons[@]}"; do
    cmp -s "$build_icons/hicolor/$i" "$prefix/share/icons/hicolor/$i" || fail "icon $i is not the built one"
done
for program in bin/centrovka lib/centrovka/centrovka; do
    [ -x "$prefix/$program" ] || fail "$program is not executable"
done
[ "$(head -n1 "$prefix/bin/centrovka")" = "#!/bin/sh" ] || fail "the launcher is not a sh script"

# The menu entry: valid, and its paths inside this prefix (the Exec argument quoted for the space).
entry="$prefix/share/applications/centrovka.desktop"
"$validate" "$entry" || fail "desktop-file-validate rejects the menu entry"
key() { sed -n "s/^$1=//p" "$entry"; }
check_key() {
    local actual
    actual=$(key "$1")
    [ "$actual" = "$2" ] || fail "menu entry: $1='$actual', expected '$2'"
}
check_key Type Application
check_key 'Name\[ru\]' 'Центровка'
check_key Icon centrovka
check_key Terminal false
check_key Categories 'Engineering;Utility;'
check_key Path "$data"
check_key Exec "\"$prefix/bin/centrovka\""
for k in Name Comment 'Comment\[ru\]'; do
    [ -n "$(key "$k")" ] || fail "menu entry: $k is missing"
done

# The software-centre description: valid, and naming the installed menu entry.
metainfo="$prefix/share/metainfo/example.lvt.centrovka.metainfo.xml"
"$appstreamcli" validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo file"
grep -qF '<launchable type="desktop-id">centrovka.desktop</launchable>' "$metainfo" ||
    fail "the metainfo file does not launch centrovka.desktop"

# The real program through the launcher, found on the PATH: it must still be running when stopped.
status=0
(cd "$elsewhere" && PATH="$prefix/bin:$PATH" QT_QPA_PLATFORM=offscreen timeout 3 centrovka) \
    >"$tmp/program.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$tmp/program.log"; fail "the installed program ended by itself (status $status)"; }

# The probe in the program's place: it asks for every picture and the manual by bare name, as the program
# does, so they resolve only if the launcher started it in the data folder.
cp "$probe" "$prefix/lib/centrovka/centrovka"
status=0
(cd "$elsewhere" && PATH="$prefix/bin:$PATH" QT_QPA_PLATFORM=offscreen centrovka) >"$tmp/probe.log" 2>&1 ||
    status=$?
cat "$tmp/probe.log"
[ "$status" -eq 0 ] || fail "the probe started by the launcher failed (status $status)"
grep -qxF "working folder: $(cd "$data" && pwd -P)" "$tmp/probe.log" ||
    fail "the launcher did not start the program in $data"

# The same through the menu entry, started the way desktop menus start it (GLib reads Exec and Path). The
# launch is detached, so the probe's report is awaited in its log.
log="$tmp/menu.log"
(cd "$elsewhere" && QT_QPA_PLATFORM=offscreen "$gio" launch "$entry") >"$log" 2>&1 || fail "gio launch failed"
for _ in $(seq 240); do
    grep -q '^Totals:' "$log" && break
    sleep 0.5
done
cat "$log"
grep -q '^Totals: [0-9]* passed, 0 failed' "$log" || fail "the probe started from the menu entry failed"
grep -qxF "working folder: $(cd "$data" && pwd -P)" "$log" ||
    fail "the menu entry did not start the program in $data"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "installed tree, menu entry and launcher: all checks passed"
