#include "experiment/KeyDown.h"

#include "experiment/ClosingReport.h"
#include "experiment/WhiteAndPresets.h"

namespace chromamatch {

void FormKeyDown(ExperimentState& state, const World& world, int keyCode)
{
    // Alt+F4 is F4 here, so it writes the report before the console closes
    // the window.
    if (keyCode == VirtualKey::Add)
        AdjustWhite(state, world, +1);
    if (keyCode == VirtualKey::Subtract)
        AdjustWhite(state, world, -1);
    if (keyCode == VirtualKey::Down)
        SelectParameter(state, world, +1);
    if (keyCode == VirtualKey::Up)
        SelectParameter(state, world, -1);
    ShowParameterMarkers(state, world);
    ShowWhite(state, world);
    if (keyCode == VirtualKey::Right)
        SelectPreset(state, world, +1);
    if (keyCode == VirtualKey::Left)
        SelectPreset(state, world, -1);
    ShowPresetMarkers(state, world);
    if (keyCode == VirtualKey::Back)
        StorePreset(state, world);
    if (keyCode == VirtualKey::Return)
        LoadPreset(state, world);
    // The screen's help text names the 's' key for saving, so the letter S
    // writes the same report as F4.
    if (keyCode == VirtualKey::F4 || keyCode == VirtualKey::LetterS)
        WriteClosingReport(state, world);
}

}  // namespace chromamatch
