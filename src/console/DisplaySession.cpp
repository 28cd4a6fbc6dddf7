#include "console/DisplaySession.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <xcb/xcb.h>

namespace chromamatch {

namespace {

bool Given(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

bool WaylandSessionEnvironment()
{
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return Given("WAYLAND_DISPLAY") || (type && std::string_view(type) == "wayland");
}

bool PlatformOptionGiven(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-platform" || arg == "--platform" || arg.starts_with("-platform=") ||
            arg.starts_with("--platform="))
            return true;
    }
    return false;
}

// Xwayland announces itself by the XWAYLAND extension (from version 23) and
// names its RandR outputs XWAYLAND0, XWAYLAND1, ... (every version).
bool ServerIsXwayland()
{
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->name().startsWith(QLatin1String("XWAYLAND")))
            return true;
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    constexpr const char* Name = "XWAYLAND";
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        connection, xcb_query_extension(connection, static_cast<uint16_t>(std::strlen(Name)), Name), nullptr);
    const bool present = reply && reply->present;
    std::free(reply);
    return present;
}

}  // namespace

void PreferXwaylandInWaylandSession(int argc, char** argv)
{
    if (WaylandSessionEnvironment() && Given("DISPLAY") && !Given("QT_QPA_PLATFORM") &&
        !PlatformOptionGiven(argc, argv))
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
}

DisplaySession DetectDisplaySession()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return ServerIsXwayland() ? DisplaySession::Xwayland : DisplaySession::X11;
    if (platform.startsWith(QLatin1String("wayland")))
        return DisplaySession::Wayland;
    return DisplaySession::Other;
}

PlacementTrust TrustOf(DisplaySession session)
{
    switch (session) {
    case DisplaySession::Xwayland:
        return PlacementTrust::Checked;
    case DisplaySession::Wayland:
        return PlacementTrust::Impossible;
    case DisplaySession::X11:
    case DisplaySession::Other:
        break;
    }
    return PlacementTrust::Trusted;
}

QString DescribeSession(DisplaySession session)
{
    switch (session) {
    case DisplaySession::Xwayland:
        return QStringLiteral("Wayland session, through Xwayland");
    case DisplaySession::Wayland:
        return QStringLiteral("Wayland session, native: the pointer cannot be placed");
    case DisplaySession::X11:
    case DisplaySession::Other:
        break;
    }
    return {};
}

QString MissedPlacementMessage(DisplaySession session)
{
    const QString marked = QStringLiteral(
        "The pointer was not put on the start point, so trials do not begin where the journal's trial start "
        "says; their rows have start_reached 0.");
    if (session == DisplaySession::Wayland)
        return marked +
            QStringLiteral(
                " A native Wayland window cannot place the pointer: start chromamatch with neither "
                "QT_QPA_PLATFORM=wayland nor -platform wayland, so that it runs through Xwayland, or "
                "log in to an X11 session.");
    return marked +
        QStringLiteral(
            " The compositor ignored the placement: log in to an X11 session, or let the compositor lock the "
            "pointer for Xwayland (in sway: seat * pointer_constraint enable), or use a compositor that offers "
            "Xwayland the pointer-constraints and relative-pointer protocols. (weston misses only the first "
            "trial: it lets the pointer be placed once the window has been clicked.)");
}

}  // namespace chromamatch
