#include "plot/PlotRenderer.h"

#include "PictureChecks.h"
#include "ReportFixture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QSize TestSize(800, 600);

QImage Render(const PlotRenderer& renderer)
{
    QImage image(renderer.size(), QImage::Format_RGB32);
    image.fill(Qt::black);   // render() must paint its own background
    QPainter painter(&image);
    renderer.render(painter);
    painter.end();
    return image;
}

}  // namespace

TEST(PlotRenderer, PutsEachMarkerWhereTheMappingSays)
{
    struct Case { const char* name; ParsedReport report; PlotOptions options; };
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
        ASSERT_EQ(renderer.groups().size(), 2u);
        for (std::size_t g = 0; g < renderer.groups().size(); ++g)
            for (const Sample& s : renderer.groups()[g].samples) {
                const QPointF at = renderer.mapping().toPixel(s.chosenU, s.chosenV);
                const QPoint pixel(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
                SCOPED_TRACE(::testing::Message() << "sample (" << s.chosenU << ", " << s.chosenV << ") at pixel ("
                                                  << pixel.x() << ", " << pixel.y() << ")");
                ASSERT_TRUE(renderer.layout().frame.contains(at));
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
    struct Case { const char* name; PlotOptions options; QSize size; };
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
        const StrayPixels stray = FindStrayPixels(image, renderer.layout());
        EXPECT_EQ(stray.count, 0) << "first at (" << stray.first.x() << ", " << stray.first.y() << ")";
        EXPECT_GT(stray.checked, image.width() * image.height() / 20) << "the background areas are not empty";
    }
}

TEST(PlotRenderer, DrawsAReportWithoutSamples)
{
    ParsedReport report = SmallReport();
    report.samples.clear();
    const PlotRenderer renderer(report, "empty.txt", {}, TestSize);
    EXPECT_TRUE(renderer.groups().empty());
    const QImage image = Render(renderer);
    // The gamut's corner of edges 2 and 3 is in view, in the gamut's fill
    // just above it.
    const QPointF corner = renderer.mapping().toPixel(323.0 / 1180, 390.0 / 1180);
    EXPECT_NE(image.pixel(corner.toPoint()), qRgb(255, 255, 255));
}
