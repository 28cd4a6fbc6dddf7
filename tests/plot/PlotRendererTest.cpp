#include "plot/PlotRenderer.h"
#include "plot/PlotStyle.h"

#include "PictureChecks.h"
#include "ReportFixture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QSvgGenerator>

#include <gtest/gtest.h>

#include <cmath>

namespace chromamatch {

namespace {

const QSize TestSize(800, 600);

QImage Render(const PlotRenderer& renderer)
{
    QImage image(renderer.Size(), QImage::Format_RGB32);
    image.fill(Qt::black);  // Render() must paint its own background
    QPainter painter(&image);
    renderer.Render(painter);
    painter.end();
    return image;
}

// The texts of the picture in the order they are drawn, from its SVG form.
QStringList DrawnTexts(const PlotRenderer& renderer)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(renderer.Size());
    QPainter painter(&svg);
    renderer.Render(painter);
    painter.end();
    QStringList texts;
    static const QRegularExpression text(QStringLiteral(R"(<text[^>]*>([^<]*)</text>)"));
    for (const QRegularExpressionMatch& m : text.globalMatch(QString::fromUtf8(buffer.data())))
        texts << m.captured(1).trimmed();
    return texts;
}

}  // namespace

TEST(PlotRenderer, PutsEachMarkerWhereTheMappingSays)
{
    struct Case {
        const char* name;
        ParsedReport report;
        PlotOptions options;
    };
    const Case cases[] = {
        {"fitted view", SmallReport(), {false, false}},
        {"fitted view with start points", SmallReport(), {true, false}},
        {"full plane", SpreadReport(), {false, true}},
        {"full plane with start points", SpreadReport(), {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlotRenderer renderer(c.report, "small.txt", c.options, TestSize);
        const QImage image = Render(renderer);
        ASSERT_EQ(renderer.Groups().size(), 2u);
        for (std::size_t g = 0; g < renderer.Groups().size(); ++g)
            for (const Sample& s : renderer.Groups()[g].samples) {
                const QPointF at = renderer.Mapping().ToPixel(s.chosenU, s.chosenV);
                const QPoint pixel(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
                SCOPED_TRACE(::testing::Message() << "sample (" << s.chosenU << ", " << s.chosenV << ") at pixel ("
                                                  << pixel.x() << ", " << pixel.y() << ")");
                ASSERT_TRUE(renderer.Layout().frame.contains(at));
                EXPECT_EQ(image.pixelColor(pixel).name().toStdString(),
                    PresetColour(static_cast<int>(g)).name().toStdString());
            }
    }
}

TEST(PlotRenderer, LeavesEverythingOutsideTheFrameAndTheLabelAreasBackground)
{
    // In a fitted view the spectral locus, the gamut and the start lines run
    // far beyond the frame; only clipping keeps them inside it.
    const ParsedReport report = SmallReport();
    struct Case {
        const char* name;
        PlotOptions options;
        QSize size;
    };
    const Case cases[] = {
        {"fitted view", {false, false}, TestSize},
        {"fitted view with start points", {true, false}, TestSize},
        {"full plane", {false, true}, TestSize},
        {"square picture", {true, false}, QSize(700, 700)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlotRenderer renderer(report, "small.txt", c.options, c.size);
        const QImage image = Render(renderer);
        const StrayPixels stray = FindStrayPixels(image, renderer.Layout());
        EXPECT_EQ(stray.count, 0) << "first at (" << stray.first.x() << ", " << stray.first.y() << ")";
        EXPECT_GT(stray.checked, image.width() * image.height() / 20) << "the background areas are not empty";
    }
}

TEST(PlotRenderer, DrawsAReportWithoutSamples)
{
    ParsedReport report = SmallReport();
    report.samples.clear();
    const PlotRenderer renderer(report, "empty.txt", {}, TestSize);
    EXPECT_TRUE(renderer.Groups().empty());
    const QImage image = Render(renderer);
    // The gamut's corner of edges 2 and 3 is in view, in the gamut's fill
    // just above it.
    const QPointF corner = renderer.Mapping().ToPixel(323.0 / 1180, 390.0 / 1180);
    EXPECT_NE(image.pixel(corner.toPoint()), qRgb(255, 255, 255));
}

TEST(PlotRenderer, KeysEveryMarkItDrawsInTheLegend)
{
    // Fitted to the small report, the spectral locus lies out of view and
    // is not keyed; the whole plane shows it.
    const QStringList allKeys = {"chosen point", "trial start and its match", "mean", "1 SD ellipse", "2 SD ellipse",
        "reference white", "tolerance circle", "gamut of the plane"};
    QStringList withoutStarts = allKeys;
    withoutStarts.removeOne("trial start and its match");
    // A report's first sample has no known trial start, and the key says so.
    // The starts widen the view to v' 0.54, where the locus bends in.
    QStringList withStarts = allKeys;
    withStarts.insert(2, "first sample of a report: no start");
    withStarts << "spectral locus";
    QStringList wholePlane = withoutStarts;
    wholePlane << "spectral locus";
    struct Case {
        const char* name;
        PlotOptions options;
        QStringList keys;
    };
    const Case cases[] = {
        {"without start points", {false, false}, withoutStarts},
        {"with start points", {true, false}, withStarts},
        {"whole plane", {false, true}, wholePlane},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList texts = DrawnTexts(PlotRenderer(SmallReport(), "small.txt", c.options, TestSize));
        // The key is the last block of the legend, drawn last.
        ASSERT_GE(texts.size(), c.keys.size());
        EXPECT_EQ(texts.mid(texts.size() - c.keys.size()), c.keys);
        EXPECT_EQ(texts.count("trial start and its match"), c.options.showStartPoints ? 1 : 0);
    }
}

TEST(PlotRenderer, CountsSamplesInTheTitleAndTheLegendInGoodEnglish)
{
    struct Case {
        int samples;
        const char* title;
        const char* legend;
    };
    const Case cases[] = {
        {1, "Report of 2026-03-14 9:05:07 \u2014 1 sample", "preset 1, 1 sample"},
        {2, "Report of 2026-03-14 9:05:07 \u2014 2 samples", "preset 1, 2 samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        ParsedReport report = SmallReport();
        report.samples.resize(static_cast<std::size_t>(c.samples));
        const QStringList texts = DrawnTexts(PlotRenderer(report, "small.txt", {}, TestSize));
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.title))) << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.legend))) << texts.join(" | ").toStdString();
    }
}

}  // namespace chromamatch
