#pragma once

#include "settings/SettingValues.h"

#include <QTranslator>

namespace chromamatch {

// The context of the operator screen's texts in the translation catalogues
// (translations/chromamatch_LANG.ts).
inline constexpr char OperatorTextContext[] = "OperatorScreen";

// An operator screen text in the language in force: the Hungarian source
// text as it is, or its translation where one is installed and has it.
QString OperatorText(const char* source);

// The language of the operator screen for as long as this lives. Hungarian
// is the source language: nothing is installed, and every text is the
// source's, byte for byte. English installs the catalogue built into the
// program. The report files never pass through it.
class OperatorLanguage {
public:
    explicit OperatorLanguage(Language language);
    ~OperatorLanguage();
    OperatorLanguage(const OperatorLanguage&) = delete;
    OperatorLanguage& operator=(const OperatorLanguage&) = delete;

    // False when a language other than Hungarian was asked for and its
    // catalogue could not be loaded: the screen stays Hungarian.
    bool Loaded() const { return loaded_; }

private:
    QTranslator translator_;
    bool installed_ = false;
    bool loaded_ = true;
};

}  // namespace chromamatch
