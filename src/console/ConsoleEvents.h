#pragma once

namespace chromamatch {

// What the window's events do, once the window toolkit has decided that they
// reach the experiment: the window routes, this acts. Any of them may throw a
// std::exception, which the window shows in the error box.
class ConsoleEvents {
public:
    virtual ~ConsoleEvents() = default;
    // A pointer move at (x, y), window pixels from the top-left corner.
    virtual void MouseMove(int x, int y) = 0;
    // A left press on the window's surface released inside the window.
    virtual void Click() = 0;
    // A key-down with its Windows virtual-key code.
    virtual void KeyDown(int keyCode) = 0;
    // Runs before a close that our own key handling did not start (window
    // manager, signal); the window stays open when it throws.
    virtual void BeforeClose() = 0;
};

}  // namespace chromamatch
