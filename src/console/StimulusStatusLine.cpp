#include "console/StimulusStatusLine.h"

#include <QFileInfo>
#include <QLabel>
#include <QPalette>

namespace chromamatch {

namespace {

// Dark red: readable on the window's light grey, and not one of the colours
// the labels use.
const QColor WarningColour(0xb0, 0x00, 0x00);

QString Qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

StimulusStatus DescribeStimulus(
    const StimulusOutputFacts& output, const ProfileFacts& profile, const EffectiveSettings& settings)
{
    StimulusStatus status;
    QString where;
    if (output.kind == "screen") {
        where = QStringLiteral("%1 %2×%3").arg(Qs(output.screenName)).arg(output.width).arg(output.height);
    } else if (output.kind == "preview") {
        where = QStringLiteral("PREVIEW on the control screen, no stimulus monitor");
        status.warning = true;
    } else {
        where = QStringLiteral("%1, not on a monitor").arg(Qs(output.kind));
        status.warning = true;
    }
    const QString bits = output.bitsPerChannel > 0 ? QStringLiteral(" · %1 bit").arg(output.bitsPerChannel) : QString();
    const QString profileName =
        profile.path.empty() ? QStringLiteral("sRGB (built-in)") : QFileInfo(Qs(profile.path)).fileName();
    const QString dither =
        settings.Get("stimulus_dither").value == "off" ? QStringLiteral("no dither") : QStringLiteral("dither");
    status.text = QStringLiteral("Stimulus: %1%2 · %3 · %4 cd/m² · %5")
                      .arg(where, bits, profileName, Qs(settings.Get("stimulus_white").value), dither);
    return status;
}

QLabel* AddStimulusStatusLine(QWidget& window, const StimulusStatus& status)
{
    auto* line = new QLabel(status.text, &window);
    line->setObjectName(QStringLiteral("StimulusStatus"));
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->setWordWrap(true);
    line->setFixedWidth(StatusLineWidth);
    line->move(StatusLineLeft, StatusLineTop);
    if (status.warning) {
        QPalette palette = line->palette();
        palette.setColor(QPalette::WindowText, WarningColour);
        line->setPalette(palette);
    }
    line->adjustSize();
    line->show();
    return line;
}

}  // namespace chromamatch
