#include "plot/PlotWriter.h"

#include "filesystem/FileKind.h"
#include "filesystem/ReplaceFile.h"
#include "plot/PlotRenderer.h"
#include "report/QuotedText.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>
#include <cstring>
#include <string_view>

namespace chromamatch {

namespace {

constexpr double InchesPerMetre = 1 / 0.0254;

void PaintPng(const PlotRenderer& renderer, QIODevice& device)
{
    QImage image(renderer.Size(), QImage::Format_RGB32);
    // Its resolution, so that a page layout prints it at its size.
    image.setDotsPerMeterX(static_cast<int>(std::lround(renderer.Dpi() * InchesPerMetre)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(renderer.Dpi() * InchesPerMetre)));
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
    svg.setResolution(static_cast<int>(std::lround(renderer.Dpi())));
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
    // Text stays text, its font embedded; the page has the picture's size
    // at its resolution.
    pdf.setResolution(static_cast<int>(std::lround(renderer.Dpi())));
    const QSizeF points = QSizeF(renderer.Size()) * (72.0 / renderer.Dpi());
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

const char* KindText(FileKind kind)
{
    switch (kind) {
    case FileKind::Directory:
        return "a directory";
    case FileKind::CharacterDevice:
        return "a character device";
    case FileKind::BlockDevice:
        return "a block device";
    case FileKind::NamedPipe:
        return "a named pipe";
    case FileKind::Socket:
        return "a socket";
    default:
        return "not a regular file";
    }
}

// The picture replaces only a regular file (through symbolic links): a
// rename over a device or a pipe would put a picture in its place, and even
// opening a pipe could wait for a reader for ever. Nothing but a stat.
void RefuseIrregularTarget(const QString& path)
{
    const FileKindOrError found = KindOfFile(QFile::encodeName(path).toStdString());
    if (found.error != 0)
        throw PlotWriteError("cannot create " + Printable(path.toStdString()) + ": " + std::strerror(found.error));
    // A new file, or a dangling link: the save reports a missing directory.
    if (found.kind != FileKind::Missing && found.kind != FileKind::Regular)
        throw PlotWriteError(Printable(path.toStdString()) + " is " + KindText(found.kind) +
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
    // Drawn in memory first (a picture is a few MB at most), then put in
    // place as a whole: an exception while drawing leaves the target as it was.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QString title = QStringLiteral("chromamatch report");
    switch (format) {
    case PlotFormat::Png:
        PaintPng(renderer, buffer);
        break;
    case PlotFormat::Svg:
        PaintSvg(renderer, buffer, title);
        break;
    case PlotFormat::Pdf:
        PaintPdf(renderer, buffer, title);
        break;
    }
    buffer.close();
    // Drawing a large report takes a while: the target may have changed.
    RefuseIrregularTarget(path);
    const std::string name = QFile::encodeName(path).toStdString();
    if (const int error =
            ReplaceFile(name, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        error != 0)
        throw PlotWriteError("cannot write " + Printable(path.toStdString()) + ": " + std::strerror(error));
}

}  // namespace chromamatch
