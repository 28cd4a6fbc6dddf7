#include "WindowSystemFacts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace vsgv8 {

namespace {

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> Owned<Reply> Own(Reply* reply) { return Owned<Reply>(reply, &std::free); }

xcb_connection_t* XConnection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

std::optional<XVisual> FindVisual(xcb_connection_t* connection, xcb_visualid_t id)
{
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection)); roots.rem; xcb_screen_next(&roots))
        for (auto depths = xcb_screen_allowed_depths_iterator(roots.data); depths.rem; xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == id)
                    return XVisual{visuals.data->bits_per_rgb_value, visuals.data->red_mask, visuals.data->green_mask,
                        visuals.data->blue_mask};
    return std::nullopt;
}

// The window's rectangle on its root window, device pixels.
std::optional<QRect> ServerGeometry(xcb_connection_t* connection, xcb_window_t window)
{
    auto geometry = Own(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!geometry)
        return std::nullopt;
    auto origin = Own(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, geometry->root, 0, 0), nullptr));
    if (!origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

QRect Scaled(const QRect& rect, qreal ratio)
{
    return QRect(static_cast<int>(std::lround(rect.x() / ratio)), static_cast<int>(std::lround(rect.y() / ratio)),
        static_cast<int>(std::lround(rect.width() / ratio)), static_cast<int>(std::lround(rect.height() / ratio)));
}

// Of the screens of one X screen (one root), the one that holds most of
// `area`; the X screens of one server each start at (0, 0).
QScreen* ScreenHolding(const QScreen& sibling, const QRect& area)
{
    QScreen* best = nullptr;
    long long most = 0;
    for (QScreen* screen : sibling.virtualSiblings()) {
        const QRect common = screen->geometry() & area;
        const long long overlap = static_cast<long long>(common.width()) * common.height();
        if (overlap > most) {
            most = overlap;
            best = screen;
        }
    }
    return best;
}

}  // namespace

SurfaceFacts AskSurface(const QWindow& window)
{
    SurfaceFacts facts;
    const QString platform = QGuiApplication::platformName();
    if (xcb_connection_t* connection = XConnection()) {
        facts.system = WindowSystem::X11;
        const auto id = static_cast<xcb_window_t>(window.winId());
        if (auto attributes =
                Own(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr)))
            facts.visual = FindVisual(connection, attributes->visual);
        return facts;
    }
    if (platform.startsWith(QLatin1String("wayland")))
        facts.system = WindowSystem::Wayland;
    const QSurfaceFormat format = window.format();
    facts.redBufferSize = format.redBufferSize();
    facts.greenBufferSize = format.greenBufferSize();
    facts.blueBufferSize = format.blueBufferSize();
    return facts;
}

WindowWhere AskWhere(const QWindow& window)
{
    WindowWhere where;
    where.geometry = window.geometry();
    QScreen* screen = window.screen();
    if (xcb_connection_t* connection = XConnection())
        if (const auto server = ServerGeometry(connection, static_cast<xcb_window_t>(window.winId()))) {
            where.geometry = Scaled(*server, window.devicePixelRatio());
            screen = screen ? ScreenHolding(*screen, where.geometry) : nullptr;
        }
    if (screen) {
        where.screenName = screen->name();
        where.screenGeometry = screen->geometry();
    }
    return where;
}

}  // namespace vsgv8
