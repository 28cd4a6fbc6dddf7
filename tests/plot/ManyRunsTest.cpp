#include "plot/PlotCommand.h"
#include "plot/PlotStyle.h"

#include "JournalFixture.h"
#include "ObserverRuns.h"
#include "PlotProcess.h"
#include "ReportFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace chromamatch {

namespace {

QString ReadText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

QStringList SvgTexts(const QString& svg)
{
    QStringList texts;
    static const QRegularExpression text(QStringLiteral(R"(<text[^>]*>([^<]*)</text>)"));
    for (const QRegularExpressionMatch& m : text.globalMatch(svg))
        texts << m.captured(1).trimmed().replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return texts;
}

// Whether any mark of the SVG is filled with the i-th colour of the palette.
bool FillsWith(const QString& svg, int colourIndex)
{
    return svg.contains(QStringLiteral("fill=\"%1\"").arg(PresetColour(colourIndex).name()));
}

}  // namespace

TEST(ManyRuns, TwoJournalsAndAReportEachInTheirOwnColourWithTheirLegend)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("a.csv"), JournalText(RunA));
    WriteFile(dir.filePath("b.csv"), JournalText(RunB, StartsB, 0, 30));
    WriteFile(dir.filePath("data.txt"), ReportText(SmallReport()));
    const PlotOutcome run = RunPlot(dir.path(), {"a.csv", "b.csv", "data.txt", "runs.svg", "--starts"});
    ASSERT_EQ(run.exitCode, PlotExitOk) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("3 runs, 14 samples drawn into runs.svg")) << run.out.toStdString();

    const QString svg = ReadText(dir.filePath("runs.svg"));
    const QStringList texts = SvgTexts(svg);
    for (const char* expected :
        {"Colours: runs", "a.csv, 4 samples", "b.csv, 3 samples", "data.txt, 7 samples", "Shapes: presets", "preset 1",
            "preset 2", "preset 7", "trial start and its match", "first sample of a report: no start"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << "\n" << texts.join('|').toStdString();
    EXPECT_TRUE(texts.filter(QStringLiteral("3 runs")).size() == 1) << "title";
    // One colour a run, and no fourth.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(FillsWith(svg, i)) << "run " << i;
    EXPECT_FALSE(FillsWith(svg, 3));
}

TEST(ManyRuns, ColoursByObserverPoolTheObserversSessions)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("a.csv"), JournalText(RunA));
    WriteFile(dir.filePath("a.csv.json"), R"({"observer": "obs1", "session": "s1"})");
    WriteFile(dir.filePath("b.csv"), JournalText(RunB, StartsB, 0, 30));
    WriteFile(dir.filePath("b.json"), R"({"observer": "obs1", "session": "s2"})");
    WriteFile(dir.filePath("data.txt"), ReportText(SmallReport()));
    const PlotOutcome run =
        RunPlot(dir.path(), {"a.csv", "b.csv", "data.txt", "-o", "obs.svg", "--by", "observer", "--starts"});
    ASSERT_EQ(run.exitCode, PlotExitOk) << run.err.toStdString();
    const QString svg = ReadText(dir.filePath("obs.svg"));
    const QStringList texts = SvgTexts(svg);
    EXPECT_TRUE(texts.contains("Colours: observers")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("obs1, 7 samples"));
    EXPECT_TRUE(texts.contains("data.txt, 7 samples")) << "a run without a label stands for itself";
    EXPECT_TRUE(FillsWith(svg, 0) && FillsWith(svg, 1));
    EXPECT_FALSE(FillsWith(svg, 2));
}

TEST(ManyRuns, SummaryTableHoldsEachRunsPresetsAsComputedHere)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("a.csv"), JournalText(RunA));
    WriteFile(dir.filePath("b.csv"), JournalText(RunB, StartsB, 0, 30));
    const PlotOutcome run = RunPlot(dir.path(), {"a.csv", "b.csv", "runs.png", "--table", "summary.csv"});
    ASSERT_EQ(run.exitCode, PlotExitOk) << run.err.toStdString();
    const QString table = ReadText(dir.filePath("summary.csv"));
    QStringList lines = table.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.takeLast(), QString()) << "every line ends in CR LF";
    ASSERT_EQ(lines.size(), 4) << table.toStdString();
    EXPECT_EQ(lines[0],
        "run,observer,session,runs,preset,n,white_u,white_v,radius,mean_u,mean_v,sd_u,sd_v,sd_u_sample,sd_v_sample,"
        "ellipse_major,ellipse_minor,ellipse_angle,mean_distance_white,n_in_gamut,n_in_monitor");

    // Worked here without the program's code: the mean and population SD in
    // long double, the ellipse's major axis as the largest variance of the
    // points projected on a direction, sought over the half circle.
    struct Expected {
        const char* run;
        int preset;
        std::vector<Sample> samples;
    };
    const Expected expected[] = {
        {"a.csv", 1, {RunA[0], RunA[1]}},
        {"a.csv", 2, {RunA[2], RunA[3]}},
        {"b.csv", 1, RunB},
    };
    for (std::size_t r = 0; r < std::size(expected); ++r) {
        const Expected& e = expected[r];
        SCOPED_TRACE(e.run + std::to_string(e.preset));
        const QStringList f = lines[static_cast<qsizetype>(r) + 1].split(',');
        ASSERT_EQ(f.size(), 21);
        EXPECT_EQ(f[0], QStringLiteral("\"%1\"").arg(e.run));
        EXPECT_EQ(f[1], "\"\"");
        EXPECT_EQ(f[3], QStringLiteral("\"%1\"").arg(e.run)) << "the run it pools";
        EXPECT_EQ(f[4].toInt(), e.preset);
        EXPECT_EQ(f[5].toInt(), static_cast<int>(e.samples.size()));
        EXPECT_EQ(f[20], QString()) << "no monitor gamut asked for";
        const long double n = static_cast<long double>(e.samples.size());
        long double mu = 0, mv = 0, distance = 0;
        for (const Sample& s : e.samples) {
            mu += s.chosenU / n;
            mv += s.chosenV / n;
            distance += std::hypot(static_cast<long double>(s.chosenU - s.whiteU), s.chosenV - s.whiteV) / n;
        }
        const auto projected = [&](long double angle) {
            long double sum = 0;
            for (const Sample& s : e.samples) {
                const long double d = (s.chosenU - mu) * std::cos(angle) + (s.chosenV - mv) * std::sin(angle);
                sum += d * d / n;
            }
            return sum;
        };
        long double most = -1, least = HUGE_VALL, mostAt = 0;
        for (int step = 0; step < 180000; ++step) {
            const long double angle =
                -std::numbers::pi_v<long double> / 2 + step * std::numbers::pi_v<long double> / 180000;
            const long double variance = projected(angle);
            if (variance > most)
                most = variance, mostAt = angle;
            least = std::min(least, variance);
        }
        const long double bessel = n / (n - 1);
        struct Column {
            int at;
            long double value;
            // The axes compared as variances: the minor one of two points
            // is zero, whose root only rounding makes a few 1e-9.
            bool squared;
            double tolerance;
        };
        const Column columns[] = {
            {9, mu, false, 1e-15},
            {10, mv, false, 1e-15},
            {11, std::sqrt(projected(0)), false, 1e-15},
            {12, std::sqrt(projected(std::numbers::pi_v<long double> / 2)), false, 1e-15},
            {13, std::sqrt(projected(0) * bessel), false, 1e-15},
            {14, std::sqrt(projected(std::numbers::pi_v<long double> / 2) * bessel), false, 1e-15},
            {15, std::sqrt(most), true, 1e-13},
            {16, std::sqrt(least), true, 1e-13},
            {17, mostAt * 180 / std::numbers::pi_v<long double>, false, 0.002},
            {18, distance, false, 1e-15},
        };
        for (const Column& c : columns) {
            bool ok = false;
            const double read = f[c.at].toDouble(&ok);
            ASSERT_TRUE(ok) << f[c.at].toStdString();
            const double value = static_cast<double>(c.value);
            EXPECT_NEAR(c.squared ? read * read : read, c.squared ? value * value : value, c.tolerance)
                << lines[0].split(',')[c.at].toStdString();
        }
    }

    // And Python's csv module reads it as it is, numbers included.
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        GTEST_SKIP() << "python3 not installed";
    QProcess reader;
    reader.start(python,
        {"-c",
            "import csv, sys\n"
            "rows = list(csv.DictReader(open(sys.argv[1], newline='')))\n"
            "assert len(rows) == 3, rows\n"
            "for r in rows:\n"
            "    int(r['preset']); int(r['n'])\n"
            "    [float(r[k]) for k in list(r)[9:19]]\n"
            "print(rows[2]['run'], rows[2]['n'], rows[2]['mean_u'])\n",
            dir.filePath("summary.csv")});
    ASSERT_TRUE(reader.waitForFinished(600'000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    EXPECT_TRUE(reader.readAllStandardOutput().startsWith("b.csv 3 0.20"));
}

TEST(ManyRuns, RefusesAnyBrokenInputByItsNameAndLine)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("a.csv"), JournalText(RunA));
    WriteFile(dir.filePath("b.csv"), WithLine(JournalText(RunB), 3, "2026-03-14T09:00:30.000Z,2"));
    WriteFile(dir.filePath("data.txt"), ReportText(SmallReport()));
    const PlotOutcome run = RunPlot(dir.path(), {"a.csv", "data.txt", "b.csv", "runs.png", "--table", "t.csv"});
    EXPECT_EQ(run.exitCode, PlotExitRefused);
    EXPECT_TRUE(run.err.contains("b.csv, line 3: 16 fields expected, found 2")) << run.err.toStdString();
    EXPECT_EQ(FilesIn(dir.path()), (QStringList{"a.csv", "b.csv", "data.txt"}));
}

}  // namespace chromamatch

namespace chromamatch {

TEST(ManyRuns, ByObserverTheTablePoolsEachObserversRunsAsTheFigureDoes)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("a.csv"), JournalText(RunA));
    WriteFile(dir.filePath("a.json"), R"({"observer": "obs1", "session": "s1"})");
    WriteFile(dir.filePath("b.csv"), JournalText(RunB, StartsB, 0, 30));
    WriteFile(dir.filePath("b.json"), R"({"observer": "obs1", "session": "s2"})");
    struct Case {
        const char* name;
        QStringList arguments;  // the table alone is summed up run by run, as it is read
    };
    const Case cases[] = {
        {"with the figure", {"a.csv", "b.csv", "--by", "observer", "-o", "f.png", "--table", "t.csv"}},
        {"the table alone", {"a.csv", "b.csv", "--by", "observer", "--table", "t.csv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlotOutcome run = RunPlot(dir.path(), c.arguments);
        ASSERT_EQ(run.exitCode, PlotExitOk) << run.err.toStdString();
        QStringList lines = ReadText(dir.filePath("t.csv")).split(QStringLiteral("\r\n"));
        lines.takeLast();
        ASSERT_EQ(lines.size(), 3) << lines.join('\n').toStdString();
        // Preset 1 pools a's two samples and b's three; preset 2 is a's alone.
        const QStringList one = lines[1].split(',');
        EXPECT_EQ(one.mid(0, 6), (QStringList{"\"obs1\"", "\"obs1\"", "\"\"", "\"a.csv; b.csv\"", "1", "5"}));
        const std::vector<Sample> pooled = {RunA[0], RunA[1], RunB[0], RunB[1], RunB[2]};
        double mean = 0;
        for (const Sample& s : pooled)
            mean += s.chosenU / 5;
        EXPECT_NEAR(one[9].toDouble(), mean, 1e-15);
        EXPECT_EQ(one.mid(6, 3), (QStringList{"0.20499999999999999", "0.47999999999999998", "0.01"}))
            << "the preset's one white";
        EXPECT_EQ(lines[2].split(',').mid(3, 3), (QStringList{"\"a.csv\"", "2", "2"}));
        EXPECT_EQ(QFile::exists(dir.filePath("f.png")), c.arguments.contains("-o")) << "no picture unless asked";
        QFile::remove(dir.filePath("f.png"));
    }
}

TEST(ManyRuns, TheGamutFollowsTheRunsRecord)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("a.csv"), JournalText(RunA));
    WriteFile(dir.filePath("a.json"),
        R"({"observer": "obs1", "white_luminance": 120, "profile": {"path": "/lab/monitor.icc", "sha256": "abc123"}})");
    struct Case {
        const char* name;
        QStringList arguments;
        const char* caption;
        const char* warning;  // empty: none
    };
    const Case cases[] = {
        {"built-in profile at the recorded white", {"--gamut", "srgb"}, "monitor gamut at 13 of 120 cd/m\u00b2 (sRGB)",
            ""},
        {"the white given wins", {"--gamut", "srgb", "--white", "100"}, "monitor gamut at 13 of 100 cd/m\u00b2 (sRGB)",
            ""},
        {"the recorded profile, missing here", {"--gamut"}, "", "cannot read the ICC profile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlotOutcome run = RunPlot(dir.path(), QStringList{"a.csv", "-o", "g.svg", "--full"} + c.arguments);
        if (*c.caption) {
            ASSERT_EQ(run.exitCode, PlotExitOk) << run.err.toStdString();
            EXPECT_TRUE(SvgTexts(ReadText(dir.filePath("g.svg"))).join(' ').contains(QString::fromUtf8(c.caption)))
                << SvgTexts(ReadText(dir.filePath("g.svg"))).join('|').toStdString();
        } else {
            EXPECT_EQ(run.exitCode, PlotExitRefused);
        }
        if (*c.warning) {
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.warning))) << run.err.toStdString();
        }
    }
}

}  // namespace chromamatch
