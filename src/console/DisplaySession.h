#pragma once

#include "experiment/PointerPlacer.h"

#include <QString>

namespace chromamatch {

// The desktop session the program's windows are in, as far as pointer
// placement is concerned.
enum class DisplaySession {
    // A plain X server: it owns the pointer and warps it when asked.
    X11,
    // An X client of Xwayland inside a Wayland session: the compositor owns
    // the pointer and follows a warp only while the X cursor is hidden.
    Xwayland,
    // A native Wayland client: a client cannot move the pointer.
    Wayland,
    // Any other platform (offscreen, in tests): placement is believed.
    Other,
};

// Before the application object is made: in a Wayland session, runs the
// program through Xwayland (the xcb platform) unless the user chose a
// platform, by QT_QPA_PLATFORM or -platform, or there is no X display.
void PreferXwaylandInWaylandSession(int argc, char** argv);

// Once the application object exists: the session it runs in, from the
// platform Qt took and, for xcb, the server's XWAYLAND extension.
DisplaySession DetectDisplaySession();

PlacementTrust TrustOf(DisplaySession session);

// What the set-up line adds: nothing for X11 and other platforms, so their
// line stays as it was.
QString DescribeSession(DisplaySession session);

// What the operator reads when a placement did not take effect.
QString MissedPlacementMessage(DisplaySession session);

}  // namespace chromamatch
