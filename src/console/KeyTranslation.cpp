#include "console/KeyTranslation.h"

#include "experiment/KeyDown.h"

namespace chromamatch {

namespace {

// Windows virtual-key codes of keys the bindings do not use but whose natural
// code is known; the rest give 0.
int UnboundCode(int qtKey, bool keypad)
{
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? 96 + (qtKey - Qt::Key_0) : '0' + (qtKey - Qt::Key_0);  // VK_NUMPAD0.., '0'..
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);  // VK_F1..
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;  // VK_TAB, with Shift too
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_AltGr:
        return VirtualKey::Alt;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Meta:
        return 91;  // VK_LWIN
    case Qt::Key_Asterisk:
        return keypad ? 106 : 0;  // VK_MULTIPLY
    case Qt::Key_Slash:
        return keypad ? 111 : 191;  // VK_DIVIDE, VK_OEM_2
    case Qt::Key_Period:
        return keypad ? 110 : 190;  // VK_DECIMAL, VK_OEM_PERIOD
    case Qt::Key_Comma:
        return keypad ? 110 : 188;  // VK_DECIMAL, VK_OEM_COMMA
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    default:
        return 0;
    }
}

}  // namespace

std::optional<VirtualKeyDown> TranslateKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (IsFocusKey(qtKey, modifiers))
        return std::nullopt;

    const bool keypad = modifiers & Qt::KeypadModifier;
    int code = 0;
    switch (qtKey) {
    // Only the keypad's plus and minus are bound; the main keyboard's give
    // VK_OEM_PLUS and VK_OEM_MINUS.
    case Qt::Key_Plus:
        code = keypad ? VirtualKey::Add : 187;
        break;
    case Qt::Key_Minus:
        code = keypad ? VirtualKey::Subtract : 189;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        code = VirtualKey::Return;
        break;
    case Qt::Key_Backspace:
        code = VirtualKey::Back;
        break;
    case Qt::Key_Left:
        code = VirtualKey::Left;
        break;
    case Qt::Key_Up:
        code = VirtualKey::Up;
        break;
    case Qt::Key_Right:
        code = VirtualKey::Right;
        break;
    case Qt::Key_Down:
        code = VirtualKey::Down;
        break;
    case Qt::Key_Alt:
        code = VirtualKey::Alt;
        break;
    default:
        code = UnboundCode(qtKey, keypad);
        break;
    }
    return VirtualKeyDown{code};
}

bool IsFocusKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    return (qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab) && !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
}

bool IsCloseCommand(int qtKey, Qt::KeyboardModifiers modifiers)
{
    return qtKey == Qt::Key_F4 && (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier);
}

}  // namespace chromamatch
