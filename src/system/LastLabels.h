#pragma once

#include <cstdlib>
#include <functional>
#include <string>

namespace chromamatch {

// The labels of a run as the operator last gave them at start-up; empty
// where not given.
struct RunLabels {
    std::string observer;
    std::string session;
    bool operator==(const RunLabels&) const = default;
};

// The account's file of the last labels: $XDG_STATE_HOME/chromamatch/
// last-labels (an absolute XDG_STATE_HOME only), else
// ~/.local/state/chromamatch/last-labels; empty without either. It is the
// account's state, not a setting: the lab's settings files never hold it.
std::string LastLabelsPath(const std::function<const char*(const char*)>& environment = std::getenv);

// The labels in the file, "observer=AB\nsession=S1\n"; none where the file is
// missing or unreadable, and a line of another form is skipped.
RunLabels ReadLastLabels(const std::string& path);

// Replaces the file (its folders made, 0700 where new) through a temporary
// file and a rename. Returns 0, or the errno of the step that failed: not
// keeping them costs the next run only the offer.
int SaveLastLabels(const std::string& path, const RunLabels& labels);

}  // namespace chromamatch
