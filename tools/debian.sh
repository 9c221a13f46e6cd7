#!/usr/bin/env bash
# The README's commands and the packages on minimal Debian systems, as a newcomer meets them. For each
# release a minbase debootstrap from the machine's own Debian mirror, inside build-debian/ (nothing
# outside the clone is kept), then:
#   - in a copy of it, a clone of this repository's HEAD: `bash tools/test.sh`, `bash tools/run.sh`
#     (driven on Xvfb: the worked example, F10) and `bash tools/package.sh`, each with an empty
#     environment (no locale, no PATH);
#   - in the untouched system, Debian 12's amd64 package installed with apt and started the same way;
#   - on Debian 12 also the arm64 package, cross-built in the test copy with multiarch, installed there and
#     its program started under qemu-aarch64 the same way.
# Runs as root (CI does). Prints each stage's time; fails on any compiler warning in the builds.
#
#   bash tools/debian.sh [bookworm] [trixie]      (both by default)
#   KEEP=1 bash tools/debian.sh                   leaves the systems in build-debian/ for a look
#   AMD64_DEB=file bash tools/debian.sh trixie     installs that package, not the first release's own
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
work=$root/build-debian
releases=("$@")
((${#releases[@]})) || releases=(bookworm trixie)
[ "$(id -u)" -eq 0 ] || { echo "tools/debian.sh runs as root (chroot, mounts)" >&2; exit 1; }

bash tools/deps.sh debian
. /etc/os-release
mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' "Release: $VERSION_CODENAME" | head -n 1)
[ -n "$mirror" ] || { echo "no Debian mirror for $VERSION_CODENAME among apt's sources" >&2; exit 1; }
# The chroots' builds share one ccache folder of the clone's build area; where the calling build used it
# too (.ci/run), Debian 12's build finds the same compiler, headers and paths and takes its objects.
export CCACHE_DIR=${CCACHE_DIR:-$root/build-ccache}
mkdir -p "$CCACHE_DIR"
ccache --set-config=sloppiness=locale >/dev/null # the chroots run without a locale

total_start=$SECONDS
. tools/common.sh

mounts=()
unmount_all() {
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
        umount -R "${mounts[i]}" 2>/dev/null || umount -R -l "${mounts[i]}" 2>/dev/null || true
    done
    mounts=()
}
# remove DIR: a system's folder, only once nothing is mounted inside it (a bind mount of this disk's
# folders would otherwise be emptied with it).
remove() {
    if awk -v d="$1" 'index($2, d) == 1 {found = 1} END {exit !found}' /proc/mounts; then
        echo "== debian: still mounted inside $1, left in place" >&2
        return 1
    fi
    rm -rf --one-file-system "$1"
}
cleanup() {
    unmount_all
    [ -n "${KEEP:-}" ] || remove "$work"
}
trap cleanup EXIT
mount_into() { # mount_into DIR MOUNT-ARGS...: DIR inside a system, mounted now and undone at the end
    local dir=$1
    shift
    mkdir -p "$dir"
    mount "$@" "$dir"
    mounts+=("$dir")
}
# The kernel's file systems a system needs, a fresh /tmp, and apt's downloads through the machine's own
# cache (one download per package within a run).
prepare() {
    local sys=$1
    mount_into "$sys/proc" -t proc proc
    mount_into "$sys/dev" --rbind /dev
    mount --make-rslave "$sys/dev"
    mount_into "$sys/tmp" -t tmpfs tmpfs
    mount_into "$sys/var/cache/apt/archives" --bind /var/cache/apt/archives
}
# inside SYSTEM COMMAND: a shell command run in the system with an empty environment.
inside() { chroot "$1" /usr/bin/env -i /bin/bash -c "$2"; }
# desktop SYSTEM-COMMAND WAIT: the worked example typed into the program the command starts on this
# machine's Xvfb, F10 ending it with status 0 (tests/desktop/desktop.sh). $DISPLAY is the test's.
desktop() {
    CENTROVKA_DESKTOP_COMMAND=$1 CENTROVKA_DESKTOP_WAIT=$2 CENTROVKA_DESKTOP_WATCHDOG=$(($2 * 8)) \
        bash tests/desktop/desktop.sh centrovka worked-example "$work"
}
bootstrap() { # bootstrap RELEASE DIR
    debootstrap --variant=minbase "$1" "$2" "$mirror" >"$2.log" 2>&1 || { tail -n 20 "$2.log"; return 1; }
}
no_warnings() { # no_warnings LOG WHAT
    if grep -E ':[0-9]+(:[0-9]+)?: warning: ' "$1" >"$1.warnings"; then
        cat "$1.warnings"
        echo "== debian: $2 printed the compiler warnings above"
        return 1
    fi
}

remove "$work"
mkdir -p "$work"
bootstrap "${releases[0]}" "$work/${releases[0]}"
stage "debootstrap ${releases[0]}"
# The next release's system is fetched while this one builds.
next_bootstrap=
if ((${#releases[@]} > 1)); then
    bootstrap "${releases[1]}" "$work/${releases[1]}" &
    next_bootstrap=$!
fi

amd64_deb=
if [ -n "${AMD64_DEB:-}" ]; then
    amd64_deb=$work/$(basename "$AMD64_DEB")
    cp "$AMD64_DEB" "$amd64_deb"
fi
for release in "${releases[@]}"; do
    base=$work/$release test=$work/$release-test
    if [ "$release" = "${releases[1]:-}" ]; then
        wait "$next_bootstrap" || { echo "== debian: debootstrap $release failed"; exit 1; }
        stage "debootstrap $release (what was left of it after the background fetch)"
    elif [ ! -d "$base" ]; then
        bootstrap "$release" "$base"
        stage "debootstrap $release"
    fi
    cp -a "$base" "$test"
    prepare "$test"
    # The clone stands where this one does: the same paths give the same compilations for ccache.
    git clone -q "$root" "$test$root"
    mount_into "$test/root/.cache/ccache" --bind "$CCACHE_DIR"
    stage "$release: copy, mounts and clone"

    # The whole output is in build-debian/<release>-test.log; what matters is shown as it comes.
    if ! inside "$test" "cd '$root' && bash tools/test.sh" 2>&1 | tee "$work/$release-test.log" |
        { grep --line-buffered -E '^(Installing:|[0-9]+% tests passed|The following tests FAILED)|FAIL|Failed|warning:' || true; }; then
        tail -n 40 "$work/$release-test.log"
        echo "== debian: $release: tools/test.sh failed"
        exit 1
    fi
    no_warnings "$work/$release-test.log" "$release: tools/test.sh"
    stage "$release: tools/test.sh ($(grep -E 'tests passed' "$work/$release-test.log"))"

    # tools/run.sh from the same clone, as a user who has run the tests goes on: it must start the
    # program on the display, and the program must work there.
    desktop "chroot '$test' /usr/bin/env -i DISPLAY=\"\$DISPLAY\" /bin/bash -c 'cd $root && bash tools/run.sh'" 60
    stage "$release: tools/run.sh starts the program (worked example, F10)"

    inside "$test" "cd '$root' && bash tools/package.sh" >"$work/$release-package.log" 2>&1 ||
        { tail -n 40 "$work/$release-package.log"; exit 1; }
    deb=$(ls "$test$root"/build/centrovka_*_amd64.deb)
    echo "$release package: $(basename "$deb"), Depends: $(dpkg-deb -f "$deb" Depends)"
    if [ -z "$amd64_deb" ]; then # the first release's package is the one for all
        amd64_deb=$work/$(basename "$deb")
        cp "$deb" "$amd64_deb"
    fi
    stage "$release: tools/package.sh"

    if [ "$release" = bookworm ]; then
        inside "$test" "cd '$root' && bash tools/package.sh arm64" >"$work/arm64-package.log" 2>&1 ||
            { tail -n 60 "$work/arm64-package.log"; exit 1; }
        no_warnings "$work/arm64-package.log" "the arm64 build"
        arm64_deb=$(ls "$test$root"/build-arm64/centrovka_*_arm64.deb)
        echo "arm64 package: $(basename "$arm64_deb"), Depends: $(dpkg-deb -f "$arm64_deb" Depends)"
        cp "$arm64_deb" "$work/"
        stage "$release: tools/package.sh arm64 (cross-built)"
        cp "$arm64_deb" "$test/tmp/"
        inside "$test" "DEBIAN_FRONTEND=noninteractive apt-get install -qq -y --no-install-recommends /tmp/$(basename "$arm64_deb")" \
            >"$work/arm64-install.log" 2>&1 || { cat "$work/arm64-install.log"; exit 1; }
        [ "$(inside "$test" "dpkg-query -W -f='\${Architecture}' centrovka")" = arm64 ] || exit 1
        desktop "chroot '$test' /usr/bin/env -i DISPLAY=\"\$DISPLAY\" /bin/sh -c 'cd /usr/share/centrovka && exec qemu-aarch64 /usr/lib/centrovka/centrovka'" 120
        stage "$release: the arm64 package installed, its program under qemu-aarch64 (worked example, F10)"
    fi
    unmount_all
    remove "$test"

    # The package in the untouched system: apt brings what it needs; the program starts through the
    # installed launcher from the root folder.
    prepare "$base"
    cp "$amd64_deb" "$base/tmp/"
    inside "$base" "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -qq -y --no-install-recommends /tmp/$(basename "$amd64_deb")" \
        >"$work/$release-install.log" 2>&1 || { cat "$work/$release-install.log"; exit 1; }
    desktop "chroot '$base' /usr/bin/env -i DISPLAY=\"\$DISPLAY\" /usr/bin/centrovka" 60
    stage "$release: $(basename "$amd64_deb") installed with apt, started (worked example, F10)"
    unmount_all
    [ -n "${KEEP:-}" ] || remove "$base"
done
echo "== debian: all done in $((SECONDS - total_start)) s"
