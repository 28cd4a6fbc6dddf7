#include "WindowOutput.h"

#include "FramePacer.h"
#include "Render.h"
#include "ScreenVideoTable.h"
#include "WindowSystemFacts.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vsgv8 {

namespace {

// Device pixels of `size` logical pixels at `ratio`, rounded as Qt rounds a
// backing store's size.
QSize DevicePixels(QSize size, qreal ratio)
{
    return QSize(
        static_cast<int>(std::lround(size.width() * ratio)), static_cast<int>(std::lround(size.height() * ratio)));
}

// What a frame repaints of a window: `logical`, in the window's coordinates,
// for the backing store's paint and flush; `device`, in the pixels of its
// image, what is rendered, all of `logical` and a pixel more each side.
struct Repaint {
    QRect logical;
    QRect device;
};

Repaint WholeWindow(QSize size, qreal ratio)
{
    return {QRect(QPoint(0, 0), size), QRect(QPoint(0, 0), DevicePixels(size, ratio))};
}

// The repaint that covers the image pixels of `changed`. The logical area
// is rounded outward with a margin of at least one device pixel, as Qt
// rounds each edge to the nearest device pixel when it flushes.
Repaint RepaintOf(const QRect& changed, QSize size, qreal ratio)
{
    if (changed.isEmpty())
        return {};
    const int margin = static_cast<int>(std::ceil(std::max(1.0, 1.0 / ratio)));
    const QRect logical = QRect(QPoint(static_cast<int>(std::floor(changed.left() / ratio)) - margin,
                                    static_cast<int>(std::floor(changed.top() / ratio)) - margin),
                              QPoint(static_cast<int>(std::ceil((changed.right() + 1) / ratio)) + margin - 1,
                                  static_cast<int>(std::ceil((changed.bottom() + 1) / ratio)) + margin - 1)) &
        QRect(QPoint(0, 0), size);
    const QRect device = QRect(QPoint(static_cast<int>(std::floor(logical.left() * ratio)) - 1,
                                   static_cast<int>(std::floor(logical.top() * ratio)) - 1),
                             QPoint(static_cast<int>(std::ceil((logical.right() + 1) * ratio)),
                                 static_cast<int>(std::ceil((logical.bottom() + 1) * ratio)))) &
        QRect(QPoint(0, 0), DevicePixels(size, ratio));
    return {logical, device};
}

FramePacer::Clock::duration RefreshInterval(const QScreen* screen)
{
    double hertz = screen ? screen->refreshRate() : 0;
    if (!(hertz >= 1 && hertz <= 1000))
        hertz = 60;
    return std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(1.0 / hertz));
}

// Whether to ask for a visual of 10 bits a channel: an X screen of 30 bits
// a pixel and more may have one. Only asked for; what the window got is
// asked of its visual once it exists (BitsOfSurface). A native Wayland
// raster window draws into shared-memory buffers of 8 bits a channel
// (ARGB8888) whatever depth the toolkit reports for its screen (32).
bool AskTenBits(const QScreen& screen)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    return screen.depth() >= 30;
}

// The stimulus screen's window. It never takes the pointer or the keyboard:
// the observer's mouse belongs to the control window.
class StimulusWindow final : public QWindow {
public:
    StimulusWindow(QScreen* screen, bool preview, QWindow* anchor)
        : store_(this), pacer_(RefreshInterval(screen)), intended_(screen), preview_(preview),
          raiseEachFrame_(preview && QGuiApplication::platformName() == QLatin1String("xcb"))
    {
        // A secondary window: closing the program's last window of its own
        // must still end the program, with this one open.
        setTransientParent(anchor);
        setObjectName(QStringLiteral("vsgv8StimulusWindow"));
        setTitle(QStringLiteral("Stimulus"));
        setSurfaceType(QSurface::RasterSurface);
        // A screen of 30 bits a pixel: a visual of 10 bits a channel, whose
        // backing store takes the 10-bit levels of the dither.
        if (AskTenBits(*screen)) {
            QSurfaceFormat format;
            format.setRedBufferSize(10);
            format.setGreenBufferSize(10);
            format.setBlueBufferSize(10);
            setFormat(format);
        }
        Qt::WindowFlags flags =
            Qt::Window | Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
        if (preview)
            flags |= Qt::WindowStaysOnTopHint;
        setFlags(flags);
        Place();

        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (pacer_.Pending())
                Paint();
        });

        setVisible(true);
    }

    // Puts the window on its screen once more, full screen (the preview in
    // its corner), where the window manager put it elsewhere.
    void PlaceAgain()
    {
        if (!intended_)
            return;
        ++moves_;
        if (!preview_)
            setWindowStates(Qt::WindowNoState);
        Place();
    }

    bool Shown() const { return shown_; }
    int Moves() const { return moves_; }

    void Changed(const Page& page, const LookupTable& lookup, const PixelRect& dirty)
    {
        if (page_ != &page)
            whole_ = true;
        page_ = &page;
        lookup_ = &lookup;
        dirty_ = dirty_.United(dirty);
        const FramePacer::Decision decision = pacer_.Request(FramePacer::Clock::now());
        if (decision.action == FramePacer::Action::Schedule) {
            const auto ms = std::chrono::ceil<std::chrono::milliseconds>(decision.delay);
            timer_.start(static_cast<int>(ms.count()));
        }
    }

    void Present()
    {
        if (pacer_.PaintDue(FramePacer::Clock::now())) {
            timer_.stop();
            Paint();
        }
    }

    std::int64_t Frames() const { return frames_; }

protected:
    void exposeEvent(QExposeEvent*) override
    {
        whole_ = true;
        if (isExposed()) {
            shown_ = true;
            Paint();
        }
    }

    void resizeEvent(QResizeEvent*) override
    {
        store_.resize(size());
        whole_ = true;
    }

private:
    void Place()
    {
        setScreen(intended_);
        const QRect area = intended_->geometry();
        if (preview_) {
            setGeometry(QRect(area.left(), area.bottom() + 1 - PreviewSide, PreviewSide, PreviewSide));
        } else {
            setGeometry(area);
            // Not showFullScreen(): it asks to activate the window, and this
            // one must never take the keyboard from the control window.
            setWindowStates(Qt::WindowFullScreen);
        }
    }

    // Paints what changed since the last frame (the whole window after an
    // expose, a resize or a page switch) and flushes it to the window system
    // now: no event is processed, so a caller that blocks right after still
    // has its colour on the screen.
    void Paint()
    {
        if (!isExposed() || !page_)
            return;
        if (store_.size() != size()) {
            store_.resize(size());
            whole_ = true;
        }
        // The backing store's image has the window's device pixels; its paint
        // and flush take logical coordinates.
        const qreal ratio = devicePixelRatio();
        // On a screen of another ratio the image is made anew.
        if (ratio != paintedRatio_) {
            paintedRatio_ = ratio;
            whole_ = true;
        }
        const QSize pixels = DevicePixels(size(), ratio);
        // A new colour of the disc repaints the disc's square, not the whole
        // screen.
        const Repaint repaint =
            whole_ ? WholeWindow(size(), ratio) : RepaintOf(ImageArea(*page_, pixels, dirty_), size(), ratio);
        whole_ = false;
        dirty_ = PixelRect{};
        if (repaint.logical.isEmpty()) {
            pacer_.FrameShown(FramePacer::Clock::now());
            return;
        }

        store_.beginPaint(repaint.logical);
        // Straight into the backing store when it is an image of the
        // window's pixels in a format the renderer writes: a copy less, and
        // on a screen of 30 bits a pixel the only way its 10-bit levels
        // reach the window.
        auto* target = dynamic_cast<QImage*>(store_.paintDevice());
        if (target && IsRenderTarget(*target) && target->size() == pixels) {
            RenderPage(*page_, *lookup_, *target, repaint.device);
        } else {
            const QImage::Format format = target && IsRenderTarget(*target) ? target->format() : QImage::Format_RGB32;
            QImage image = RenderPage(*page_, *lookup_, pixels, format);
            image.setDevicePixelRatio(ratio);
            QPainter painter(store_.paintDevice());
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QPoint(0, 0), image);
        }
        store_.endPaint();
        store_.flush(repaint.logical);
        // Stays-on-top is the X window manager's to keep; without one, the
        // control window shown after this one would cover it for good.
        if (raiseEachFrame_)
            raise();
        ++frames_;
        pacer_.FrameShown(FramePacer::Clock::now());
    }

    QBackingStore store_;
    QTimer timer_;
    FramePacer pacer_;
    const Page* page_ = nullptr;
    const LookupTable* lookup_ = nullptr;
    PixelRect dirty_;  // page pixels changed since the last frame
    bool whole_ = true;  // the whole window must be painted
    qreal paintedRatio_ = 0;  // device pixels per logical pixel at the last frame
    QPointer<QScreen> intended_;  // gone when the monitor is unplugged
    bool preview_;
    bool raiseEachFrame_;
    bool shown_ = false;  // exposed at least once
    int moves_ = 0;
    std::int64_t frames_ = 0;
};

class WindowOutput final : public Output {
public:
    WindowOutput(QScreen* screen, bool preview) : screen_(screen), window_(screen, preview, &anchor_)
    {
        facts_.kind = preview ? OutputFacts::Kind::Preview : OutputFacts::Kind::Screen;
        facts_.screenName = screen->name().toStdString();
        const QRect area = screen->geometry();
        facts_.x = area.x();
        facts_.y = area.y();
        facts_.width = area.width();
        facts_.height = area.height();
        facts_.depth = screen->depth();
        if (window_.handle()) {
            const OutputBits bits = BitsOfSurface(AskSurface(window_));
            facts_.bitsPerChannel = bits.bitsPerChannel;
            facts_.bitsSource = bits.source;
        } else {
            facts_.bitsSource = BitsSource::Unknown;
        }
    }
    void Changed(const Page& page, const LookupTable& lookup, const PixelRect& dirty) override
    {
        window_.Changed(page, lookup, dirty);
    }
    void Present() override { window_.Present(); }
    std::int64_t FramesShown() const override { return window_.Frames(); }
    bool Windowed() const override { return true; }
    VideoTableReading ReadVideoTable() const override
    {
        return screen_ ? vsgv8::ReadVideoTable(*screen_) : VideoTableReading{};
    }
    OutputFacts Facts() const override { return facts_; }
    WindowPlacement Placement() const override
    {
        WindowPlacement placement;
        placement.window = true;
        placement.shown = window_.Shown();
        placement.moves = window_.Moves();
        if (!window_.handle())
            return placement;
        const WindowWhere where = AskWhere(window_);
        placement.screenName = where.screenName.toStdString();
        placement.screenX = where.screenGeometry.x();
        placement.screenY = where.screenGeometry.y();
        placement.screenWidth = where.screenGeometry.width();
        placement.screenHeight = where.screenGeometry.height();
        placement.x = where.geometry.x();
        placement.y = where.geometry.y();
        placement.width = where.geometry.width();
        placement.height = where.geometry.height();
        return placement;
    }
    void PlaceAgain() override { window_.PlaceAgain(); }
    bool HasPlatformWindow() const { return window_.handle() != nullptr; }

private:
    OutputFacts facts_;  // as opened: the screen may go while the device stays
    QPointer<QScreen> screen_;  // gone when the monitor is unplugged
    // Never shown: only there to make the stimulus window a secondary one.
    // For a window of type Qt::Window it sets no hint on the window system.
    QWindow anchor_;
    StimulusWindow window_;
};

QString ScreenList(const QList<QScreen*>& screens)
{
    QString list;
    for (int i = 0; i < screens.size(); ++i)
        list += QStringLiteral("%1%2 \"%3\"").arg(i ? ", " : "").arg(i).arg(screens[i]->name());
    return list;
}

}  // namespace

std::unique_ptr<Output> OpenWindowOutput(const std::string& screenSetting, QSize& pageSize, std::string& error)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        error = "the window output needs the program's QGuiApplication, and there is none";
        return nullptr;
    }
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* control = QGuiApplication::primaryScreen();
    if (screens.isEmpty() || !control) {
        error = "the display has no screen (platform \"" + QGuiApplication::platformName().toStdString() + "\")";
        return nullptr;
    }

    QScreen* stimulus = nullptr;
    if (screenSetting.empty()) {
        for (QScreen* s : screens)
            if (s != control) {
                stimulus = s;
                break;
            }
        if (!stimulus)
            stimulus = control;
    } else {
        int index = -1;
        const char* end = screenSetting.data() + screenSetting.size();
        const auto [stop, status] = std::from_chars(screenSetting.data(), end, index);
        if (status == std::errc() && stop == end) {
            if (index >= 0 && index < screens.size())
                stimulus = screens[index];
        } else {
            for (QScreen* s : screens)
                if (s->name().toStdString() == screenSetting)
                    stimulus = s;
        }
        if (!stimulus) {
            error =
                "there is no screen \"" + screenSetting + "\"; the screens are " + ScreenList(screens).toStdString();
            return nullptr;
        }
    }

    const bool preview = stimulus == control;
    auto output = std::make_unique<WindowOutput>(stimulus, preview);
    if (!output->HasPlatformWindow()) {
        error = "the display cannot open a window (platform \"" + QGuiApplication::platformName().toStdString() + "\")";
        return nullptr;
    }
    // The screen's own pixels, as a stimulus generator draws in them: on a
    // screen the desktop scales, a 935-pixel disc is 935 of the monitor's
    // pixels, not of the desktop's.
    pageSize = preview ? QSize(PreviewPageWidth, PreviewPageHeight)
                       : DevicePixels(stimulus->geometry().size(), stimulus->devicePixelRatio());
    return output;
}

}  // namespace vsgv8
