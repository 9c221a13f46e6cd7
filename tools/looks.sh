#!/usr/bin/env bash
# Compares how two builds of the program draw the start screen and the calculator, pixel by pixel: each is
# started on its own Xvfb (no window manager) at the display scales given, the start screen is captured,
# F9 opens the calculator, and that is captured too. Prints the count of differing pixels per picture and
# leaves the pictures and difference images in OUT.
#
# Without a window manager the calculator now and then comes up with a band of it never painted (black),
# in old and new builds alike; a difference is therefore shot again, up to three rounds, and the rounds
# taken are printed.
#
#   bash tools/looks.sh BEFORE_PROGRAM AFTER_PROGRAM OUT [SCALE...]   (scales default to 1 1.25 2)
set -euo pipefail
before=$1 after=$2 out=$3
shift 3
scales=("$@")
((${#scales[@]})) || scales=(1 1.25 2)
mkdir -p "$out"
# shellcheck source=xsession.sh
. "$(dirname "$0")/xsession.sh"
trap xsession_stop EXIT

shoot() { # program, scale, name prefix
    local program=$1 scale=$2 prefix=$3 pid id
    xsession_start 1600x1200 20
    (cd "$(dirname "$program")" && QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale exec "$program") >/dev/null 2>&1 &
    pid=$!
    window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
    for _ in $(seq 50); do id=$(window "ООО Ливарта") && [ -n "$id" ] && break; sleep 0.2; done
    sleep 1 # everything painted
    import -window "$id" "$out/$prefix-start.png"
    xdotool key --window "$id" F9
    for _ in $(seq 50); do id=$(window "Центровка механизмов") && [ -n "$id" ] && break; sleep 0.2; done
    sleep 1
    import -window "$id" "$out/$prefix-calculator.png"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    xsession_stop
}

for scale in "${scales[@]}"; do
    for round in 1 2 3; do
        shoot "$before" "$scale" "before-$scale"
        shoot "$after" "$scale" "after-$scale"
        report=() same=true
        for picture in start calculator; do
            differing=$(compare -metric AE "$out/before-$scale-$picture.png" "$out/after-$scale-$picture.png" \
                "$out/difference-$scale-$picture.png" 2>&1 || true)
            size=$(identify -format '%wx%h' "$out/after-$scale-$picture.png")
            [ "$differing" = 0 ] || same=false
            report+=("$(printf '  scale %-5s %-11s %s: %s pixels differ' "$scale" "$picture" "$size" "$differing")")
        done
        $same && break
    done
    for line in "${report[@]}"; do echo "$line (round $round)"; done
done
