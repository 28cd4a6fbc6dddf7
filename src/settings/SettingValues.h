#pragma once

#include "record/JournalPermissions.h"
#include "settings/SettingKeys.h"

#include <string>

namespace chromamatch {

// Where the stimulus is shown: on a screen (or the preview when there is no
// second screen), drawn in memory only, or nowhere.
enum class StimulusOutput { Window, Headless, None };

// Whether the disc's colour is mixed of neighbouring levels to show the
// chosen chromaticity between two of them.
enum class Dither { Spatial, Off };

// The language of the operator screen's captions, help texts and messages.
// The report files are the same in every language.
enum class Language { Hungarian, English };

// The settings as the program uses them, read from their text once;
// EffectiveSettings::Resolve starts them from the built-in values of the table.
struct SettingValues {
    StimulusOutput stimulusOutput = StimulusOutput::Window;
    std::string stimulusScreen;  // empty: the first screen that is not the primary one
    std::string stimulusProfile;  // an absolute path; empty: the built-in sRGB profile
    double stimulusWhite = 0;  // cd/m²
    Dither stimulusDither = Dither::Spatial;
    std::string journalDir;  // an absolute path; empty: the rule of the data folders
    std::string observer;  // a run label (RunLabel.h); empty: not given
    std::string session;  // the same
    chromamatch::JournalPermissions journalPermissions = chromamatch::JournalPermissions::Private;
    chromamatch::Language language = chromamatch::Language::Hungarian;
    // Whether a move or click over an operator label's text stays with the
    // label (the designed dead zones) rather than reaching the plane.
    bool labelsTakePointer = true;
    // The stimulus screen's visible size, mm; 0: not given (the EDID's then).
    double stimulusScreenWidthMm = 0, stimulusScreenHeightMm = 0;
    double viewingDistanceMm = 0;  // 0: not given
};

// Reads text as a value of setting into values; false, with values
// unchanged, when the text is not one of the setting's valid forms. Where
// the form is right but what it names is not (a profile's file that is not
// there), cause, when given, is set to why: "there is no such file".
bool ReadSettingValue(Setting setting, const std::string& text, SettingValues& values, std::string* cause = nullptr);

}  // namespace chromamatch
