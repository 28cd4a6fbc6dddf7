#include "plot/PlotWriter.h"

#include "plot/PlotRenderer.h"
#include "report/QuotedText.h"

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace chromamatch {

namespace {

// Logical pixels per inch of the picture in SVG and PDF, so that the
// vector forms have the size of the PNG on a common screen.
constexpr int PictureDpi = 96;

void PaintPng(const PlotRenderer& renderer, QIODevice& device)
{
    QImage image(renderer.Size(), QImage::Format_RGB32);
    QPainter painter(&image);
    renderer.Render(painter);
    painter.end();
    if (!image.save(&device, "PNG"))
        throw PlotWriteError("the PNG encoder failed");
}

void PaintSvg(const PlotRenderer& renderer, QIODevice& device, const QString& title)
{
    QSvgGenerator svg;
    svg.setOutputDevice(&device);
    svg.setSize(renderer.Size());
    svg.setViewBox(QRect(QPoint(0, 0), renderer.Size()));
    svg.setResolution(PictureDpi);
    svg.setTitle(title);
    QPainter painter;
    if (!painter.begin(&svg))
        throw PlotWriteError("the SVG generator could not start");
    renderer.Render(painter);
    painter.end();
}

void PaintPdf(const PlotRenderer& renderer, QIODevice& device, const QString& title)
{
    QPdfWriter pdf(&device);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("chromamatch-plot"));
    pdf.setResolution(PictureDpi);
    const QSizeF points = QSizeF(renderer.Size()) * (72.0 / PictureDpi);
    pdf.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&pdf))
        throw PlotWriteError("the PDF writer could not start");
    // The page in device pixels may differ from the picture by rounding.
    const QRect page = painter.viewport();
    painter.scale(page.width() / double(renderer.Size().width()), page.height() / double(renderer.Size().height()));
    renderer.Render(painter);
    painter.end();
}

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

// The picture replaces only a regular file (through symbolic links): a
// rename over a device or a pipe would put a picture in its place, and even
// opening a pipe could wait for a reader for ever. Nothing but a stat.
void RefuseIrregularTarget(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        if (errno == ENOENT)
            return;  // a new file, or a dangling link: the save reports a missing directory
        throw PlotWriteError("cannot create " + Printable(path.toStdString()) + ": " + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode))
        throw PlotWriteError(Printable(path.toStdString()) + " is " + KindOf(info.st_mode) +
            ", not a regular file: no picture is written there");
}

}  // namespace

PlotFormat FormatForPath(const QString& path)
{
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
        return PlotFormat::Svg;
    if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return PlotFormat::Pdf;
    return PlotFormat::Png;
}

void WritePlot(const PlotRenderer& renderer, const QString& path, PlotFormat format)
{
    RefuseIrregularTarget(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PlotWriteError(
            "cannot create " + Printable(path.toStdString()) + ": " + file.errorString().toStdString());
    const QString title = QStringLiteral("chromamatch report");
    // An exception leaves the QSaveFile uncommitted; its destructor removes
    // the temporary file.
    switch (format) {
    case PlotFormat::Png:
        PaintPng(renderer, file);
        break;
    case PlotFormat::Svg:
        PaintSvg(renderer, file, title);
        break;
    case PlotFormat::Pdf:
        PaintPdf(renderer, file, title);
        break;
    }
    // Drawing a large report takes a while: the target may have changed.
    RefuseIrregularTarget(path);
    if (!file.commit())
        throw PlotWriteError("cannot write " + Printable(path.toStdString()) + ": " + file.errorString().toStdString());
}

}  // namespace chromamatch
