# shellcheck shell=bash disable=SC2034 source-path=SCRIPTDIR
# metacity, the ancestor of MATE's marco and of mutter: the same settings and title bar as mutter's.
. "$(dirname "${BASH_SOURCE[0]}")/mutter.sh"
wm_command=(metacity --replace --sm-disable)
