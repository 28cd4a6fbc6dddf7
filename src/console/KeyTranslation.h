#pragma once

#include <Qt>

#include <optional>

namespace chromamatch {

// A key-down as the bindings see it: the Windows virtual-key code alone, as
// no binding reads the modifiers held with it.
struct VirtualKeyDown {
    int keyCode;
};

// Translates a Qt key press. Keys without a code of ours give 0, so they still
// run the stages that run for every key. The focus keys give nothing.
std::optional<VirtualKeyDown> TranslateKey(int qtKey, Qt::KeyboardModifiers modifiers);

// Tab and Shift+Tab, which the toolkit takes for moving the focus, so that
// they have no effect at all. With Ctrl or Alt held, Tab is an ordinary
// key-down of code 9.
bool IsFocusKey(int qtKey, Qt::KeyboardModifiers modifiers);

// Alt+F4, the system's close command (not with Ctrl, which makes it an
// ordinary key-down as on the original platform).
bool IsCloseCommand(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace chromamatch
