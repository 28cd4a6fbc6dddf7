/*
 * Checks that an OperatorLanguage, while it exists, sets the captions a newly built console window
 * shows. Hungarian gives the layout's designed captions, and English replaces every non-ASCII one.
 * OperatorText falls back to its input once the language object is gone.
 */
#include "console/OperatorLanguage.h"
#include "console/ConsoleWindow.h"
#include "console/ErrorBox.h"
#include "console/LabelLayout.h"
#include "console/OperatorLabel.h"
#include "experiment/LabelTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace chromamatch {

namespace {

// The window needs an error presenter; this one drops every error.
struct NoErrors : ErrorPresenter {
    void ShowError(const std::string&, const std::string&) override {}
};

std::string Caption(ConsoleWindow& window, int label) { return window.Label(label).text().toStdString(); }

// Any byte above 0x7f, as every multi-byte UTF-8 character has, makes the text non-ASCII.
bool IsAscii(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c)
        if (static_cast<unsigned char>(*c) > 0x7f)
            return false;
    return true;
}

// The captions as designed, held here as the screen shows them.
TEST(OperatorLanguage, HungarianIsTheDesignedScreenByteForByte)
{
    const OperatorLanguage hungarian(Language::Hungarian);
    ASSERT_TRUE(hungarian.Loaded());
    NoErrors errors;
    // Built after the language is loaded, so its captions come from that catalogue.
    ConsoleWindow window(errors);
    EXPECT_EQ(Caption(window, 2), "Szakszerű leállítás Alt+F4 billentyűkombinációval.");
    EXPECT_EQ(Caption(window, 25), "Előre definiált fehér");
    EXPECT_EQ(Caption(window, LabelNumber::SlotCaption(1)), "1. Beállítás");
    EXPECT_EQ(Caption(window, LabelNumber::SlotContent(32)), "üres");
    // Every label of the layout, not only the samples above, must show its designed caption.
    for (const LabelDesign& design : OperatorScreenLayout()) {
        SCOPED_TRACE(design.number);
        EXPECT_EQ(Caption(window, design.number), design.caption);
    }
}

TEST(OperatorLanguage, EnglishShowsEveryHungarianCaptionInEnglish)
{
    const OperatorLanguage english(Language::English);
    ASSERT_TRUE(english.Loaded());
    NoErrors errors;
    ConsoleWindow window(errors);
    const struct {
        int label;
        const char* caption;
    } cases[] = {
        {2, "Alt+F4 ends the program properly."},
        {21, "A left click takes a sample. "},
        {25, "Reference white"},
        {LabelNumber::SlotCaption(1), "Preset 1"},
        {LabelNumber::SlotCaption(32), "Preset 32"},
        {LabelNumber::SlotContent(7), "empty"},
        // The names of the readouts are the same in both.
        {3, "u'"},
        {8, "Count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Caption(window, c.label), c.caption);
    }
    // No Hungarian caption is left untranslated: a caption changed in the
    // layout without its catalogue entry shows up here.
    for (const LabelDesign& design : OperatorScreenLayout()) {
        // ASCII captions, such as the readout names shared by both languages, are left out; every
        // other caption must change and come out as pure ASCII.
        if (IsAscii(design.caption) && std::string(design.caption).find("Beállítás") == std::string::npos)
            continue;
        SCOPED_TRACE(design.caption);
        EXPECT_NE(Caption(window, design.number), design.caption);
        EXPECT_TRUE(IsAscii(Caption(window, design.number).c_str())) << Caption(window, design.number);
    }
}

TEST(OperatorLanguage, EndsWithItsOwner)
{
    {
        const OperatorLanguage english(Language::English);
        // Inside this scope the English catalogue translates; after it closes, the same call
        // returns its input unchanged.
        EXPECT_EQ(OperatorText("Előre definiált fehér").toStdString(), "Reference white");
    }
    EXPECT_EQ(OperatorText("Előre definiált fehér").toStdString(), "Előre definiált fehér");
}

}  // namespace

}  // namespace chromamatch
