#include "runrecord/MonitorEdid.h"

#include <QGuiApplication>

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace chromamatch {

namespace {

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> Owned<Reply> Own(Reply* reply) { return Owned<Reply>(reply, &std::free); }

std::optional<std::string> OutputProperty(xcb_connection_t* connection, xcb_randr_output_t output, xcb_atom_t atom)
{
    // 256 bytes: the base block and one extension, in 32-bit units.
    const auto reply = Own(xcb_randr_get_output_property_reply(
        connection, xcb_randr_get_output_property(connection, output, atom, XCB_ATOM_ANY, 0, 64, 0, 0), nullptr));
    if (!reply || reply->format != 8 || reply->num_items == 0)
        return std::nullopt;
    const auto* data = reinterpret_cast<const char*>(xcb_randr_get_output_property_data(reply.get()));
    return std::string(data, xcb_randr_get_output_property_data_length(reply.get()));
}

}  // namespace

std::optional<std::string> MonitorEdid(const std::string& outputName)
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr)
        return std::nullopt;
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (randr == nullptr || !randr->present)
        return std::nullopt;

    const auto atom = Own(xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, 4, "EDID"), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return std::nullopt;

    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection)); roots.rem; xcb_screen_next(&roots)) {
        const auto resources = Own(xcb_randr_get_screen_resources_current_reply(
            connection, xcb_randr_get_screen_resources_current(connection, roots.data->root), nullptr));
        if (!resources)
            continue;
        const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(resources.get());
        const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
        for (int i = 0; i < count; ++i) {
            const auto info = Own(xcb_randr_get_output_info_reply(
                connection, xcb_randr_get_output_info(connection, outputs[i], resources->config_timestamp), nullptr));
            if (!info)
                continue;
            const std::string name(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
                xcb_randr_get_output_info_name_length(info.get()));
            if (name == outputName)
                return OutputProperty(connection, outputs[i], atom->atom);
        }
    }
    return std::nullopt;
}

}  // namespace chromamatch
