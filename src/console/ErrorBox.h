#pragma once

#include <QString>

#include <string>

// The program's title for an executable at this path: the file name without
// its directory and without everything from its first "." on, every letter
// after the first in lower case ("/opt/lab/ChromaMatch.x86" gives
// "Chromamatch"). Leading dots are skipped: ".chromamatch" gives
// "chromamatch", not an empty caption.
QString ProgramTitle(const QString& executablePath);

// The title of the running executable: the error box's caption and the
// window's title.
QString ProgramTitle();

// The box's text for an error message: the message and a full stop, unless
// the message is empty or already ends in "." or a character that sorts
// before it (bytes compared unsigned, so UTF-8 letters sort after).
std::string ErrorBoxText(const std::string& message);

// Shows an error to the operator and returns when it has been acknowledged.
class ErrorPresenter {
public:
    virtual ~ErrorPresenter() = default;
    virtual void ShowError(const std::string& text) = 0;
};

// The modal box: stop icon, one OK button, the program's caption. Blocks the
// input of every window of the program until OK.
class MessageBoxPresenter : public ErrorPresenter {
public:
    void ShowError(const std::string& text) override;
};
