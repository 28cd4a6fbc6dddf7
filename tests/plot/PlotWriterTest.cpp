#include "plot/PlotWriter.h"

#include "plot/PlotRenderer.h"

#include "ReportFixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(FormatForPath, BySuffixInAnyCase)
{
    struct Case { const char* path; PlotFormat format; };
    const Case cases[] = {
        {"data.png", PlotFormat::Png}, {"data.svg", PlotFormat::Svg}, {"data.SVG", PlotFormat::Svg},
        {"out/data.pdf", PlotFormat::Pdf}, {"data.Pdf", PlotFormat::Pdf}, {"data", PlotFormat::Png},
        {"svg", PlotFormat::Png}, {"data.svg.png", PlotFormat::Png},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FormatForPath(QString::fromUtf8(c.path)), c.format);
    }
}

TEST(WritePlot, WritesEachFormatCompleteAndLeavesNoTemporaryFile)
{
    const PlotRenderer renderer(SmallReport(), "small.txt", {}, QSize(800, 600));
    struct Case { const char* name; PlotFormat format; QByteArray signature; };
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
