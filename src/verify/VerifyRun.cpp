/*
 * Drives a whole verification through one Runner, which shows a colour, waits the settle time and
 * reads the instrument. It then stores each reading and hands it to `record` as it comes.
 * RunVerification calls it in a fixed order: warm-up readings of the white until it holds still or
 * time runs out, then the repeatability readings of the white, then blocks of shuffled colours
 * with white checks between them. The Runner also keeps the progress total, which is revised
 * during the warm-up because the warm-up's length is not known ahead.
 */
#include "verify/VerifyRun.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace chromamatch {

namespace {

// Holds references to the caller's objects, so it must not outlive the RunVerification call that
// builds it.
class Runner {
public:
    Runner(VerifyDisplay& display, Instrument& instrument, const std::vector<TestColour>& colours, const RunPlan& plan,
        const RunClocks& clocks, const ProgressReport& progress, const std::function<void(const Reading&)>& record)
        : display_(display), instrument_(instrument), colours_(colours), plan_(plan), clocks_(clocks),
          progress_(progress), record_(record), start_(clocks.seconds())
    {}

    Reading Take(std::size_t colour, Phase phase, int block)
    {
        ++taken_;
        if (progress_) {
            const double elapsed = clocks_.seconds() - start_;
            // Readings already done number taken_ - 1, so the average time per reading is elapsed
            // divided by them; before any is done, the settle time stands in. The time left counts
            // this reading too: the 11th of 50, after 12 s, gives 1.2 × 40 = 48 s.
            const double each = taken_ > 1 ? elapsed / (taken_ - 1) : plan_.settleSeconds;
            progress_(taken_, total_, each * std::max(0, total_ - taken_ + 1));
        }
        Reading reading;
        reading.phase = phase;
        reading.block = block;
        reading.colour = colour;
        // The same colour shown twice in a row is shown again all the same:
        // every reading has its own frame and settle time.
        reading.shown = display_.Show(colours_[colour].request);
        display_.Wait(plan_.settleSeconds);
        reading.settle = plan_.settleSeconds;
        // The time and UTC stamp are taken after the settle wait, just before the instrument is
        // asked, so they mark the reading rather than the frame.
        reading.elapsed = clocks_.seconds() - start_;
        reading.utc = clocks_.utc();
        // If Read throws, the exception leaves Take before this reading is stored or recorded.
        reading.xyz = instrument_.Read();
        reading.measured = UvYOfXyz(reading.xyz);
        readings_.push_back(reading);
        if (record_)
            record_(reading);
        return reading;
    }

    void SetTotal(int total) { total_ = total; }
    int Taken() const { return taken_; }
    double Elapsed() const { return clocks_.seconds() - start_; }
    std::vector<Reading>& Readings() { return readings_; }

private:
    VerifyDisplay& display_;
    Instrument& instrument_;
    const std::vector<TestColour>& colours_;
    const RunPlan& plan_;
    const RunClocks& clocks_;
    const ProgressReport& progress_;
    const std::function<void(const Reading&)>& record_;
    double start_;
    int taken_ = 0;
    int total_ = 0;
    std::vector<Reading> readings_;
};

// Each block holds every colour once plus a white check after every whiteEvery of them, and the
// count restarts in each block: 12 colours with whiteEvery 5 give 12 + 2 = 14, and 3 blocks give
// 42.
int BlockReadings(const RunPlan& plan, std::size_t colours)
{
    const int perBlock = static_cast<int>(colours);
    const int checks = plan.whiteEvery > 0 ? perBlock / plan.whiteEvery : 0;
    return plan.blocks * (perBlock + checks);
}

}  // namespace

std::vector<Reading> RunVerification(VerifyDisplay& display, Instrument& instrument,
    const std::vector<TestColour>& colours, std::size_t whiteIndex, const RunPlan& plan, const RunClocks& clocks,
    const ProgressReport& progress, const std::function<void(const Reading&)>& record)
{
    Runner runner(display, instrument, colours, plan, clocks, progress, record);
    const int afterWarmUp = plan.repeats + BlockReadings(plan, colours.size());

    // Warm-up: until the white holds still.
    int stable = 0;
    Reading previous;
    bool first = true;
    // The first guess is the fewest possible warm-up readings: warmUpStable agreements plus the
    // first reading, which has nothing to agree with. With warmUpStable 0 the loop does not run.
    runner.SetTotal(afterWarmUp + plan.warmUpStable + 1);
    while (stable < plan.warmUpStable) {
        const Reading now = runner.Take(whiteIndex, Phase::WarmUp, 0);
        if (!first) {
            // A reading agrees only when both its u'v' distance and its relative luminance change
            // from the reading before are within the plan's limits; any disagreement restarts the
            // count.
            const bool agrees = UvDistance(now.measured, previous.measured) <= plan.warmUpAgreementUv &&
                std::abs(now.measured.luminance / previous.measured.luminance - 1) <= plan.warmUpAgreementLuminance;
            stable = agrees ? stable + 1 : 0;
        }
        first = false;
        previous = now;
        // The time limit ends the warm-up even when the white never settled.
        if (runner.Elapsed() >= plan.warmUpLimitSeconds)
            break;
        // Re-estimates the total from the agreements still needed, assuming each next reading
        // agrees.
        runner.SetTotal(runner.Taken() + afterWarmUp + (plan.warmUpStable - stable));
    }
    // Once the warm-up is over, the total is exact.
    runner.SetTotal(runner.Taken() + afterWarmUp);

    for (int i = 0; i < plan.repeats; ++i)
        runner.Take(whiteIndex, Phase::Repeatability, 0);

    // One engine seeded from the plan serves every block, so the blocks get different orders while
    // the whole run repeats for the same seed on the same standard library.
    std::mt19937 shuffle(plan.seed);
    std::vector<std::size_t> order(colours.size());
    for (int block = 1; block <= plan.blocks; ++block) {
        // Each block shuffles from the identity order, not from the previous block's order.
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::shuffle(order.begin(), order.end(), shuffle);
        int sinceWhite = 0;
        for (const std::size_t colour : order) {
            runner.Take(colour, Phase::Block, block);
            // White checks count only block readings, and the white is also among those readings
            // as a block colour of its own.
            if (plan.whiteEvery > 0 && ++sinceWhite == plan.whiteEvery) {
                runner.Take(whiteIndex, Phase::WhiteCheck, block);
                sinceWhite = 0;
            }
        }
    }
    // Moves the readings out, since the runner ends here.
    return std::move(runner.Readings());
}

}  // namespace chromamatch
