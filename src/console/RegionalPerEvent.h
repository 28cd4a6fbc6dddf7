#pragma once

#include "console/ConsoleEvents.h"
#include "experiment/RegionalSource.h"

#include <optional>

namespace chromamatch {

// The regional settings as they stood when the current event began. They are
// read from the source once at the console's edge, so every label and report
// of one event uses the same settings and the locale is not parsed again for
// each of the many label texts of a move. A change of the user's settings
// shows from the next event on.
class RegionalPerEvent : public RegionalSource {
public:
    explicit RegionalPerEvent(const RegionalSource& source) : source_(source) {}

    // Reads the source anew; called as each event begins.
    void Take() { settings_ = source_.Current(); }

    RegionalSettings Current() const override
    {
        if (!settings_)
            settings_ = source_.Current();
        return *settings_;
    }

private:
    const RegionalSource& source_;
    mutable std::optional<RegionalSettings> settings_;
};

// The window's events, each preceded by taking the regional settings once.
class TakeRegionalFirst : public ConsoleEvents {
public:
    TakeRegionalFirst(ConsoleEvents& events, RegionalPerEvent& regional) : events_(events), regional_(regional) {}

    void MouseMove(int x, int y) override
    {
        regional_.Take();
        events_.MouseMove(x, y);
    }
    void Click() override
    {
        regional_.Take();
        events_.Click();
    }
    void KeyDown(int keyCode) override
    {
        regional_.Take();
        events_.KeyDown(keyCode);
    }
    void BeforeClose() override
    {
        regional_.Take();
        events_.BeforeClose();
    }

private:
    ConsoleEvents& events_;
    RegionalPerEvent& regional_;
};

}  // namespace chromamatch
