# shellcheck shell=bash disable=SC2034
# openbox, LXDE's and LXQt's window manager.
wm_command=(openbox --sm-disable)
# Where the soak's log of the manager says why the keyboard went where it went.
wm_trace=(--debug-focus)
# The title bar's buttons stand at its right end, 16 pixels apart: minimise, maximise (drawn, greyed where
# the window cannot be maximised), close. Minimise's middle, from the frame's top right:
wm_minimise_button="42 8"
# The window menu opens from the icon at the title bar's left end: from the frame's left, its width.
wm_menu_icon="0 22"
# The close button: from the frame's right end, the width it covers.
wm_close_button="0 22"
