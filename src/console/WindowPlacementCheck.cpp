#include "console/WindowPlacementCheck.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace chromamatch {

namespace {

// Between two looks, milliseconds.
constexpr int LookInterval = 100;
// How many looks a moved window has to reach its screen: 3 s, for a
// compositor on a loaded machine.
constexpr int SettleLooks = 30;

WindowSite SiteOf(const QWindow& window)
{
    WindowSite site;
    site.geometry = window.geometry();
    if (const QScreen* screen = window.screen()) {
        site.screenName = screen->name().toStdString();
        site.screenGeometry = screen->geometry();
    }
    return site;
}

}  // namespace

WindowPlacementCheck::WindowPlacementCheck(QWidget& control, StimulusWindow stimulus, Done done)
    : control_(control), stimulus_(std::move(stimulus)), done_(std::move(done))
{
    timer_.setSingleShot(true);
    timer_.setInterval(LookInterval);
    connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
}

void WindowPlacementCheck::Start() { timer_.start(); }

PlacementInput WindowPlacementCheck::Observe(bool& exposed) const
{
    PlacementInput input;
    const QScreen* primary = QGuiApplication::primaryScreen();
    input.controlScreen = primary ? primary->name().toStdString() : std::string();
    const QWindow* window = control_.windowHandle();
    exposed = window && window->isExposed();
    if (window)
        input.control = SiteOf(*window);
    const StimulusWindowPlacement stimulus = stimulus_.where();
    if (stimulus.window) {
        exposed = exposed && stimulus.shown;
        input.stimulus = WindowSite{stimulus.screenName,
            QRect(stimulus.screenX, stimulus.screenY, stimulus.screenWidth, stimulus.screenHeight),
            QRect(stimulus.x, stimulus.y, stimulus.width, stimulus.height)};
    }
    input.stimulusScreen = stimulus_.screen;
    input.preview = stimulus_.preview;
    input.stimulusMoves = moves_;
    return input;
}

void WindowPlacementCheck::Look()
{
    bool exposed = false;
    const PlacementInput input = Observe(exposed);
    if (!exposed) {
        timer_.start();
        return;
    }
    const PlacementVerdict verdict = JudgePlacement(input);
    switch (verdict.step) {
    case PlacementStep::MoveStimulus:
        stimulus_.placeAgain();
        ++moves_;
        settleLooks_ = SettleLooks;
        timer_.start();
        return;
    case PlacementStep::Report:
        if (settleLooks_-- > 0) {
            timer_.start();
            return;
        }
        break;
    case PlacementStep::Done:
        break;
    }
    done_(verdict, moves_);
}

}  // namespace chromamatch
