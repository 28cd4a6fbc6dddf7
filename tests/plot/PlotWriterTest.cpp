#include "plot/PlotWriter.h"

#include "plot/PlotRenderer.h"
#include "plot/PlotStyle.h"

#include "PictureChecks.h"
#include "ReportFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace chromamatch {

TEST(FormatForPath, BySuffixInAnyCase)
{
    struct Case {
        const char* path;
        PlotFormat format;
    };
    const Case cases[] = {
        {"data.png", PlotFormat::Png},
        {"data.svg", PlotFormat::Svg},
        {"data.SVG", PlotFormat::Svg},
        {"out/data.pdf", PlotFormat::Pdf},
        {"data.Pdf", PlotFormat::Pdf},
        {"data", PlotFormat::Png},
        {"svg", PlotFormat::Png},
        {"data.svg.png", PlotFormat::Png},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FormatForPath(QString::fromUtf8(c.path)), c.format);
    }
}

TEST(WritePlot, WritesEachFormatCompleteAndLeavesNoTemporaryFile)
{
    const PlotRenderer renderer(SmallReport(), "small.txt", {}, QSize(800, 600));
    struct Case {
        const char* name;
        PlotFormat format;
        QByteArray signature;
    };
    const Case cases[] = {
        {"plot.png", PlotFormat::Png, QByteArray("\x89PNG\r\n\x1a\n")},
        {"plot.svg", PlotFormat::Svg, QByteArray("<?xml")},
        {"plot.pdf", PlotFormat::Pdf, QByteArray("%PDF-")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(c.name);
        // An earlier picture of the same name is replaced.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier picture");
        old.close();

        WritePlot(renderer, path, c.format);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        EXPECT_TRUE(content.startsWith(c.signature));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{c.name});
        if (c.format == PlotFormat::Png) {
            EXPECT_EQ(QImage::fromData(content, "PNG").size(), QSize(800, 600));
        }
        if (c.format == PlotFormat::Svg) {
            // The legend's entries, as text a reader can search.
            EXPECT_TRUE(content.contains("preset 1, 4 samples"));
            EXPECT_TRUE(content.contains("preset 7, 3 samples"));
        }
        if (c.format == PlotFormat::Pdf) {
            EXPECT_TRUE(content.trimmed().endsWith("%%EOF"));
            // One page of the picture's size at 96 pixels per inch, in points.
            EXPECT_TRUE(content.contains("/MediaBox [0 0 600.000000 450.000000]"));
        }
    }
}

TEST(WritePlot, FailureLeavesNoFile)
{
    const PlotRenderer renderer(SmallReport(), "small.txt", {}, QSize(800, 600));
    QTemporaryDir dir;
    const QString path = dir.filePath("missing/plot.png");
    EXPECT_THROW(WritePlot(renderer, path, PlotFormat::Png), PlotWriteError);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST(WritePlot, SvgKeepsTheDataInsideTheFrame)
{
    // The SVG generator ignores a painter's clip: drawn back with Qt's own
    // SVG renderer, the picture must still leave the background untouched.
    const PlotRenderer renderer(SmallReport(), "small.txt", {true, false}, QSize(800, 600));
    QTemporaryDir dir;
    const QString path = dir.filePath("plot.svg");
    WritePlot(renderer, path, PlotFormat::Svg);

    QSvgRenderer svg(path);
    ASSERT_TRUE(svg.isValid());
    QImage image(renderer.Size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(renderer.Size())));
    painter.end();

    const StrayPixels stray = FindStrayPixels(image, renderer.Layout());
    EXPECT_EQ(stray.count, 0) << "first at (" << stray.first.x() << ", " << stray.first.y() << ")";
    // And the data is there: the first sample's marker in its colour.
    const Sample s = SmallReport().samples[0];
    const QPointF at = renderer.Mapping().ToPixel(s.chosenU, s.chosenV);
    EXPECT_EQ(image.pixelColor(at.toPoint()).name().toStdString(), PresetColour(0).name().toStdString());
}

TEST(WritePlot, LegendCountsTheToleranceCirclesLeftOut)
{
    // Whites on a grid, each a circle of its own pixels: beyond the 1001 a
    // report can hold, circles are left out and the legend says how many.
    struct Case {
        int side;
        const char* key;
    };
    const Case cases[] = {{31, "tolerance circle<"}, {45, "tolerance circle (1024 more not drawn)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        ParsedReport report = SmallReport();
        report.samples.clear();
        for (int i = 0; i < c.side * c.side; ++i) {
            const double u = 0.1 + 0.01 * (i % c.side), v = 0.2 + 0.01 * (i / c.side);
            report.samples.push_back({0.3, 0.4, u, v, u, v, 0.004, 1 + i % 3});
        }
        const PlotRenderer renderer(report, "grid.txt", {}, QSize(800, 600));
        QTemporaryDir dir;
        WritePlot(renderer, dir.filePath("plot.svg"), PlotFormat::Svg);
        QFile file(dir.filePath("plot.svg"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains(c.key));
    }
}

}  // namespace chromamatch
