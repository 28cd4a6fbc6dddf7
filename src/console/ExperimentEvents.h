#pragma once

#include "console/ConsoleEvents.h"

namespace chromamatch {

class ExperimentState;
struct World;

// The window's events as the experiment's operations: TrackPointer,
// RecordSample, FormKeyDown, and the closing report before a close.
class ExperimentEvents : public ConsoleEvents {
public:
    ExperimentEvents(ExperimentState& state, const World& world) : state_(state), world_(world) {}

    void MouseMove(int x, int y) override;
    void Click() override;
    void KeyDown(int keyCode) override;
    void BeforeClose() override;

private:
    ExperimentState& state_;
    const World& world_;
};

}  // namespace chromamatch
