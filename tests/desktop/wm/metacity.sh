# shellcheck shell=bash disable=SC2034
# metacity, the ancestor of MATE's marco and of mutter.
wm_command=(metacity --replace --sm-disable)
wm_session_bus=true
# As GNOME's, its title bars show only a close button unless the user asks for more.
wm_env=(GSETTINGS_BACKEND=keyfile)
wm_settings="[org/gnome/desktop/wm/preferences]
button-layout=':minimize,close'"
# Title bar: no window menu's icon; minimise (where allowed) and close at the right end. Minimise's middle
# from the frame's top right:
wm_minimise_button="52 18"
# No part of the title bar opens the window menu on a left click.
wm_menu_icon="0 0"
# The close button: from the frame's right end, the width it covers.
wm_close_button="0 34"
