#pragma once

#include "experiment/ExperimentState.h"
#include "fakes/FakeWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace chromamatch {

// The record as start-up leaves it, before any label or start point, over
// fakes of the world that log into one list.
class ExperimentTest : public testing::Test {
protected:
    std::vector<std::string> Log() const { return fake.log.Entries(); }

    FakeWorld fake;
    const World& world = fake.world;
    std::unique_ptr<ExperimentState> owner = std::make_unique<ExperimentState>();
    ExperimentState& state = *owner;
};

}  // namespace chromamatch
