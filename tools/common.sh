# shellcheck shell=bash
# What the tools' scripts share; sourced by them.

# Started with an empty environment (env -i), bash keeps a PATH of its own without passing it on, and
# cmake then cannot find its own files: hand the system's on.
[ -n "$(printenv PATH)" ] || export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin

# stage NAME: how long the work since the previous stage (or since this file was read) took, under the
# script's own name, e.g. "== harden: fuzzing done in 130 s".
stage_start=$SECONDS
stage() {
    echo "== $(basename "$0" .sh): $1 done in $((SECONDS - stage_start)) s"
    stage_start=$SECONDS
}
