#include "console/StimulusRecordFacts.h"

#include "runrecord/MonitorEdid.h"

namespace chromamatch {

namespace {

std::string BitsSourceName(StimulusFacts::Output::BitsSource source)
{
    using Source = StimulusFacts::Output::BitsSource;
    switch (source) {
    case Source::XVisual:
        return "x_visual";
    case Source::SurfaceFormat:
        return "surface_format";
    case Source::Assumed:
        return "assumed";
    case Source::None:
    case Source::Unknown:
        break;
    }
    return "unknown";
}

}  // namespace

ProfileFacts RecordedProfile(const StimulusFacts::Profile& profile, const std::string& path)
{
    using Kind = StimulusFacts::Profile::Kind;
    ProfileFacts facts;
    facts.path = path;
    if (profile.kind == Kind::Closed)
        return facts;
    facts.sha256 = profile.sha256;
    facts.description = profile.description;
    facts.deviceClass = profile.deviceClass;
    facts.kind = profile.kind == Kind::LabTable || profile.kind == Kind::XyzTable ? "table" : "matrix";
    facts.calibrationCurves = profile.calibrationCurves;
    if (profile.whiteX > 0 && profile.whiteY > 0) {
        facts.whiteX = profile.whiteX;
        facts.whiteY = profile.whiteY;
    }
    facts.created = profile.created;
    return facts;
}

StimulusOutputFacts RecordedOutput(const StimulusFacts::Output& output)
{
    using Kind = StimulusFacts::Output::Kind;
    StimulusOutputFacts facts;
    switch (output.kind) {
    case Kind::Closed:
        return facts;
    case Kind::Headless:
        facts.kind = "headless";
        return facts;
    case Kind::Screen:
        facts.kind = "screen";
        break;
    case Kind::Preview:
        facts.kind = "preview";
        break;
    }
    facts.screenName = output.screenName;
    facts.x = output.x;
    facts.y = output.y;
    facts.width = output.width;
    facts.height = output.height;
    facts.depth = output.depth;
    facts.bitsPerChannel = output.bitsPerChannel;
    facts.bitsSource = BitsSourceName(output.bitsSource);
    if (const auto edid = MonitorEdid(facts.screenName))
        facts.monitor = ParseEdid(*edid);
    return facts;
}

VideoLookupTableFacts RecordedVideoTable(const StimulusFacts& facts)
{
    using State = StimulusFacts::VideoTable::State;
    VideoLookupTableFacts table;
    switch (facts.videoTable.state) {
    case State::Unknown:
        return table;
    case State::None:
        table.state = "none";
        break;
    case State::Identity:
        table.state = "identity";
        break;
    case State::ProfileCurves:
        table.state = "profile_curves";
        break;
    case State::Other:
        table.state = "other";
        break;
    case State::Unavailable:
        table.state = "unavailable";
        break;
    }
    table.profileCurves = facts.profile.calibrationCurves;
    table.curvesInSoftware = facts.videoTable.curvesInSoftware;
    table.note = facts.videoTable.note;
    return table;
}

}  // namespace chromamatch
