# shellcheck shell=bash disable=SC2034
# xfwm4, Xfce's window manager, with its compositor off (on Xvfb it only costs time) and no session
# manager to register with.
wm_command=(xfwm4 --compositor=off --sm-client-disable)
wm_session_bus=true
# Title bar: the window menu's icon at the left end; at the right shade, minimise, maximise and close,
# each shown only where the window allows it. Minimise's middle beside close, from the frame's top right,
# and the maximise button between them:
wm_minimise_button="39 15"
wm_maximise_button="23 allowed"
# The window menu opens from the title bar: from the frame's left end, the width.
wm_menu_icon="0 32"
# The close button: from the frame's right end, the width it covers.
wm_close_button="0 30"
