/*
 * Checks the status text shown on the operator window about the stimulus and the run.
 * DescribeStimulus joins the output, profile, card table and settings into one line of parts
 * separated by middle dots. DescribeRun names the observer, the session and the journal.
 * AddStimulusStatusLine puts the text into a QLabel named StimulusStatus, with a warning shown as
 * the label's colour. Each case reads the label back from the window and deletes it before the
 * next.
 */
#include "console/StimulusStatusLine.h"

#include "ConsoleFixture.h"
#include "chromaticity/Plane.h"
#include "console/LabelLayout.h"
#include "console/OperatorLabel.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace chromamatch {

namespace {

class StimulusStatusLineTest : public ConsoleFixture {
protected:
    // Resolves settings from an environment holding only the white luminance and dither variables;
    // a nullptr argument leaves that variable unset, so the default, 80 cd/m² with dither,
    // applies.
    EffectiveSettings Settings(const char* white, const char* dither)
    {
        const auto environment = [white, dither](const char* name) -> const char* {
            const std::string variable(name);
            return variable == "CHROMAMATCH_STIMULUS_WHITE" ? white
                : variable == "CHROMAMATCH_STIMULUS_DITHER" ? dither
                                                            : nullptr;
        };
        return EffectiveSettings::Resolve({}, environment);
    }

    // Every output is HDMI-1 at 1920×1080; only the kind, the bits and where the bit count came
    // from vary.
    static StimulusOutputFacts Screen(const char* kind, int bits, const char* bitsSource = "x_visual")
    {
        StimulusOutputFacts output;
        output.kind = kind;
        output.screenName = "HDMI-1";
        output.width = 1920;
        output.height = 1080;
        output.bitsPerChannel = bits;
        output.bitsSource = bitsSource;
        return output;
    }

    // Only the state and whether curves are applied in software matter to the text; other table
    // fields keep their defaults.
    static VideoLookupTableFacts Table(const char* state, bool curvesInSoftware)
    {
        VideoLookupTableFacts table;
        table.state = state;
        table.curvesInSoftware = curvesInSoftware;
        return table;
    }
};

TEST_F(StimulusStatusLineTest, StatesTheSetUpAndTheCardTableAndWarnsWhenTheColoursAreOff)
{
    ProfileFacts lab;
    lab.path = "/lab/icc/lab-display.icc";
    struct Case {
        const char* name;
        StimulusOutputFacts output;
        ProfileFacts profile;
        const char* white;
        const char* dither;
        const char* table;
        bool tableCurves;
        QString text;
        bool warning;
    };
    // Parts drop out where they say nothing: a headless output has no size or bits, and a "none"
    // table with no software curves adds no card table part. A default ProfileFacts shows as the
    // built-in sRGB; otherwise only the profile's file name appears. Zero bits from an "unknown"
    // source read "bits unknown", and an "assumed" source is marked. The warning is set for the
    // preview, for headless output, and for a card table that is neither identity nor the
    // profile's curves. A missing ramp on a real screen gives no warning.
    const Case cases[] = {
        {"a stimulus monitor", Screen("screen", 10), lab, "80", nullptr, "identity", false,
            QStringLiteral("Stimulus: HDMI-1 1920×1080 · 10 bit · lab-display.icc · 80 cd/m² · dither · "
                           "card table identity"),
            false},
        {"the built-in profile, no dither", Screen("screen", 8), ProfileFacts{}, "120.5", "off", "identity", false,
            QStringLiteral("Stimulus: HDMI-1 1920×1080 · 8 bit · sRGB (built-in) · 120.5 cd/m² · no dither · "
                           "card table identity"),
            false},
        {"the preview", Screen("preview", 8), lab, nullptr, nullptr, "unavailable", false,
            QStringLiteral("Stimulus: PREVIEW on the control screen, no stimulus monitor · 8 bit · "
                           "lab-display.icc · 80 cd/m² · dither · no card gamma ramps: taken as identity"),
            true},
        {"in memory only", Screen("headless", 0), lab, nullptr, nullptr, "none", false,
            QStringLiteral("Stimulus: headless, not on a monitor · lab-display.icc · 80 cd/m² · dither"), true},
        {"in memory, with the profile's curves", Screen("headless", 0), lab, nullptr, nullptr, "none", true,
            QStringLiteral("Stimulus: headless, not on a monitor · lab-display.icc · 80 cd/m² · dither · "
                           "calibration curves applied in software"),
            true},
        {"curves applied in software", Screen("screen", 8), lab, nullptr, nullptr, "identity", true,
            QStringLiteral("Stimulus: HDMI-1 1920×1080 · 8 bit · lab-display.icc · 80 cd/m² · dither · "
                           "card table identity, calibration curves applied in software"),
            false},
        {"curves already in the card", Screen("screen", 8), lab, nullptr, nullptr, "profile_curves", false,
            QStringLiteral("Stimulus: HDMI-1 1920×1080 · 8 bit · lab-display.icc · 80 cd/m² · dither · "
                           "card table already holds the profile's calibration curves"),
            false},
        {"another table in the card", Screen("screen", 8), lab, nullptr, nullptr, "other", true,
            QStringLiteral("Stimulus: HDMI-1 1920×1080 · 8 bit · lab-display.icc · 80 cd/m² · dither · "
                           "card table neither identity nor the profile's curves: taken as identity, "
                           "calibration curves applied in software, colours off by it"),
            true},
        {"no ramps on a monitor", Screen("screen", 8), lab, nullptr, nullptr, "unavailable", true,
            QStringLiteral("Stimulus: HDMI-1 1920×1080 · 8 bit · lab-display.icc · 80 cd/m² · dither · "
                           "no card gamma ramps: taken as identity, calibration curves applied in software"),
            false},
        {"native Wayland, no format given", Screen("screen", 0, "unknown"), lab, nullptr, nullptr, "unavailable", false,
            QStringLiteral("Stimulus: HDMI-1 1920×1080 · bits unknown · lab-display.icc · 80 cd/m² · dither · "
                           "no card gamma ramps: taken as identity"),
            false},
        {"a platform that says nothing", Screen("screen", 8, "assumed"), lab, nullptr, nullptr, "none", false,
            QStringLiteral("Stimulus: HDMI-1 1920×1080 · 8 bit (assumed) · lab-display.icc · 80 cd/m² · dither"),
            false},
        {"the library not asked", Screen("screen", 8), lab, nullptr, nullptr, "unknown", false,
            QStringLiteral("Stimulus: HDMI-1 1920×1080 · 8 bit · lab-display.icc · 80 cd/m² · dither · "
                           "card table unknown"),
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StimulusStatus status =
            DescribeStimulus(c.output, c.profile, Table(c.table, c.tableCurves), Settings(c.white, c.dither));
        // Pending events are delivered before the label's geometry and visibility are read.
        AddStimulusStatusLine(window, status);
        QApplication::processEvents();

        // Read back from the window, as the operator sees it.
        auto* line = window.findChild<QLabel*>(QStringLiteral("StimulusStatus"));
        // ASSERT stops this case if no label with that object name was added.
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), c.text);
        EXPECT_TRUE(line->isVisible());
        const QColor colour = line->palette().color(QPalette::WindowText);
        // A warning reads as red text: red above 0x80, with green and blue below 0x40; any other
        // colour counts as no warning.
        EXPECT_EQ(colour.red() > 0x80 && colour.green() < 0x40 && colour.blue() < 0x40, c.warning)
            << colour.name().toStdString();
        // Left of the plane, so it never covers a pointer position, and below
        // every label left of the plane.
        EXPECT_LT(line->geometry().right(), PlaneOriginX);
        for (const LabelDesign& design : OperatorScreenLayout()) {
            const QRect label = window.Label(design.number).geometry();
            // Labels right of the plane are not compared.
            if (label.left() < PlaneOriginX) {
                EXPECT_FALSE(label.intersects(line->geometry())) << "Label" << design.number;
            }
        }
        // The line lets mouse events through to the window beneath it.
        EXPECT_TRUE(line->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Deleting the label removes it from the window, so the next case's findChild meets only
        // the new line.
        delete line;
    }
}

TEST_F(StimulusStatusLineTest, NamesTheObserverTheSessionAndTheJournal)
{
    struct Case {
        const char* name;
        const char* observer;
        const char* session;
        std::string journal;
        QString text;
    };
    // A long journal path, of which only the file name appears in the text.
    const std::string named =
        "/home/lab/.local/share/chromamatch/journal/"
        "2026-03-14T090507Z-4711-observer-AB12-session-S3.csv";
    const Case cases[] = {
        {"both labels and the journal", "AB12", "S3", named,
            QStringLiteral(
                "Observer AB12 · session S3 · journal 2026-03-14T090507Z-4711-observer-AB12-session-S3.csv")},
        {"no labels", nullptr, nullptr, "/j/2026-03-14T090507Z-4711.csv",
            QStringLiteral("Observer not given · session not given · journal 2026-03-14T090507Z-4711.csv")},
        {"no journal could be made", "AB12", nullptr, "",
            QStringLiteral("Observer AB12 · session not given · journal not made")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto environment = [&c](const char* name) -> const char* {
            const std::string variable(name);
            return variable == "CHROMAMATCH_OBSERVER" ? c.observer
                : variable == "CHROMAMATCH_SESSION"   ? c.session
                                                      : nullptr;
        };
        // The observer and session come from their environment variables and read "not given" when
        // unset; an empty journal path reads "journal not made".
        const QString run = DescribeRun(EffectiveSettings::Resolve({}, environment), c.journal);
        EXPECT_EQ(run, c.text);

        // Under the set-up, the longest journal name wrapped at its hyphens
        // within the line's width, left of the plane.
        StimulusStatus status =
            DescribeStimulus(Screen("screen", 8), ProfileFacts{}, Table("none", false), Settings("80", "spatial"));
        // The run text goes on a second line under the set-up.
        status.text += QStringLiteral("\n") + run;
        // AddStimulusStatusLine returns the label it added, so it can be read without a search.
        QLabel* line = AddStimulusStatusLine(window, status);
        QApplication::processEvents();
        EXPECT_EQ(line->text(), status.text);
        EXPECT_LT(line->geometry().right(), PlaneOriginX);
        // The label's preferred width stays within StatusLineWidth, so the long name must wrap
        // rather than widen the line.
        EXPECT_LE(line->sizeHint().width(), StatusLineWidth);
        delete line;
    }
}

}  // namespace

}  // namespace chromamatch
