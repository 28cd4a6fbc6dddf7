#pragma once

#include "runrecord/ProfileFacts.h"
#include "runrecord/StimulusOutputFacts.h"
#include "runrecord/VideoLookupTableFacts.h"
#include "settings/EffectiveSettings.h"

#include <QString>

#include <string>

class QLabel;
class QWidget;

namespace chromamatch {

// The display set-up as the operator screen states it, e.g.
// "Stimulus: HDMI-1 1920×1080 · 10 bit · lab-display.icc · 80 cd/m² · dither
// · card table identity, calibration curves applied in software".
struct StimulusStatus {
    QString text;
    // The stimulus is not on a monitor of its own (the preview on the control
    // screen, or in memory only), or the video card's table is one the
    // profile does not expect: the line is a warning.
    bool warning = false;
};

StimulusStatus DescribeStimulus(const StimulusOutputFacts& output, const ProfileFacts& profile,
    const VideoLookupTableFacts& videoTable, const EffectiveSettings& settings);

// The run's labels and journal, the set-up line's last line, e.g. "Observer
// AB12 · session S3 · journal 2026-03-14T090507Z-4711-observer-AB12-session-S3.csv";
// journalPath is empty where no journal could be made.
QString DescribeRun(const EffectiveSettings& settings, const std::string& journalPath);

// Where the line stands: below the label columns and left of the plane, so
// that it never covers a pointer position; it wraps within that width.
inline constexpr int StatusLineLeft = 8;
inline constexpr int StatusLineTop = 362;
inline constexpr int StatusLineWidth = 240;

// Adds the line to the window as a label named "StimulusStatus", in the
// warning colour for a warning. It takes no mouse events: the window's
// routing stays as it is.
QLabel* AddStimulusStatusLine(QWidget& window, const StimulusStatus& status);

// Adds a warning in the warning colour below the set-up line and the
// warnings already there, as a label of the given object name that takes no
// mouse events.
QLabel* AddSetUpWarning(QWidget& window, const QString& objectName, const QString& text);

}  // namespace chromamatch
