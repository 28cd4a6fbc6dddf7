#include "Output.h"

namespace vsgv8 {

namespace {

class HeadlessOutput final : public Output {
public:
    void Changed(const Page&, const LookupTable&, const PixelRect&) override {}
    void Present() override {}
    std::int64_t FramesShown() const override { return 0; }
    bool Windowed() const override { return false; }
    VideoTableReading ReadVideoTable() const override { return {}; }
    OutputFacts Facts() const override { return {}; }
};

}  // namespace

std::unique_ptr<Output> MakeHeadlessOutput() { return std::make_unique<HeadlessOutput>(); }

}  // namespace vsgv8
