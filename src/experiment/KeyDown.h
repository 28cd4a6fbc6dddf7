#pragma once

#include "experiment/ExperimentState.h"
#include "experiment/World.h"

namespace chromamatch {

// Windows virtual-key codes of the bound keys.
namespace VirtualKey {
inline constexpr int Back = 8;
inline constexpr int Return = 13;
inline constexpr int Alt = 18;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int LetterS = 83;
inline constexpr int Add = 107;  // numeric keypad plus
inline constexpr int Subtract = 109;  // numeric keypad minus
inline constexpr int F4 = 115;
}  // namespace VirtualKey

// One key-down event: the twelve stages in order, for every key. Bindings go
// by the key code alone: Shift, Ctrl and Alt do not reach them.
void FormKeyDown(ExperimentState& state, const World& world, int keyCode);

}  // namespace chromamatch
