#include "plot/PlotCommand.h"
#include "plot/PlotRenderer.h"

#include "PlotProcess.h"
#include "ReportFixture.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace chromamatch {

TEST(ChromamatchPlot, DrawsAReportIntoThePictureNamedAfterIt)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("data.txt"), ReportText(SmallReport()));
    const PlotOutcome run = RunPlot(dir.path(), {"data.txt"});
    EXPECT_EQ(run.exitCode, PlotExitOk) << run.err.toStdString();
    EXPECT_EQ(FilesIn(dir.path()), (QStringList{"data.png", "data.txt"}));
    EXPECT_EQ(QImage(dir.filePath("data.png")).size(), DefaultPlotSize);
}

TEST(ChromamatchPlot, ChoosesTheFormatByTheOutputsName)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("asvdata.txt"), ReportText(SmallReport()));
    struct Case {
        QString output;
        QByteArray signature;
    };
    for (const Case& c : {Case{"plot.svg", "<?xml"}, Case{"plot.pdf", "%PDF-"}, Case{"plot.png", "\x89PNG"}}) {
        SCOPED_TRACE(c.output.toStdString());
        const PlotOutcome run = RunPlot(dir.path(), {"asvdata.txt", c.output, "--starts", "--full"});
        EXPECT_EQ(run.exitCode, PlotExitOk) << run.err.toStdString();
        QFile file(dir.filePath(c.output));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.read(8).startsWith(c.signature));
    }
}

TEST(ChromamatchPlot, RefusesBrokenReportsWithStatus2AndNoPicture)
{
    const std::string good = ReportText(SmallReport());
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"wrong header", WithLine(good, 2, "sorsz. u0 v0 u1 v1 uw vw R Pres."), "line 2: expected the header"},
        {"row with a field too few", WithLine(good, 4, "2. 0.15 0.5 0.206 0.47 0.205 0.48 1"),
            "line 4: expected sample row 2 with 9 fields"},
        {"number that does not parse", WithLine(good, 5, "3. 0.28 0.42 0.2O0 0.464 0.205 0.48 0.01 1"),
            "line 5: field u'1 of sample row 3: expected a number, found \"0.2O0\""},
        {"31 summary rows", WithLine(good, 43, ""), "line 43: the report ends after line 42"},
        {"missing rule line", WithLine(good, 10, ""), "line 10: expected the rule of 91"},
        {"not a report at all", "hello\r\n", "line 2: the report ends after line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        WriteFile(dir.filePath("data.txt"), c.text);
        for (const QStringList& arguments : {QStringList{"data.txt"}, QStringList{"data.txt", "out.svg"}}) {
            const PlotOutcome run = RunPlot(dir.path(), arguments);
            EXPECT_EQ(run.exitCode, PlotExitRefused);
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
            EXPECT_EQ(FilesIn(dir.path()), QStringList{"data.txt"}) << "no picture, not even a partial one";
        }
    }
}

TEST(ChromamatchPlot, RefusesBadArgumentsAndUnreadableReports)
{
    struct Case {
        const char* name;
        QStringList arguments;
        const char* message;
    };
    const Case cases[] = {
        {"no report named", {}, "expected REPORT, JOURNAL or FOLDER inputs"},
        {"unknown option", {"data.txt", "--zoom"}, "unknown option --zoom"},
        {"a picture's name among the inputs", {"data.txt", "a.png", "b.png"}, "no such input a.png"},
        {"missing report", {"nothing.txt"}, "no such input nothing.txt"},
        {"a mistyped second input is no output", {"data.txt", "dat.txt"}, "no such input dat.txt"},
        {"folder without journals", {"."}, "no journal (*.csv) in the folder ."},
        {"print size beyond reason", {"data.txt", "--width", "2000"}, "--width takes at most 1000"},
        {"unknown print size", {"data.txt", "--size", "poster"}, "--size takes column or page"},
        {"facet by something else", {"data.txt", "--facet", "colour"}, "--facet takes preset, run or observer"},
        {"gamut of the record without one", {"data.txt", "out.png", "--gamut"},
            "--gamut without a profile needs a run whose record names one"},
        {"report that would be overwritten", {"data.txt", "-o", "data.txt"}, "is the input data.txt itself"},
        {"report that would be overwritten by the table", {"data.txt", "out.png", "--table", "data.txt"},
            "is the input data.txt itself; name another table"},
        {"unknown colouring", {"data.txt", "--by", "colour"}, "--by takes preset, run or observer"},
        {"MacAdam multiple that is no number", {"data.txt", "--macadam=two"}, "--macadam needs a number above 0"},
        {"white not above the stimulus", {"data.txt", "--gamut", "srgb", "--white", "13"},
            "--white must be above the stimulus luminance"},
        {"unreadable profile", {"data.txt", "out.png", "--gamut", "none.icc"}, "--gamut: cannot read the ICC profile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        WriteFile(dir.filePath("data.txt"), ReportText(SmallReport()));
        const PlotOutcome run = RunPlot(dir.path(), c.arguments);
        EXPECT_EQ(run.exitCode, PlotExitRefused);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_EQ(FilesIn(dir.path()), QStringList{"data.txt"});
        QFile report(dir.filePath("data.txt"));
        ASSERT_TRUE(report.open(QIODevice::ReadOnly));
        EXPECT_EQ(report.readAll().toStdString(), ReportText(SmallReport()));
    }
}

TEST(ChromamatchPlot, ReportNamedLikeItsPictureIsNotReplaced)
{
    // "run1.png" would get the default output "run1.png": itself.
    QTemporaryDir dir;
    WriteFile(dir.filePath("run1.png"), ReportText(SmallReport()));
    const PlotOutcome run = RunPlot(dir.path(), {"run1.png"});
    EXPECT_EQ(run.exitCode, PlotExitRefused);
    QFile report(dir.filePath("run1.png"));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    EXPECT_EQ(report.readAll().toStdString(), ReportText(SmallReport()));
}

TEST(ChromamatchPlot, HelpDescribesTheUse)
{
    const PlotOutcome run = RunPlot(QDir::tempPath(), {"--help"});
    EXPECT_EQ(run.exitCode, PlotExitOk);
    for (const char* word :
        {"Usage: chromamatch-plot INPUT... [OUTPUT]", "--starts", "--full", "--by preset|run|observer", "--macadam[=N]",
            "--gamut [PROFILE]", "--white CD", "--size column|page", "--facet preset|run|observer", "--table FILE", "mean_distance_white", ".svg", ".pdf", "up to 64 MiB"})
        EXPECT_TRUE(run.out.contains(QString::fromUtf8(word))) << word;
}

}  // namespace chromamatch
