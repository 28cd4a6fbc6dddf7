#include "console/WindowPlacement.h"

#include <QStringList>

namespace chromamatch {

namespace {

WindowVerdict Judge(const WindowSite& site, const std::string& intended, bool fullScreenMeant)
{
    WindowVerdict verdict;
    verdict.screenName = site.screenName;
    verdict.intendedScreen = intended;
    verdict.geometry = site.geometry;
    verdict.fullScreen = !site.screenName.empty() && site.geometry == site.screenGeometry;
    verdict.right = site.screenName == intended && (verdict.fullScreen || !fullScreenMeant);
    return verdict;
}

QString Qs(const std::string& text) { return QString::fromStdString(text); }

QString Where(const WindowVerdict& window)
{
    const QString screen = window.screenName.empty() ? QStringLiteral("on no screen")
                                                     : QStringLiteral("on \"%1\"").arg(Qs(window.screenName));
    if (window.screenName != window.intendedScreen)
        return QStringLiteral("%1, not on \"%2\"").arg(screen, Qs(window.intendedScreen));
    return QStringLiteral("%1 but not full screen").arg(screen);
}

PlacedWindowFacts Recorded(const WindowVerdict& window)
{
    return {window.screenName, window.intendedScreen, window.geometry.x(), window.geometry.y(), window.geometry.width(),
        window.geometry.height(), window.fullScreen, window.right};
}

}  // namespace

PlacementVerdict JudgePlacement(const PlacementInput& input)
{
    PlacementVerdict verdict;
    verdict.control = Judge(input.control, input.controlScreen, true);
    if (input.stimulus)
        verdict.stimulus =
            Judge(*input.stimulus, input.preview ? input.controlScreen : input.stimulusScreen, !input.preview);
    if (verdict.stimulus && !verdict.stimulus->right)
        verdict.step = input.stimulusMoves == 0 ? PlacementStep::MoveStimulus : PlacementStep::Report;
    else if (!verdict.control.right)
        verdict.step = PlacementStep::Report;
    return verdict;
}

QString PlacementMessage(const PlacementVerdict& verdict)
{
    if (verdict.step != PlacementStep::Report)
        return {};
    QStringList faults;
    if (verdict.stimulus && !verdict.stimulus->right)
        faults
            << QStringLiteral("The stimulus window is %1, and moving it did not help.").arg(Where(*verdict.stimulus));
    if (!verdict.control.right)
        faults << QStringLiteral("This window is %1.").arg(Where(verdict.control));
    return faults.join(QLatin1Char(' ')) +
        QStringLiteral(
            " The observer may not see the stimulus where it belongs: log in to an X11 session, or have "
            "the compositor put each window on its own output.");
}

WindowPlacementFacts RecordedPlacement(const PlacementVerdict& verdict, int stimulusMoves)
{
    WindowPlacementFacts facts;
    facts.control = Recorded(verdict.control);
    if (verdict.stimulus)
        facts.stimulus = Recorded(*verdict.stimulus);
    facts.stimulusMoves = stimulusMoves;
    return facts;
}

}  // namespace chromamatch
