# shellcheck shell=bash disable=SC2034
# mutter, GNOME's window manager, as an X11 one (GNOME on Xorg; on Wayland it serves the program through
# XWayland with the same rules). It composites always.
wm_command=(mutter --x11 --replace --sm-disable)
wm_session_bus=true
# GNOME's title bars show only a close button; the one setting a user changes for more (GNOME Tweaks'
# "Titlebar Buttons") puts minimise beside it, read here from a settings file of the session.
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
