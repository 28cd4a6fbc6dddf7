#include "console/EndingProtocol.h"

#include "console/ErrorBox.h"
#include "record/OperatorError.h"
#include "report/IoError.h"

#include <exception>
#include <ostream>

namespace chromamatch {

namespace {

// The report file that a failure could not write, empty for other errors.
std::string ReportFileOf(const OperatorError& error)
{
    const auto* io = dynamic_cast<const IoError*>(&error);
    return io != nullptr ? io->fileName() : std::string();
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

bool EndingProtocol::InAction() const
{
    return state_ == State::Acting || state_ == State::ActingCloseWaits || state_ == State::ActingEndWaits;
}

void EndingProtocol::BeginAction()
{
    if (state_ == State::Idle)
        state_ = State::Acting;
}

EndingProtocol::AfterAction EndingProtocol::EndAction()
{
    switch (state_) {
    case State::ActingEndWaits:
        return AfterAction::FinishEnding;
    case State::ActingCloseWaits:
        state_ = State::Idle;
        return AfterAction::Close;
    case State::Acting:
        state_ = State::Idle;
        return AfterAction::Nothing;
    case State::Idle:
    case State::Ended:
    case State::ClosingByCommand:
        break;
    }
    return AfterAction::Nothing;
}

EndingProtocol::EndStep EndingProtocol::AskEnd()
{
    if (EndAsked())
        return EndStep::Nothing;
    if (InAction()) {
        state_ = State::ActingEndWaits;
        return EndStep::DismissBox;
    }
    return EndStep::FinishNow;
}

EndingProtocol::CloseStep EndingProtocol::OnClose(bool detached)
{
    if (state_ == State::ClosingByCommand || state_ == State::Ended || detached)
        return CloseStep::Accept;
    // A close asked for while an action or its error box runs waits for it.
    if (state_ == State::Acting)
        state_ = State::ActingCloseWaits;
    if (InAction())
        return CloseStep::Wait;
    return CloseStep::WriteReport;
}

void EndingProtocol::BeginCommandClose()
{
    beforeCommandClose_ = state_;
    if (state_ != State::Ended)
        state_ = State::ClosingByCommand;
}

void EndingProtocol::EndCommandClose() { state_ = beforeCommandClose_; }

bool EndingProtocol::SecondCloseEnds() const { return closeFailedAt_ && now_() - *closeFailedAt_ <= SecondCloseWithin; }

std::string EndingProtocol::ErrorDetail(const OperatorError& error, bool closeRequest) const
{
    const std::string file = ReportFileOf(error);
    std::string detail = file.empty() ? std::string() : "The report file " + Quoted(file) + " could not be written.";
    if (!closeRequest)
        return detail;
    if (!detail.empty())
        detail += "\n\n";
    detail += "The program stays open. Closing it again within a minute ends it";
    detail += file.empty() ? " all the same" : " without " + Quoted(file);
    detail += journalPath_.empty() ? "; the samples that no report holds are then lost."
                                   : "; every sample is kept in the journal " + journalPath_ + ".";
    return detail;
}

void EndingProtocol::NoteUnsaved(const OperatorError& error)
{
    const std::string file = ReportFileOf(error);
    const std::string what = file.empty() ? "its closing report" : "writing " + Quoted(file);
    unsavedReport_ = "ended without " + what + ": " + ErrorBoxText(error.what());
}

void EndingProtocol::LogDefect(
    std::ostream& log, const std::string& handling, const char* what, const std::function<void()>& closingReport)
{
    log << "chromamatch: defect while handling " << handling << ": " << what << '\n';
    if (handling != CloseEventName) {
        try {
            closingReport();
            log << "chromamatch: the closing report was written.\n";
        } catch (const std::exception& error) {
            log << "chromamatch: the closing report could not be written: " << error.what() << '\n';
        } catch (...) {
            log << "chromamatch: the closing report could not be written.\n";
        }
    }
    log << "chromamatch: ending with status " << DefectExitStatus << ".\n";
}

}  // namespace chromamatch
