/*
 * Drives the labels dialog as an operator would: it opens with the labels it is given, judges on
 * every keystroke whether a run can start, and hands back what was typed. Each test builds a
 * dialog from a RunLabels and reads its two line edits by object name.
 */
#include "console/LabelsDialog.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace chromamatch {

namespace {

QLineEdit& Field(LabelsDialog& dialog, const char* name)
{
    // Finds the line edit by its object name, "observer" or "session", and dereferences the
    // result.
    return *dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
}

TEST(LabelsDialog, OffersTheLastLabels)
{
    LabelsDialog dialog(RunLabels{"AB12", "S3"});
    EXPECT_EQ(Field(dialog, "observer").text(), QStringLiteral("AB12"));
    EXPECT_EQ(Field(dialog, "session").text(), QStringLiteral("S3"));
    EXPECT_TRUE(dialog.CanStart());
    EXPECT_EQ(dialog.Labels(), (RunLabels{"AB12", "S3"}));
}

TEST(LabelsDialog, StartsOnlyWithAValidObserverAndAValidOrNoSession)
{
    const struct {
        const char* name;
        const char* observer;
        const char* session;
        bool canStart;
    } cases[] = {
        {"both labels", "AB12", "S3", true},
        {"no session", "AB12", "", true},
        {"no observer", "", "S3", false},
        {"an observer with a blank", "Ann B", "", false},
        {"a session beginning with a dash", "AB", "-rf", false},
        {"a path as the observer", "../x", "", false},
    };
    LabelsDialog dialog(RunLabels{});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Typed as an operator would, so the check runs on every change.
        for (const auto& [field, text] : {std::pair{"observer", c.observer}, std::pair{"session", c.session}}) {
            // Cleared first, so each case types into an empty field instead of appending to the
            // previous case's text.
            Field(dialog, field).clear();
            QTest::keyClicks(&Field(dialog, field), QString::fromUtf8(text));
        }
        EXPECT_EQ(dialog.CanStart(), c.canStart);
        // Labels gives back the typed text even when CanStart refuses it.
        EXPECT_EQ(dialog.Labels(), (RunLabels{c.observer, c.session}));
    }
}

TEST(LabelsDialog, ALabelLongerThanARunLabelCannotBeTyped)
{
    LabelsDialog dialog(RunLabels{});
    // 80 characters are typed but only 64 are kept, and a 64-character observer still passes the
    // check.
    QTest::keyClicks(&Field(dialog, "observer"), QString(80, QLatin1Char('a')));
    EXPECT_EQ(dialog.Labels().observer, std::string(64, 'a'));
    EXPECT_TRUE(dialog.CanStart());
}

}  // namespace

}  // namespace chromamatch
