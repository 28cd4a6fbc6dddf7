#include "runrecord/VideoLookupTableFacts.h"

#include <vector>

namespace chromamatch {

namespace {

const char* StateName(std::int32_t state)
{
    switch (state) {
    case VSG_VLT_NONE:
        return "none";
    case VSG_VLT_IDENTITY:
        return "identity";
    case VSG_VLT_PROFILE_CURVES:
        return "profile_curves";
    case VSG_VLT_OTHER:
        return "other";
    case VSG_VLT_UNAVAILABLE:
        return "unavailable";
    default:
        return "unknown";
    }
}

}  // namespace

VideoLookupTableFacts VideoLookupTableFromStatus(const VsgxStatus& status, std::string note)
{
    VideoLookupTableFacts facts;
    if (status.open == 0)
        return facts;
    facts.state = StateName(status.videoLookupTable);
    facts.profileCurves = status.calibrationCurves != 0;
    facts.curvesInSoftware = status.curvesInSoftware != 0;
    facts.note = std::move(note);
    return facts;
}

VideoLookupTableFacts ReadVideoLookupTable()
{
    VsgxStatus status{};
    if (vsgxGetStatus(&status) != 0)
        return {};
    const std::int32_t length = vsgxCalibrationNote(nullptr, 0);
    std::vector<char> note(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    if (length > 0)
        vsgxCalibrationNote(note.data(), static_cast<std::int32_t>(note.size()));
    return VideoLookupTableFromStatus(status, note.data());
}

}  // namespace chromamatch
