#include "plot/PlotCommand.h"
#include "plot/PlotStyle.h"

#include "JournalFixture.h"
#include "ObserverRuns.h"
#include "PlotProcess.h"
#include "ReportFixture.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace chromamatch {

namespace {

// Three observers, two sessions each, all matching preset 1 and 2 about
// one shared white.
void WriteThreeObservers(const QString& dir)
{
    for (int o = 0; o < 3; ++o)
        for (int s = 0; s < 2; ++s) {
            std::vector<Sample> samples = s == 0 ? RunA : RunB;
            for (Sample& sample : samples)
                sample.chosenU += 0.004 * o;
            const QString name = QStringLiteral("%1/o%2s%3.csv").arg(dir).arg(o).arg(s);
            WriteFile(name, JournalText(samples, std::nullopt, 0, 10 * s));
            WriteFile(name + ".json",
                "{\"observer\": \"observer " + std::to_string(o + 1) + "\", \"session\": \"s" + std::to_string(s) +
                    "\", \"white_luminance\": 120}");
        }
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// A PDF page's drawing as the writer left it: the streams that hold text,
// inflated (FlateDecode is zlib's format; qUncompress takes it behind a
// length hint).
QString PageContent(const QByteArray& pdf)
{
    QString content;
    static const QRegularExpression stream(QStringLiteral("stream\\r?\\n"));
    for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at + 1)) {
        if (at >= 3 && pdf.mid(at - 3, 3) == "end")
            continue;
        const qsizetype begin = at + 7, end = pdf.indexOf("endstream", begin);
        if (end < 0)
            break;
        QByteArray packed = QByteArray::fromHex("01000000") + pdf.mid(begin, end - begin);
        const QByteArray text = qUncompress(packed);
        if (text.contains(" Tf"))
            content += QString::fromLatin1(text);
    }
    return content;
}

struct Measured {
    double scale = 0;  // points per device unit of the page's content
    std::vector<double> fontPoints;
    std::vector<double> strokePoints;  // the pen width of every stroke
};

// The sizes of text and lines, in points, as the page draws them.
Measured Measure(const QString& content)
{
    Measured m;
    static const QRegularExpression scale(QStringLiteral(R"(([\d.]+) 0 0 -[\d.]+ 0 [\d.]+ cm)"));
    m.scale = scale.match(content).captured(1).toDouble();
    double width = 0;
    static const QRegularExpression font(QStringLiteral(R"(([\d.]+) Tf\b)"));
    static const QRegularExpression pen(QStringLiteral(R"(([\d.]+) w\b)"));
    static const QRegularExpression stroke(QStringLiteral(R"((^|\s)[SsBb]\*?$)"));
    for (const QString& line : content.split('\n')) {
        for (const QRegularExpressionMatch& f : font.globalMatch(line))
            m.fontPoints.push_back(f.captured(1).toDouble() * m.scale);
        for (const QRegularExpressionMatch& w : pen.globalMatch(line))
            width = w.captured(1).toDouble();
        if (stroke.match(line.trimmed()).hasMatch())
            m.strokePoints.push_back(width * m.scale);
    }
    return m;
}

QStringList SvgTexts(const QString& svg)
{
    QStringList texts;
    static const QRegularExpression text(QStringLiteral(R"(<text[^>]*>([^<]*)</text>)"));
    for (const QRegularExpressionMatch& m : text.globalMatch(svg))
        texts << m.captured(1).trimmed();
    return texts;
}

}  // namespace

TEST(PrintFigure, AColumnOfThreeObserversHasPrintableTextAndLinesAndEmbeddedFonts)
{
    QTemporaryDir dir;
    WriteThreeObservers(dir.path());
    const PlotOutcome run =
        RunPlot(dir.path(), {".", "--by", "observer", "--size", "column", "--dpi", "600", "-o", "fig.pdf"});
    ASSERT_EQ(run.exitCode, PlotExitOk) << run.err.toStdString();
    const QByteArray pdf = ReadBytes(dir.filePath("fig.pdf"));

    // 85 mm wide: 240.9 pt.
    static const QRegularExpression mediaBox(QStringLiteral(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])"));
    const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_NEAR(box.captured(1).toDouble(), 85 / 25.4 * 72, 0.5);

    const Measured m = Measure(PageContent(pdf));
    ASSERT_GT(m.scale, 0);
    ASSERT_FALSE(m.fontPoints.empty()) << "text is kept as text";
    ASSERT_FALSE(m.strokePoints.empty());
    EXPECT_GE(*std::min_element(m.fontPoints.begin(), m.fontPoints.end()), 7.0);
    EXPECT_LE(*std::max_element(m.fontPoints.begin(), m.fontPoints.end()), 9.0);
    EXPECT_GE(*std::min_element(m.strokePoints.begin(), m.strokePoints.end()), 0.5 - 1e-6);

    const QString pdffonts = QStandardPaths::findExecutable("pdffonts");
    if (pdffonts.isEmpty())
        GTEST_SKIP() << "pdffonts (poppler-utils) not installed";
    QProcess fonts;
    fonts.start(pdffonts, {dir.filePath("fig.pdf")});
    ASSERT_TRUE(fonts.waitForFinished(600'000));
    const QStringList lines = QString::fromUtf8(fonts.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2) << "fonts listed";
    for (const QString& line : lines.mid(2))
        EXPECT_TRUE(line.contains(QStringLiteral(" yes "))) << "embedded: " << line.toStdString();
}

TEST(PrintFigure, SharedWhiteIsNeutralAndTheLegendKeysOnlyWhatIsInView)
{
    QTemporaryDir dir;
    WriteThreeObservers(dir.path());
    const PlotOutcome run = RunPlot(dir.path(), {".", "--by", "observer", "--size", "column", "-o", "fig.svg"});
    ASSERT_EQ(run.exitCode, PlotExitOk) << run.err.toStdString();
    const QString svg = QString::fromUtf8(ReadBytes(dir.filePath("fig.svg")));
    const QStringList texts = SvgTexts(svg);
    for (const char* expected :
        {"Colours: observers", "observer 1, 7 samples", "observer 2, 7 samples", "observer 3, 7 samples"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << "\n" << texts.join('|').toStdString();
    for (const char* absent : {"spectral locus", "gamut of the plane", "trial start and its match"})
        EXPECT_FALSE(texts.contains(QString::fromUtf8(absent))) << absent << " is not in view";
    // Wrapped across lines, each its own text.
    const QString legend = texts.join(' ');
    for (const char* key : {"reference white (grey: shared)", "tolerance circle (grey: shared)"})
        EXPECT_TRUE(legend.contains(QString::fromUtf8(key))) << key << "\n" << legend.toStdString();
    EXPECT_FALSE(texts.filter(QStringLiteral("runs")).size() > 1) << "no title in print";
    // The one white, drawn in the neutral ink, and in no observer's colour.
    EXPECT_TRUE(svg.contains(QStringLiteral("stroke=\"%1\"").arg(PlotColour::Shared.name())));
}

TEST(PrintFigure, PanelsPerObserverShareTheirAxesAndColoursKeepToPresets)
{
    QTemporaryDir dir;
    WriteThreeObservers(dir.path());
    const PlotOutcome run = RunPlot(dir.path(), {".", "--facet", "observer", "--size", "page", "-o", "fig.svg"});
    ASSERT_EQ(run.exitCode, PlotExitOk) << run.err.toStdString();
    const QStringList texts = SvgTexts(QString::fromUtf8(ReadBytes(dir.filePath("fig.svg"))));
    for (const char* expected :
        {"observer 1", "observer 2", "observer 3", "Presets", "preset 1, 15 samples", "preset 2, 6 samples"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << "\n" << texts.join('|').toStdString();
}

TEST(PrintFigure, SeriesBeyondEveryDistinctLookAreRefusedNotRepeated)
{
    QTemporaryDir dir;
    // Two presets take the shapes, so runs have 6 colours, filled or hollow.
    const int runs = DistinctSeriesStyles(true) + 1;
    for (int r = 0; r < runs; ++r)
        WriteFile(dir.filePath(QStringLiteral("r%1.csv").arg(r, 2, 10, QChar('0'))), JournalText(RunA));
    const PlotOutcome refused = RunPlot(dir.path(), {".", "-o", "all.png"});
    EXPECT_EQ(refused.exitCode, PlotExitRefused);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("13 runs are more than the 12 colours and markers")))
        << refused.err.toStdString();
    const PlotOutcome panels = RunPlot(dir.path(), {".", "-o", "all.png", "--facet", "run"});
    EXPECT_EQ(panels.exitCode, PlotExitOk) << panels.err.toStdString();
}

}  // namespace chromamatch
