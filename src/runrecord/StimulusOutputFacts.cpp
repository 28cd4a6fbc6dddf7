#include "runrecord/StimulusOutputFacts.h"

#include "runrecord/MonitorEdid.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace chromamatch {

StimulusOutputFacts FindStimulusOutput(bool headless)
{
    StimulusOutputFacts facts;
    if (headless) {
        facts.kind = "headless";
        return facts;
    }
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (const QWindow* window : windows) {
        if (window->objectName() != QLatin1String("vsgv8StimulusWindow") || window->screen() == nullptr)
            continue;
        const QScreen* screen = window->screen();
        facts.kind = screen == QGuiApplication::primaryScreen() ? "preview" : "screen";
        facts.screenName = screen->name().toStdString();
        const QRect area = screen->geometry();
        facts.x = area.x();
        facts.y = area.y();
        facts.width = area.width();
        facts.height = area.height();
        facts.depth = screen->depth();
        facts.bitsPerChannel = screen->depth() >= 30 ? 10 : 8;
        if (const auto edid = MonitorEdid(facts.screenName))
            facts.monitor = ParseEdid(*edid);
        break;
    }
    return facts;
}

}  // namespace chromamatch
