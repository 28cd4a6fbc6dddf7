// A virtual pointer for a wlroots compositor (the wlr virtual-pointer
// protocol, version 1), kept for the whole test: sway 1.7 can crash when such
// a device goes while a client holds a pointer constraint, which Xwayland
// takes to emulate warps. Reads commands from standard input, one a line:
//   motion DX DY   relative motion, in pixels
//   press | release   the left button
// and answers each with "done" once the compositor has taken it.
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

// The protocol's interfaces, as its XML declares them; only the requests
// this tool sends matter, but every request before them keeps its opcode.
extern const wl_interface VirtualPointerInterface;

const wl_interface* CreateTypes[] = {&wl_seat_interface, &VirtualPointerInterface};
const wl_message ManagerRequests[] = {
    {"create_virtual_pointer", "?on", CreateTypes},
    {"destroy", "", nullptr},
};
const wl_interface ManagerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 2, ManagerRequests, 0, nullptr};

const wl_interface* NoTypes[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
const wl_message PointerRequests[] = {
    {"motion", "uff", NoTypes},
    {"motion_absolute", "uuuuu", NoTypes},
    {"button", "uuu", NoTypes},
    {"axis", "uuf", NoTypes},
    {"frame", "", nullptr},
    {"axis_source", "u", NoTypes},
    {"axis_stop", "uu", NoTypes},
    {"axis_discrete", "uufi", NoTypes},
    {"destroy", "", nullptr},
};
const wl_interface VirtualPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9, PointerRequests, 0, nullptr};

enum Request : uint32_t { Motion = 0, Button = 2, Frame = 4, Destroy = 8 };
constexpr uint32_t ManagerDestroy = 1;
constexpr uint32_t LeftButton = 0x110;  // BTN_LEFT of linux/input-event-codes.h

struct Globals {
    wl_seat* seat = nullptr;
    wl_proxy* manager = nullptr;
};

void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* globals = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
        globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, ManagerInterface.name) == 0)
        globals->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &ManagerInterface, 1));
}

void GlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener RegistryListener = {Global, GlobalRemove};

uint32_t timeMs = 0;

}  // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::cerr << "virtual-pointer: no Wayland display\n";
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &globals);
    wl_display_roundtrip(display);
    if (!globals.manager) {
        std::cerr << "virtual-pointer: the compositor offers no virtual pointers\n";
        return 1;
    }
    wl_proxy* pointer =
        wl_proxy_marshal_constructor(globals.manager, 0, &VirtualPointerInterface, globals.seat, nullptr);
    wl_display_roundtrip(display);
    std::cout << "ready" << std::endl;

    std::string command;
    while (std::cin >> command) {
        // Event times in milliseconds, increasing as the protocol asks; a
        // press a second after the last event, so that no two clicks make a
        // double click (whose interval the toolkit takes from these times).
        timeMs += command == "press" ? 1000 : 10;
        if (command == "motion") {
            int dx = 0;
            int dy = 0;
            std::cin >> dx >> dy;
            wl_proxy_marshal(pointer, Motion, timeMs, wl_fixed_from_int(dx), wl_fixed_from_int(dy));
        } else if (command == "press" || command == "release") {
            wl_proxy_marshal(pointer, Button, timeMs, LeftButton,
                command == "press" ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
        } else {
            std::cerr << "virtual-pointer: unknown command " << command << '\n';
            continue;
        }
        wl_proxy_marshal(pointer, Frame);
        if (wl_display_roundtrip(display) < 0) {
            std::cerr << "virtual-pointer: the compositor went away\n";
            return 1;
        }
        std::cout << "done" << std::endl;
    }
    wl_proxy_marshal(pointer, Destroy);
    wl_proxy_destroy(pointer);
    wl_display_roundtrip(display);
    // Every proxy is freed before the connection goes, which frees none.
    wl_proxy_marshal(globals.manager, ManagerDestroy);
    wl_proxy_destroy(globals.manager);
    if (globals.seat)
        wl_seat_destroy(globals.seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
