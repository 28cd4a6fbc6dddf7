#include "console/RunningConsole.h"

#include "experiment/StartUp.h"

namespace chromamatch {

RunningConsole::RunningConsole(const ConsoleAdapters& adapters)
    : window_(adapters.errors), state_(std::make_unique<ExperimentState>()), regional_(adapters.regional),
      labels_(window_),
      pointer_(window_), world_{labels_, adapters.tones, pointer_, adapters.stimulus, adapters.utcClock,
                             adapters.localClock, regional_, reports_, adapters.journal},
      experiment_(*state_, world_), events_(experiment_, regional_)
{}

RunningConsole::~RunningConsole() { window_.AttachEvents(nullptr); }

bool RunningConsole::Start()
{
    if (!Open())
        return false;
    PlaceFirstStartPoint();
    return true;
}

bool RunningConsole::Open()
{
    regional_.Take();
    if (!OpenAndInitialise(*state_, world_))
        return false;
    window_.AttachEvents(&events_);
    return true;
}

void RunningConsole::PlaceFirstStartPoint() { chromamatch::PlaceFirstStartPoint(*state_, world_); }

}  // namespace chromamatch
