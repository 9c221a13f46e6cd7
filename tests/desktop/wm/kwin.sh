# shellcheck shell=bash disable=SC2034
# KWin, KDE Plasma's window manager, on X11, its windows framed by the Breeze decoration. Compositing is
# off: on Xvfb it renders through the processor's OpenGL, which a loaded machine cannot spare.
wm_command=(kwin_x11 --replace)
wm_session_bus=true
wm_env=(KWIN_COMPOSE=N QT_QPA_PLATFORM=xcb)
# Breeze's title bar: the window menu's button (the window's icon) at the left end; minimise, maximise
# (where the window may be maximised) and close at the right. Minimise's middle beside close, from the
# frame's top right, and the maximise button between them:
wm_minimise_button="54 20"
wm_maximise_button="34 allowed"
# The window menu opens from the title bar: from the frame's left end, the width.
wm_menu_icon="0 40"
# The close button: from the frame's right end, the width it covers.
wm_close_button="0 36"
