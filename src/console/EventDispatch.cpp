#include "console/EventDispatch.h"

#include "console/ConsoleEvents.h"
#include "console/ErrorBox.h"
#include "record/OperatorError.h"

#include <exception>
#include <iostream>
#include <string>

namespace chromamatch {

template <typename Describe, typename Action>
bool EventDispatch::Dispatch(Describe&& handling, Action&& action, Failure failure)
{
    if (events_ == nullptr)
        return true;
    if (failure != Failure::Recorded) {
        // A held-back repeat came before this input.
        HandleHeldRepeat();
        // An end, or a defect that detached the events, came with it.
        if (ending_.EndAsked() || events_ == nullptr)
            return false;
    }
    bool succeeded = true;
    ending_.BeginAction();
    try {
        action();
    } catch (const OperatorError& error) {
        succeeded = false;
        if (failure == Failure::Recorded) {
            ending_.NoteUnsaved(error);
        } else {
            // Modal: the window takes no input until OK, and nothing of the
            // record is undone.
            errors_.ShowError(
                ErrorBoxText(error.what()), ending_.ErrorDetail(error, failure == Failure::ShownForClose));
        }
    } catch (const std::exception& error) {
        succeeded = false;
        EndAfterDefect(handling(), error.what());
    } catch (...) {
        succeeded = false;
        EndAfterDefect(handling(), "an exception of no standard type");
    }
    switch (ending_.EndAction()) {
    case EndingProtocol::AfterAction::FinishEnding:
        FinishEnding();
        break;
    case EndingProtocol::AfterAction::Close:
        window_.Close();
        break;
    case EndingProtocol::AfterAction::Nothing:
        break;
    }
    return succeeded;
}

template <typename Describe, typename Action> bool EventDispatch::CloseRequest(Describe&& handling, Action&& report)
{
    if (ending_.SecondCloseEnds()) {
        // The box of the first failure said that this one ends the program.
        Dispatch(handling, report, Failure::Recorded);
        return true;
    }
    if (Dispatch(handling, report, Failure::ShownForClose))
        return true;
    ending_.NoteCloseFailed();
    return false;
}

void EventDispatch::MouseMove(int x, int y)
{
    Dispatch([&] { return "the mouse move to (" + std::to_string(x) + ", " + std::to_string(y) + ")"; },
        [&] { events_->MouseMove(x, y); });
}

void EventDispatch::Click()
{
    Dispatch([] { return std::string("the click"); }, [&] { events_->Click(); });
}

void EventDispatch::KeyPress(const KeyDownInput& input, bool autoRepeat)
{
    if (ending_.EndAsked())
        return;
    if (!autoRepeat) {
        HandleKeyDown(input);
        return;
    }
    // Another key's repeat ends the run of the one held back.
    if (heldRepeat_ && heldRepeat_->keyCode != input.keyCode)
        HandleHeldRepeat();
    if (!ending_.EndAsked())
        heldRepeat_ = input;
}

bool EventDispatch::CloseRequested()
{
    switch (ending_.OnClose(events_ == nullptr)) {
    case EndingProtocol::CloseStep::Accept:
        return true;
    case EndingProtocol::CloseStep::Wait:
        return false;
    case EndingProtocol::CloseStep::WriteReport:
        break;
    }
    // Every other way of closing writes the report first, so none loses
    // samples. An end begun meanwhile, or a defect (events detached), closes
    // the window regardless.
    return CloseRequest([] { return std::string(CloseEventName); }, [&] { events_->BeforeClose(); }) ||
        ending_.Ended() || events_ == nullptr;
}

void EventDispatch::EndPromptly()
{
    const EndingProtocol::EndStep step = ending_.AskEnd();
    if (step == EndingProtocol::EndStep::Nothing)
        return;
    heldRepeat_.reset();
    // Every box closes now, whether an action's or one put up between
    // events (the journal's, from start-up on). An action in progress ends
    // first, then Dispatch finishes the end.
    errors_.Dismiss();
    if (step == EndingProtocol::EndStep::DismissBox)
        return;
    FinishEnding();
}

void EventDispatch::HandleKeyDown(const KeyDownInput& input)
{
    const auto handling = [&] { return "the key-down of key code " + std::to_string(input.keyCode); };
    const auto keyDown = [&] { events_->KeyDown(input.keyCode); };
    if (!input.closeCommand) {
        Dispatch(handling, keyDown);
        return;
    }
    // The close command follows only a key-down that ended normally, so a
    // report that could not be written leaves the window open.
    if (CloseRequest(handling, keyDown) && !ending_.Ended() && events_ != nullptr)
        CloseByCommand();
}

void EventDispatch::HandleHeldRepeat()
{
    if (!heldRepeat_ || ending_.InAction() || ending_.EndAsked())
        return;
    if (endAsked_ && endAsked_()) {
        EndPromptly();
        return;
    }
    const KeyDownInput input = *heldRepeat_;
    heldRepeat_.reset();
    HandleKeyDown(input);
}

void EventDispatch::FinishEnding()
{
    ending_.BeginEnding();
    Dispatch([] { return std::string(CloseEventName); }, [&] { events_->BeforeClose(); }, Failure::Recorded);
    CloseByCommand();
}

void EventDispatch::CloseByCommand()
{
    ending_.BeginCommandClose();
    window_.Close();
    ending_.EndCommandClose();
}

void EventDispatch::EndAfterDefect(const std::string& handling, const char* what)
{
    ConsoleEvents* const events = events_;
    // Nothing more reaches the experiment, whose record may be half changed.
    events_ = nullptr;
    heldRepeat_.reset();
    EndingProtocol::LogDefect(std::cerr, handling, what, [events] { events->BeforeClose(); });
    ending_.BeginCommandClose();
    window_.CloseForDefect();
    ending_.EndCommandClose();
}

}  // namespace chromamatch
