#pragma once

#include "system/LastLabels.h"

#include <QDialog>

#include <optional>

class QDialogButtonBox;
class QLineEdit;

namespace chromamatch {

// The source the settings name for labels given in the dialog, as
// --settings and the run's record show it.
inline constexpr char LabelsDialogSource[] = "the start-up dialog";

// Asks the operator for the run's labels at a launch from the desktop's
// menu, where nobody gives --observer: the observer (required) and the
// session (may stay empty), each a run label (RunLabel.h). Start is offered
// only while both are valid; Quit, Escape or closing the dialog ends the
// program before anything is written.
class LabelsDialog : public QDialog {
public:
    // offered: the last labels given, filled in.
    explicit LabelsDialog(const RunLabels& offered, QWidget* parent = nullptr);

    RunLabels Labels() const;
    // Whether Start may be pressed: the labels as they stand are valid.
    bool CanStart() const;

private:
    void Check();

    QLineEdit* observer_;
    QLineEdit* session_;
    QDialogButtonBox* buttons_;
};

// Shows the dialog on the primary screen and waits: the labels given, or
// none when the operator quit.
std::optional<RunLabels> AskRunLabels(const RunLabels& offered);

}  // namespace chromamatch
