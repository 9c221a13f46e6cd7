#!/usr/bin/env bash
# Installs the Debian packages one kind of work needs, only when some are missing:
#
#   bash tools/deps.sh run       build and start the program (the default)
#   bash tools/deps.sh test      the above, plus every test suite (the desktop suite under openbox)
#   bash tools/deps.sh harden    the test set, plus the other desktops the hardening stage checks
#   bash tools/deps.sh cross     the test set, plus the cross tool chains and emulators (tools/cross.sh)
#   bash tools/deps.sh bench     the above run set, plus the benchmarks and their probes
#   bash tools/deps.sh package   the above run set, plus what CPack needs for the .deb
#   bash tools/deps.sh arm64     the package set, plus Debian's ARM64 cross compiler, Qt for ARM64 beside
#                                this machine's (multiarch: adds the arm64 architecture to dpkg) and qemu
#   bash tools/deps.sh debian    the test set, plus debootstrap for the Debian systems of tools/debian.sh
#   bash tools/deps.sh windows   the cross set, plus what building Qt for Windows from Debian's source,
#                                the zip and the program's run under wine need (tools/windows.sh)
set -euo pipefail

# Building and running: the compiler and build tools, Qt and its Russian texts, xcb (the keyboard handed
# between the windows on X11), qpdf (the manual's outline), the fonts the windows ask for.
run=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev libxcb1-dev qt6-translations-l10n libqpdf-dev
  fonts-dejavu-core fonts-liberation2
)
# Names that differ between the releases: the clang runtime carries clang's version (14 on Debian 12,
# 19 on Debian 13).
. /etc/os-release
case "${VERSION_ID:-}" in
  12) clang_rt=libclang-rt-14-dev ;;
  *) clang_rt=libclang-rt-19-dev ;;
esac
# The tests: GoogleTest and the exact reference (GMP, MPFR); the desktop suite runs the program on Xvfb
# under five window managers (openbox; mutter, GNOME's; KWin with its Breeze frames, KDE's; xfwm4,
# Xfce's; metacity, MATE's marco's ancestor), those of the big desktops with a session bus of their own
# (dbus-daemon; dbus-x11 as a desktop session has it), drives it with xdotool, reads the screen with wmctrl and x11-utils (xprop, xwininfo) and
# the results through the clipboard (xclip), keeps a screenshot of a failure (imagemagick) and builds a
# Russian locale (locales); a protocol tracer (xtrace) slows the window manager down as a busy machine
# does; poppler reads the built manual; the soak driver sends its input through Xlib
# and XTest (libx11-dev, libxtst-dev); the install test validates the menu entry (desktop-file-utils) and
# the software-centre description (appstream) and starts the entry with gio; clang and its runtime build
# the fuzzers; ccache lets the several builds of the same sources share their compilations. GNOME on
# Wayland: mutter as a headless compositor with XWayland, and Qt's Wayland plugin for the session
# without it (procps finds the XWayland mutter starts).
test=(
  libgtest-dev libgmp-dev libmpfr-dev
  xvfb openbox dbus-daemon procps
  xdotool wmctrl x11-utils xclip xtrace imagemagick locales libx11-dev libxtst-dev
  poppler-utils
  desktop-file-utils libglib2.0-bin appstream
  clang "$clang_rt" ccache
)
# The core on other platforms: GoogleTest's sources to build it for them, the ARM64 compiler and qemu,
# MinGW-w64 and wine.
cross=(googletest g++-aarch64-linux-gnu qemu-user g++-mingw-w64-x86-64 wine64)
# Windows: the POSIX-threads MinGW-w64 compiler Qt needs, dpkg-dev to unpack Qt's source package, the
# fonts the windows name under wine (fonts-wine), and zip and unzip for the portable zip.
windows=(g++-mingw-w64-x86-64-posix dpkg-dev fonts-wine zip unzip)
# The other desktops the hardening stage checks: GNOME's mutter (X11, and headless on Wayland with
# XWayland or Qt's Wayland plugin), KDE's KWin with its Breeze frames, Xfce's xfwm4, metacity.
desktops=(mutter kwin-x11 kwin-style-breeze xfwm4 metacity dbus-x11 xwayland qt6-wayland)
# Benchmarks: Google Benchmark; strace lists the files the start-up opens, valgrind counts instructions
# (its callgrind.h marks the span a probe counts); the start-up is timed on Xvfb as on an X11 desktop.
bench=(libbenchmark-dev strace valgrind xvfb)
# CPack's Debian generator finds the libraries' packages with `file` and dpkg-shlibdeps.
package=(file)
# The ARM64 package: the program cross-built against Debian's arm64 Qt (the machine's own Qt gives the
# build tools), its build-time generators and the program itself run under qemu-aarch64.
arm64=(
  crossbuild-essential-arm64 qemu-user
  qt6-base-dev:arm64 qt6-svg-dev:arm64 libgl-dev:arm64 libxcb1-dev:arm64 libqpdf-dev:arm64
)

wanted=("${run[@]}")
case "${1:-run}" in
  run) ;;
  test) wanted+=("${test[@]}") ;;
  harden) wanted+=("${test[@]}" "${desktops[@]}") ;;
  cross) wanted+=("${test[@]}" "${cross[@]}") ;;
  bench) wanted+=("${bench[@]}") ;;
  package) wanted+=("${package[@]}") ;;
  arm64) wanted+=("${package[@]}" "${arm64[@]}") ;;
  debian) wanted+=("${test[@]}" debootstrap) ;;
  windows) wanted+=("${test[@]}" "${cross[@]}" "${windows[@]}") ;;
  *) echo "usage: $0 [run|test|harden|cross|bench|package|arm64|debian|windows]" >&2; exit 2 ;;
esac

# On a fresh system the font cache may still be missing or stale (fontconfig's trigger not run yet, fonts
# installed since): every process that reads fonts then scans them all at its start, each window manager
# and each start of the program under test, and a busy machine's window manager comes up late. Built once
# here; when it is current this costs a few milliseconds.
refresh_fonts() {
  case "${1:-run}" in test | harden | cross | debian) command -v fc-cache >/dev/null && fc-cache || true ;; esac
}

# A package whose triggers are still pending is installed and usable.
missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case "$status" in
    "install ok installed" | "install ok triggers-pending" | "install ok triggers-awaited") ;;
    *) missing+=("$p") ;;
  esac
done
((${#missing[@]})) || { refresh_fonts "${1:-run}"; exit 0; }

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
# Another package manager (unattended upgrades, a software centre) may hold the lock for a while:
# wait for it instead of failing.
apt=(apt-get -o DPkg::Lock::Timeout=600 -qq)
if [ "${1:-}" = arm64 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${sudo_cmd[@]}" dpkg --add-architecture arm64
fi
"${sudo_cmd[@]}" "${apt[@]}" update
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
refresh_fonts "${1:-run}"
