#include "settings/EffectiveSettings.h"

#include "fakes/TemporaryDirectory.h"
#include "settings/BadSetting.h"
#include "settings/SettingsListing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace chromamatch {

namespace {

using Variables = std::map<std::string, std::string>;

class EffectiveSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A readable profile for the files to name; its content does not
        // matter here, only that it is there.
        std::ofstream(profile) << "icc";
        std::ofstream(otherProfile) << "icc";
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = folder / name;
        std::ofstream(path) << text;
        return path;
    }

    EffectiveSettings Resolve(const std::vector<std::string>& files, const Variables& variables = {},
        const std::vector<OptionSetting>& options = {})
    {
        const auto environment = [&variables](const char* name) -> const char* {
            const auto found = variables.find(name);
            return found == variables.end() ? nullptr : found->second.c_str();
        };
        return EffectiveSettings::Resolve(files, environment, options);
    }

    TemporaryDirectory folder;
    const std::string profile = folder / "lab-display.icc";
    const std::string otherProfile = folder / "account.icc";
};

TEST_F(EffectiveSettingsTest, AnOptionComesBeforeTheVariableBeforeTheAccountBeforeTheLab)
{
    const std::string lab = Write("lab.conf",
        "; the lab's display\n"
        "stimulus_profile = " +
            profile +
            "\n"
            "stimulus_white = 120\n"
            "stimulus_dither = off\n"
            "observer = LAB\n");
    const std::string account = Write("account.conf",
        "[General]\n"
        "stimulus_white=95.5\n"
        "observer=ACC\n"
        "session=S1\n");
    const EffectiveSettings settings = Resolve({lab, account},
        {{"CHROMAMATCH_SESSION", "ENV"}, {"CHROMAMATCH_OBSERVER", "ENV"}, {"CHROMAMATCH_STIMULUS_SCREEN", ""}},
        {{"--observer", Setting::Observer, "OPT"}});

    struct Expected {
        Setting setting;
        std::string value;
        std::string source;
    };
    const Expected expected[] = {
        {Setting::StimulusOutput, "window", "built-in"},
        {Setting::StimulusScreen, "", "built-in"},  // an empty variable counts as unset
        {Setting::StimulusProfile, profile, lab + ", line 2"},
        {Setting::StimulusWhite, "95.5", account + ", line 2"},  // the account over the lab
        {Setting::StimulusDither, "off", lab + ", line 4"},
        {Setting::Observer, "OPT", "--observer"},  // the option over the variable over both files
        {Setting::Session, "ENV", "CHROMAMATCH_SESSION"},  // the variable over the account
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(KeyOf(e.setting).key);
        EXPECT_EQ(settings.Get(e.setting).value, e.value);
        EXPECT_EQ(settings.Get(e.setting).Source(), e.source);
    }
}

TEST_F(EffectiveSettingsTest, EachValueIsReadIntoItsTypeFromTheLayerInForce)
{
    struct Typed {
        StimulusOutput output = StimulusOutput::Window;
        Dither dither = Dither::Spatial;
        double white = 80;  // cd/m²
        std::string screen = {}, profile = {}, journalDir = {}, observer = {}, session = {};
        JournalPermissions permissions = JournalPermissions::Private;
        Language language = Language::Hungarian;
        bool labelsTakePointer = true;
        double screenWidthMm = 0, screenHeightMm = 0, viewingDistanceMm = 0;
    };
    struct Case {
        const char* name;
        std::string lab;  // the lab file's text
        Variables variables;
        std::vector<OptionSetting> options;
        Typed typed;
        Setting traced;  // a setting whose source is checked beside its typed value
        std::string source;  // FILE stands for the lab file's path
    };
    const Case cases[] = {
        {"nothing given: the built-in values", "", {}, {}, {}, Setting::StimulusWhite, "built-in"},
        {"headless and no dither from the lab's file", "stimulus_output = headless\nstimulus_dither = off\n", {}, {},
            {.output = StimulusOutput::Headless, .dither = Dither::Off}, Setting::StimulusOutput, "FILE, line 1"},
        {"no output from a variable over the lab's headless", "stimulus_output=headless\n",
            {{"CHROMAMATCH_STIMULUS_OUTPUT", "none"}}, {}, {.output = StimulusOutput::None}, Setting::StimulusOutput,
            "CHROMAMATCH_STIMULUS_OUTPUT"},
        {"window and spatial written out over the lab's", "stimulus_output=headless\nstimulus_dither=off\n",
            {{"CHROMAMATCH_STIMULUS_OUTPUT", "window"}, {"CHROMAMATCH_STIMULUS_DITHER", "spatial"}}, {}, {},
            Setting::StimulusDither, "CHROMAMATCH_STIMULUS_DITHER"},
        {"an empty variable leaves the lab's dither", "stimulus_dither=off\n", {{"CHROMAMATCH_STIMULUS_DITHER", ""}},
            {}, {.dither = Dither::Off}, Setting::StimulusDither, "FILE, line 1"},
        {"a white with a fraction", "\nstimulus_white = 95.5\n", {}, {}, {.white = 95.5}, Setting::StimulusWhite,
            "FILE, line 2"},
        {"a white with an exponent, from the variable over the lab's", "stimulus_white = 120\n",
            {{"CHROMAMATCH_STIMULUS_WHITE", "1.25e1"}}, {}, {.white = 12.5}, Setting::StimulusWhite,
            "CHROMAMATCH_STIMULUS_WHITE"},
        {"screen, profile, folder and labels as they are written",
            "stimulus_screen = HDMI-1\nstimulus_profile = " + profile + "\njournal_dir=/data/journals\nobserver=LAB\n",
            {{"CHROMAMATCH_OBSERVER", "ENV"}, {"CHROMAMATCH_SESSION", "S1"}},
            {{"--observer", Setting::Observer, "OPT"}},
            {.screen = "HDMI-1",
                .profile = profile,
                .journalDir = "/data/journals",
                .observer = "OPT",
                .session = "S1"},
            Setting::Observer, "--observer"},
        {"a group journal, English and no dead zones from the lab's file",
            "journal_permissions = group\nlanguage = en\nlabels_take_pointer = no\n", {}, {},
            {.permissions = JournalPermissions::Group, .language = Language::English, .labelsTakePointer = false},
            Setting::LabelsTakePointer, "FILE, line 3"},
        {"the built-in choices written out over the lab's",
            "journal_permissions = group\nlanguage = en\nlabels_take_pointer = no\n",
            {{"CHROMAMATCH_JOURNAL_PERMISSIONS", "private"}, {"CHROMAMATCH_LANGUAGE", "hu"},
                {"CHROMAMATCH_LABELS_TAKE_POINTER", "yes"}},
            {}, {}, Setting::Language, "CHROMAMATCH_LANGUAGE"},
        {"the screen's size and the viewing distance, with fractions",
            "stimulus_screen_mm = 597.6x336.2\nviewing_distance_mm = 572.5\n", {}, {},
            {.screenWidthMm = 597.6, .screenHeightMm = 336.2, .viewingDistanceMm = 572.5}, Setting::StimulusScreenMm,
            "FILE, line 1"},
        {"a distance from the variable over the lab's", "viewing_distance_mm = 570\n",
            {{"CHROMAMATCH_VIEWING_DISTANCE_MM", "1e3"}, {"CHROMAMATCH_STIMULUS_SCREEN_MM", "531x299"}}, {},
            {.screenWidthMm = 531, .screenHeightMm = 299, .viewingDistanceMm = 1000}, Setting::ViewingDistanceMm,
            "CHROMAMATCH_VIEWING_DISTANCE_MM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string lab = Write("lab.conf", c.lab);
        const EffectiveSettings settings = Resolve({lab}, c.variables, c.options);
        EXPECT_EQ(settings.StimulusOutput(), c.typed.output);
        EXPECT_EQ(settings.StimulusDither(), c.typed.dither);
        EXPECT_EQ(settings.StimulusWhite(), c.typed.white);
        EXPECT_EQ(settings.StimulusScreen(), c.typed.screen);
        EXPECT_EQ(settings.StimulusProfile(), c.typed.profile);
        EXPECT_EQ(settings.JournalDir(), c.typed.journalDir);
        EXPECT_EQ(settings.Observer(), c.typed.observer);
        EXPECT_EQ(settings.Session(), c.typed.session);
        EXPECT_EQ(settings.JournalPermissions(), c.typed.permissions);
        EXPECT_EQ(settings.Language(), c.typed.language);
        EXPECT_EQ(settings.LabelsTakePointer(), c.typed.labelsTakePointer);
        EXPECT_EQ(settings.StimulusScreenWidthMm(), c.typed.screenWidthMm);
        EXPECT_EQ(settings.StimulusScreenHeightMm(), c.typed.screenHeightMm);
        EXPECT_EQ(settings.ViewingDistanceMm(), c.typed.viewingDistanceMm);
        std::string source = c.source;
        if (source.starts_with("FILE"))
            source.replace(0, 4, lab);
        EXPECT_EQ(settings.Get(c.traced).Source(), source);
    }
}

TEST_F(EffectiveSettingsTest, MissingFilesLeaveTheBuiltInValues)
{
    const EffectiveSettings settings = Resolve({folder / "none.conf", folder / "nor-this.conf"});
    for (const EffectiveSetting& s : settings.All()) {
        SCOPED_TRACE(std::string(s.key->key));
        EXPECT_EQ(s.value, s.key->builtIn);
        EXPECT_EQ(s.Source(), "built-in");
    }
}

TEST_F(EffectiveSettingsTest, RefusesABadValueNamingItsFileLineKeyAndValidForms)
{
    struct Case {
        const char* name;
        std::string lab;  // the lab file's text
        Variables variables;
        std::vector<OptionSetting> options;
        std::string message;  // the whole refusal; FILE stands for the lab file's path
    };
    const Case cases[] = {
        {"a luminance with its unit", "stimulus_dither=off\n\nstimulus_white = 120 cd/m2\n", {}, {},
            "FILE, line 3: stimulus_white is \"120 cd/m2\"; it must be the monitor's white luminance in cd/m2, a "
            "number above 0 without a unit, e.g. 120 or 80.5"},
        {"a dither in capitals, in the General section", "[General]\nstimulus_dither=Off\n", {}, {},
            "FILE, line 2: stimulus_dither is \"Off\"; it must be spatial or off"},
        {"an output that is none of the three", "stimulus_output=hdmi\n", {}, {},
            "FILE, line 1: stimulus_output is \"hdmi\"; it must be window, headless or none"},
        {"a relative profile path", "stimulus_profile=lab.icc\n", {}, {},
            "FILE, line 1: stimulus_profile is \"lab.icc\"; it must be the absolute path of the stimulus monitor's "
            "ICC profile (RGB), readable"},
        {"a profile that is not there", "stimulus_profile=/nonexistent/lab.icc\n", {}, {},
            "FILE, line 1: stimulus_profile is \"/nonexistent/lab.icc\": there is no such file"},
        {"a profile that is a folder", "", {{"CHROMAMATCH_STIMULUS_PROFILE", "/"}}, {},
            "CHROMAMATCH_STIMULUS_PROFILE is \"/\": it is a folder, not a file"},
        {"a language by its English name", "language=English\n", {}, {},
            "FILE, line 1: language is \"English\"; it must be hu (Hungarian) or en (English), the language of the "
            "operator screen"},
        {"a permission as a mode", "", {{"CHROMAMATCH_JOURNAL_PERMISSIONS", "0640"}}, {},
            "CHROMAMATCH_JOURNAL_PERMISSIONS is \"0640\"; it must be private (the journal and the run's record "
            "readable by their owner only, 0600) or group (0640, in the journal folder's group)"},
        {"a flag as a word of another kind", "labels_take_pointer=false\n", {}, {},
            "FILE, line 1: labels_take_pointer is \"false\"; it must be yes (the operator labels take the mouse over "
            "their text) or no (the plane gets it there too)"},
        {"a screen size with a capital X", "stimulus_screen_mm = 531X299\n", {}, {},
            "FILE, line 1: stimulus_screen_mm is \"531X299\"; it must be the stimulus screen's visible width and "
            "height in millimetres, WIDTHxHEIGHT, e.g. 531x299 or 597.7x336.2"},
        {"a screen size of one number", "", {{"CHROMAMATCH_STIMULUS_SCREEN_MM", "531"}}, {},
            "CHROMAMATCH_STIMULUS_SCREEN_MM is \"531\"; it must be the stimulus screen's visible width and height in "
            "millimetres, WIDTHxHEIGHT, e.g. 531x299 or 597.7x336.2"},
        {"a screen size with a zero height", "stimulus_screen_mm = 531x0\n", {}, {},
            "FILE, line 1: stimulus_screen_mm is \"531x0\"; it must be the stimulus screen's visible width and "
            "height in millimetres, WIDTHxHEIGHT, e.g. 531x299 or 597.7x336.2"},
        {"a distance with its unit", "viewing_distance_mm = 57 cm\n", {}, {},
            "FILE, line 1: viewing_distance_mm is \"57 cm\"; it must be the distance from the observer's eyes to the "
            "stimulus screen in millimetres, a number above 0 without a unit, e.g. 570"},
        {"an observer with a blank", "observer=\"Ann B\"\n", {}, {},
            "FILE, line 1: observer is \"Ann B\"; it must be 1 to 64 of the letters A-Z and a-z, the digits 0-9 "
            "and . _ -, not beginning with . or -"},
        {"a key that is no setting", "stimulus_white=80\nstimulus_profil=/x.icc\n", {}, {},
            "FILE, line 2: stimulus_profil is not a setting; the settings are stimulus_output, stimulus_screen, "
            "stimulus_profile, stimulus_white, stimulus_dither, journal_dir, observer, session, journal_permissions, "
            "language, labels_take_pointer, stimulus_screen_mm, viewing_distance_mm"},
        {"a key in a section of its own", "[stimulus]\nwhite=80\n", {}, {},
            "FILE, line 2: stimulus/white is not a setting; the settings are stimulus_output, stimulus_screen, "
            "stimulus_profile, stimulus_white, stimulus_dither, journal_dir, observer, session, journal_permissions, "
            "language, labels_take_pointer, stimulus_screen_mm, viewing_distance_mm"},
        {"a list", "stimulus_screen=HDMI-1, DP-1\n", {}, {},
            "FILE, line 1: stimulus_screen holds a list (a ',' outside double quotes); put the value in double "
            "quotes"},
        {"a bad variable", "", {{"CHROMAMATCH_STIMULUS_WHITE", "bright"}}, {},
            "CHROMAMATCH_STIMULUS_WHITE is \"bright\"; it must be the monitor's white luminance in cd/m2, a number "
            "above 0 without a unit, e.g. 120 or 80.5"},
        {"a bad option", "", {}, {{"--session", Setting::Session, "a/b"}},
            "--session is \"a/b\"; it must be 1 to 64 of the letters A-Z and a-z, the digits 0-9 and . _ -, not "
            "beginning with . or -"},
        {"an empty option", "", {}, {{"--observer", Setting::Observer, ""}},
            "--observer is \"\"; it must be 1 to 64 of the letters A-Z and a-z, the digits 0-9 and . _ -, not "
            "beginning with . or -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string lab = Write("lab.conf", c.lab);
        std::string message = c.message;
        if (message.starts_with("FILE"))
            message.replace(0, 4, lab);
        try {
            Resolve({lab}, c.variables, c.options);
            ADD_FAILURE() << "not refused";
        } catch (const BadSetting& refused) {
            EXPECT_EQ(refused.what(), message);
        }
    }
}

TEST_F(EffectiveSettingsTest, AnEmptyValueInAFileLeavesTheLowerOne)
{
    const std::string lab = Write("lab.conf", "stimulus_white=120\n");
    const std::string account = Write("account.conf", "stimulus_white=\n");
    EXPECT_EQ(Resolve({lab, account}).Get(Setting::StimulusWhite).value, "120");
}

TEST_F(EffectiveSettingsTest, AFileThatCannotBeReadIsRefused)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string lab = Write("lab.conf", "stimulus_white=120\n");
    std::filesystem::permissions(lab, std::filesystem::perms::none);
    try {
        Resolve({lab});
        ADD_FAILURE() << "not refused";
    } catch (const BadSetting& refused) {
        EXPECT_EQ(refused.what(), lab + ": the settings file cannot be read (not a readable file)");
    }
}

TEST_F(EffectiveSettingsTest, ListsEachSettingWithItsValueAndSource)
{
    const std::string lab = Write("lab.conf", "stimulus_white = 120\n\nstimulus_profile=" + profile + "\n");
    std::ostringstream out;
    ListSettings(Resolve({lab}, {{"CHROMAMATCH_JOURNAL_DIR", "/data/journals"}}), out);
    EXPECT_EQ(out.str(),
        "stimulus_output     = window  (built-in)\n"
        "stimulus_screen     = the first screen that is not the primary screen  (built-in)\n"
        "stimulus_profile    = " +
            profile + "  (" + lab +
            ", line 3)\n"
            "stimulus_white      = 120  (" +
            lab +
            ", line 1)\n"
            "stimulus_dither     = spatial  (built-in)\n"
            "journal_dir         = /data/journals  (CHROMAMATCH_JOURNAL_DIR)\n"
            "observer            = not given  (built-in)\n"
            "session             = not given  (built-in)\n"
            "journal_permissions = private  (built-in)\n"
            "language            = hu  (built-in)\n"
            "labels_take_pointer = yes  (built-in)\n"
            "stimulus_screen_mm  = the stimulus monitor's EDID, where it gives a size  (built-in)\n"
            "viewing_distance_mm = not given  (built-in)\n");
}

TEST_F(EffectiveSettingsTest, GivenSettingsNameTheSourceOfEachThatIsNotBuiltIn)
{
    const std::string lab = Write("lab.conf", "; the lab display\n\nstimulus_profile=" + profile + "\n");
    const EffectiveSettings settings = Resolve({lab}, {{"CHROMAMATCH_STIMULUS_WHITE", "120"}});
    EXPECT_EQ(GivenSettings(settings, {Setting::StimulusOutput, Setting::StimulusProfile, Setting::StimulusWhite}),
        "stimulus_profile = " + profile + " (" + lab + ", line 3); stimulus_white = 120 (CHROMAMATCH_STIMULUS_WHITE)");
    EXPECT_EQ(GivenSettings(settings, {Setting::StimulusOutput, Setting::StimulusDither}), "");
}

}  // namespace

}  // namespace chromamatch
