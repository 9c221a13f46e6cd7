# shellcheck shell=bash disable=SC2034
# openbox, LXDE's and LXQt's window manager.
wm_command=(openbox --sm-disable)
# Where the soak's log of the manager says why the keyboard went where it went.
wm_trace=(--debug-focus)
# The title bar's buttons stand at its right end, 16 pixels apart: minimise, maximise (drawn, greyed where
# the window cannot be maximised), close. Minimise's middle beside close, from the frame's top right, and
# the maximise button between them:
wm_minimise_button="26 8"
wm_maximise_button="16 always"
# The window menu opens from the icon at the title bar's left end: from the frame's left, its width.
wm_menu_icon="0 22"
# The close button: from the frame's right end, the width it covers.
wm_close_button="0 22"
