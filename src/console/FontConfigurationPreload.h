#pragma once

#include <thread>

namespace chromamatch {

// Loads the system's font configuration (every fontconfig file and font
// cache, about 10 ms of processor time) on a thread of its own, while the
// toolkit connects to the display, so that the labels' first text finds it
// loaded. Wait() returns once it is; the destructor waits too.
class FontConfigurationPreload {
public:
    FontConfigurationPreload();
    void Wait();

private:
    std::jthread loading_;
};

}  // namespace chromamatch
