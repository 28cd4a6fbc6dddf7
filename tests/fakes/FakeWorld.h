#pragma once

#include "experiment/LocalClock.h"
#include "experiment/World.h"
#include "fakes/EventLog.h"
#include "report/IoError.h"

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace chromamatch {

class FakeLabels : public LabelSink {
public:
    explicit FakeLabels(EventLog& log) : log_(log) {}
    void SetLabelText(int label, const std::string& text) override
    {
        texts[label] = text;
        ++writes;
        log_.Add(LabelEntry(label, text));
    }
    // The text a label reads now; empty when nothing has written it.
    std::string Text(int label) const
    {
        const auto it = texts.find(label);
        return it == texts.end() ? std::string() : it->second;
    }

    std::map<int, std::string> texts;
    int writes = 0;

private:
    EventLog& log_;
};

class FakeTones : public ToneSink {
public:
    explicit FakeTones(EventLog& log) : log_(log) {}
    void Beep(int frequencyHz, int durationMs) override { log_.Add(BeepEntry(frequencyHz, durationMs)); }

private:
    EventLog& log_;
};

class FakePointer : public PointerPlacer {
public:
    explicit FakePointer(EventLog& log) : log_(log) {}
    void SetCursorPos(int x, int y) override { log_.Add(CursorEntry(x, y)); }
    PlacementTrust Trust() const override { return trust; }
    void ReportMissedPlacement() override { log_.Add("MissedPlacement"); }

    PlacementTrust trust = PlacementTrust::Trusted;

private:
    EventLog& log_;
};

class FakeStimulus : public StimulusDevice {
public:
    explicit FakeStimulus(EventLog& log) : log_(log) {}
    int OpenStimulusDevice() override
    {
        log_.Add("OpenStimulusDevice");
        return openResult;
    }
    void ConfigureStimulusDevice() override { log_.Add("ConfigureStimulusDevice"); }
    bool ShowStimulusColour(const ColourTriple& colour) override
    {
        log_.Add("ShowStimulusColour");
        shownAddress = &colour;
        shown.push_back(colour);
        return showsExactly;
    }

    int openResult = 0;
    bool showsExactly = true;  // what the monitor says of every colour
    // The library reads the triple by address, so the address matters too.
    const ColourTriple* shownAddress = nullptr;
    std::vector<ColourTriple> shown;

private:
    EventLog& log_;
};

// Time of day that advances by a settable step at every reading. A run of
// readings logs one "UtcClock" entry, so one start-point draw shows once
// however many attempts it made.
class FakeClock : public UtcClock {
public:
    explicit FakeClock(EventLog& log) : log_(log) {}
    int MillisecondsSinceMidnight() override
    {
        if (log_.Empty() || log_.Last() != "UtcClock")
            log_.Add("UtcClock");
        ++readings;
        const int reading = now;
        now = (now + step) % MillisecondsPerDay;
        return reading;
    }

    static constexpr int MillisecondsPerDay = 86'400'000;
    int now = 12 * 3'600'000;
    int step = 1;
    long readings = 0;

private:
    EventLog& log_;
};

// Settings a test can change between two texts; counts how often they were asked for.
class FakeRegional : public RegionalSource {
public:
    RegionalSettings Current() const override
    {
        ++readings;
        return settings;
    }
    RegionalSettings settings;
    mutable int readings = 0;
};

// A local time that stays where the test put it; counts its readings.
class FixedLocalClock : public LocalClock {
public:
    explicit FixedLocalClock(LocalDateTime now) : now(now) {}
    LocalDateTime LocalNow() override
    {
        ++readings;
        return now;
    }
    LocalDateTime now;
    int readings = 0;
};

// Records every report asked for and keeps the lines of each file; told to,
// it fails the next ones with an IoError of the given code, as a file that
// cannot be written would.
class FakeReports : public ReportSink {
public:
    explicit FakeReports(EventLog& log) : log_(log) {}
    void Replace(const std::string& fileName, const std::vector<std::string>& lines) override
    {
        log_.Add(ReportEntry(fileName));
        if (failuresLeft > 0) {
            --failuresLeft;
            throw IoError(failureCode);
        }
        written.push_back(fileName);
        files[fileName] = lines;
    }
    void FailNext(int count, int code = 5)
    {
        failuresLeft = count;
        failureCode = code;
    }

    std::vector<std::string> written;  // only the reports that succeeded
    std::map<std::string, std::vector<std::string>> files;  // the last lines of each file
    int failuresLeft = 0;
    int failureCode = 5;

private:
    EventLog& log_;
};

// Keeps what the journal is handed; logs "Journal sample N" and
// "Journal store SLOT" in the order of the other events.
class FakeJournal : public SampleJournal {
public:
    explicit FakeJournal(EventLog& log) : log_(log) {}
    void AppendSample(const JournalSample& sample) override
    {
        log_.Add("Journal sample " + std::to_string(sample.number));
        samples.push_back(sample);
        events.emplace_back(sample);
    }
    void AppendPresetStore(const JournalPresetStore& store) override
    {
        log_.Add("Journal store " + std::to_string(store.slot));
        stores.push_back(store);
        events.emplace_back(store);
    }

    std::vector<JournalSample> samples;
    std::vector<JournalPresetStore> stores;
    // Both kinds in the order they came, as the journal's rows are.
    std::vector<std::variant<JournalSample, JournalPresetStore>> events;

private:
    EventLog& log_;
};

// All fakes over one log, bundled as the World the operations take.
class FakeWorld {
public:
    FakeWorld() = default;
    FakeWorld(const FakeWorld&) = delete;
    FakeWorld& operator=(const FakeWorld&) = delete;

    EventLog log;
    FakeLabels labels{log};
    FakeTones tones{log};
    FakePointer pointer{log};
    FakeStimulus stimulus{log};
    FakeClock clock{log};
    FixedLocalClock localClock{{2005, 3, 14, 9, 5, 7, 250}};
    FakeRegional regional;
    FakeReports reports{log};
    FakeJournal journal{log};
    World world{labels, tones, pointer, stimulus, clock, localClock, regional, reports, journal};
};

}  // namespace chromamatch
