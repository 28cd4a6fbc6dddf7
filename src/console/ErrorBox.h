#pragma once

#include <QString>

#include <string>
#include <vector>

class QMessageBox;

namespace chromamatch {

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
    // The text as the box's message; the detail (empty for none) in smaller
    // print under it, such as the file that a report could not write.
    virtual void ShowError(const std::string& text, const std::string& detail) = 0;
    // Closes every box that is up as OK would, so that each ShowError
    // returns, and lets no later one wait: for an end that must not wait for
    // the operator, whichever event (or start-up) put a box up.
    virtual void Dismiss() {}
};

// The modal box: stop icon, one OK button, the program's caption. Blocks the
// input of every window of the program until OK.
class MessageBoxPresenter : public ErrorPresenter {
public:
    void ShowError(const std::string& text, const std::string& detail) override;
    void Dismiss() override;

private:
    // The boxes that are up, innermost last: a box queued by the journal can
    // come up inside the modal loop of an event's box.
    std::vector<QMessageBox*> open_;
    bool dismissed_ = false;
};

}  // namespace chromamatch
