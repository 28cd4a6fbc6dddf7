#include "ScreenVideoTable.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace vsgv8 {

namespace {

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> Owned<Reply> Own(Reply* reply) { return Owned<Reply>(reply, &std::free); }

VideoTableReading Unavailable(std::string where, std::string reason)
{
    VideoTableReading reading;
    reading.kind = VideoTableReading::Kind::Unavailable;
    reading.where = std::move(where);
    reading.reason = std::move(reason);
    return reading;
}

// The CRTC that drives `screen`: the one of the RandR output of the
// screen's name (Qt names an X screen after its output or monitor) whose
// area is the screen's, else any one whose area is the screen's, in device
// pixels. The area counts with the name too, as the X screens of one server
// may each have an output of the same name (Xvfb names every one "screen").
xcb_randr_crtc_t FindCrtc(xcb_connection_t* connection, xcb_window_t root, const QScreen& screen)
{
    auto resources = Own(xcb_randr_get_screen_resources_current_reply(
        connection, xcb_randr_get_screen_resources_current(connection, root), nullptr));
    if (!resources)
        return XCB_NONE;
    const xcb_timestamp_t timestamp = resources->config_timestamp;
    const qreal ratio = screen.devicePixelRatio();
    const QRect area = screen.geometry();
    const auto drivesArea = [&](xcb_randr_crtc_t id) {
        auto crtc =
            Own(xcb_randr_get_crtc_info_reply(connection, xcb_randr_get_crtc_info(connection, id, timestamp), nullptr));
        return crtc && crtc->mode != XCB_NONE && crtc->x == std::lround(area.x() * ratio) &&
            crtc->y == std::lround(area.y() * ratio) && crtc->width == std::lround(area.width() * ratio) &&
            crtc->height == std::lround(area.height() * ratio);
    };
    const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int outputCount = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    const QByteArray name = screen.name().toUtf8();
    for (int i = 0; i < outputCount; ++i) {
        auto output = Own(xcb_randr_get_output_info_reply(
            connection, xcb_randr_get_output_info(connection, outputs[i], timestamp), nullptr));
        if (!output || output->crtc == XCB_NONE)
            continue;
        const auto* outputName = reinterpret_cast<const char*>(xcb_randr_get_output_info_name(output.get()));
        if (QByteArray(outputName, xcb_randr_get_output_info_name_length(output.get())) == name &&
            drivesArea(output->crtc))
            return output->crtc;
    }

    const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(resources.get());
    const int crtcCount = xcb_randr_get_screen_resources_current_crtcs_length(resources.get());
    for (int i = 0; i < crtcCount; ++i)
        if (drivesArea(crtcs[i]))
            return crtcs[i];
    return XCB_NONE;
}

VideoTableReading ReadRandrGamma(xcb_connection_t* connection, const QScreen& screen)
{
    const std::string where = "screen \"" + screen.name().toStdString() + "\"";
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_randr_id);
    if (!extension || !extension->present)
        return Unavailable(where, "the X server has no RandR extension");
    auto version = Own(xcb_randr_query_version_reply(connection, xcb_randr_query_version(connection, 1, 3), nullptr));
    if (!version || (version->major_version == 1 && version->minor_version < 2))
        return Unavailable(where, "the X server's RandR is older than 1.2, which has gamma ramps");

    xcb_randr_crtc_t crtc = XCB_NONE;
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection)); roots.rem && crtc == XCB_NONE;
         xcb_screen_next(&roots))
        crtc = FindCrtc(connection, roots.data->root, screen);
    if (crtc == XCB_NONE)
        return Unavailable(where, "no RandR CRTC drives the screen");

    const std::string crtcWhere = where + " (RandR CRTC " + std::to_string(crtc) + ")";
    xcb_generic_error_t* error = nullptr;
    auto gamma = Own(xcb_randr_get_crtc_gamma_reply(connection, xcb_randr_get_crtc_gamma(connection, crtc), &error));
    if (!gamma) {
        const std::string code = error ? " " + std::to_string(error->error_code) : std::string();
        std::free(error);
        return Unavailable(crtcWhere, "the X server refuses to give the CRTC's gamma ramp, error" + code);
    }
    VideoTableReading reading;
    reading.kind = VideoTableReading::Kind::Ramps;
    reading.where = crtcWhere;
    const int size = gamma->size;
    const std::uint16_t* channels[3] = {xcb_randr_get_crtc_gamma_red(gamma.get()),
        xcb_randr_get_crtc_gamma_green(gamma.get()), xcb_randr_get_crtc_gamma_blue(gamma.get())};
    for (int c = 0; c < 3; ++c)
        reading.ramps[static_cast<std::size_t>(c)].assign(channels[c], channels[c] + size);
    return reading;
}

}  // namespace

VideoTableReading ReadVideoTable(const QScreen& screen)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return {};
    if (platform == QLatin1String("xcb"))
        if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
            if (xcb_connection_t* connection = x11->connection())
                return ReadRandrGamma(connection, screen);
    return Unavailable("screen \"" + screen.name().toStdString() + "\"",
        "the library reads gamma ramps only from an X server, and the platform is \"" + platform.toStdString() + "\"");
}

}  // namespace vsgv8
