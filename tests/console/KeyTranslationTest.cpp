#include "console/KeyTranslation.h"

#include "experiment/KeyDown.h"

#include "ConsoleFixture.h"

namespace chromamatch {

namespace {

using Log = std::vector<std::string>;

struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Log expected;  // what reaches the key-down handler
};

std::string KeyEntry(int code) { return "Key " + std::to_string(code); }

const KeyCase keyCases[] = {
    {"keypad plus is VK_ADD", Qt::Key_Plus, Qt::KeypadModifier, {KeyEntry(VirtualKey::Add)}},
    {"main plus is not VK_ADD", Qt::Key_Plus, Qt::NoModifier, {KeyEntry(187)}},
    {"keypad minus is VK_SUBTRACT", Qt::Key_Minus, Qt::KeypadModifier, {KeyEntry(VirtualKey::Subtract)}},
    {"main minus is not VK_SUBTRACT", Qt::Key_Minus, Qt::NoModifier, {KeyEntry(189)}},
    {"Return", Qt::Key_Return, Qt::NoModifier, {KeyEntry(VirtualKey::Return)}},
    {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, {KeyEntry(VirtualKey::Return)}},
    {"letter S is 83, not the report key", Qt::Key_S, Qt::NoModifier, {KeyEntry(VirtualKey::LetterS)}},
    {"Alt+S is S", Qt::Key_S, Qt::AltModifier, {KeyEntry(VirtualKey::LetterS)}},
    {"F4", Qt::Key_F4, Qt::NoModifier, {KeyEntry(VirtualKey::F4)}},
    {"Shift+F4 is F4", Qt::Key_F4, Qt::ShiftModifier, {KeyEntry(VirtualKey::F4)}},
    {"Ctrl+F4 is F4", Qt::Key_F4, Qt::ControlModifier, {KeyEntry(VirtualKey::F4)}},
    {"Left", Qt::Key_Left, Qt::NoModifier, {KeyEntry(VirtualKey::Left)}},
    {"Up with Shift acts as Up", Qt::Key_Up, Qt::ShiftModifier, {KeyEntry(VirtualKey::Up)}},
    {"Right", Qt::Key_Right, Qt::NoModifier, {KeyEntry(VirtualKey::Right)}},
    {"Down", Qt::Key_Down, Qt::NoModifier, {KeyEntry(VirtualKey::Down)}},
    {"Backspace", Qt::Key_Backspace, Qt::NoModifier, {KeyEntry(VirtualKey::Back)}},
    // QKeyEvent reports a modifier key's own press as held.
    {"Alt alone still runs the every-key stages", Qt::Key_Alt, Qt::NoModifier, {KeyEntry(VirtualKey::Alt)}},
    {"a key without a code of ours", Qt::Key_Launch0, Qt::NoModifier, {KeyEntry(0)}},
    {"Tab does nothing", Qt::Key_Tab, Qt::NoModifier, {}},
    {"Shift+Tab does nothing", Qt::Key_Backtab, Qt::ShiftModifier, {}},
    {"Ctrl+Tab is code 9", Qt::Key_Tab, Qt::ControlModifier, {KeyEntry(9)}},
    {"Ctrl+Shift+Tab is code 9", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, {KeyEntry(9)}},
};

class KeyTranslationTest : public ConsoleFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTranslationTest, AKeyPressReachesTheKeyDownHandlerWithItsVirtualKeyCode)
{
    const KeyCase& c = GetParam();
    // Sent as one event, without QTest's separate presses of the modifiers.
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
    QKeyEvent release(QEvent::KeyRelease, c.key, c.modifiers);
    QApplication::sendEvent(&window, &press);
    QApplication::sendEvent(&window, &release);
    EXPECT_EQ(events.log, c.expected);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &window);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTranslationTest, ::testing::ValuesIn(keyCases), [](const ::testing::TestParamInfo<KeyCase>& info) {
        std::string name;
        for (const char* c = info.param.name; *c != '\0'; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

using KeyDeliveryTest = ConsoleFixture;

TEST_F(KeyDeliveryTest, KeysReachTheHandlerWhileThePointerRestsOnALabel)
{
    Move(Over(45));
    QTest::keyClick(&window, Qt::Key_Right);
    EXPECT_EQ(events.log, Log{KeyEntry(VirtualKey::Right)});
}

TEST(CloseCommandTest, OnlyAltF4WithoutCtrlIsTheCloseCommand)
{
    EXPECT_TRUE(IsCloseCommand(Qt::Key_F4, Qt::AltModifier));
    EXPECT_TRUE(IsCloseCommand(Qt::Key_F4, Qt::AltModifier | Qt::ShiftModifier));
    EXPECT_FALSE(IsCloseCommand(Qt::Key_F4, Qt::NoModifier));
    EXPECT_FALSE(IsCloseCommand(Qt::Key_F4, Qt::ShiftModifier));
    EXPECT_FALSE(IsCloseCommand(Qt::Key_F4, Qt::ControlModifier));
    EXPECT_FALSE(IsCloseCommand(Qt::Key_F4, Qt::AltModifier | Qt::ControlModifier));
    EXPECT_FALSE(IsCloseCommand(Qt::Key_S, Qt::AltModifier));
}

}  // namespace

}  // namespace chromamatch
