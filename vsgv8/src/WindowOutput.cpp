#include "WindowOutput.h"

#include "FramePacer.h"
#include "Render.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <charconv>
#include <cmath>

namespace vsgv8 {

namespace {

FramePacer::Clock::duration RefreshInterval(const QScreen* screen)
{
    double hertz = screen ? screen->refreshRate() : 0;
    if (!(hertz >= 1 && hertz <= 1000))
        hertz = 60;
    return std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(1.0 / hertz));
}

// The stimulus screen's window. It never takes the pointer or the keyboard:
// the observer's mouse belongs to the control window.
class StimulusWindow final : public QWindow {
public:
    StimulusWindow(QScreen* screen, bool preview, QWindow* anchor)
        : store_(this),
          pacer_(RefreshInterval(screen)),
          raiseEachFrame_(preview && QGuiApplication::platformName() == QLatin1String("xcb"))
    {
        // A secondary window: closing the program's last window of its own
        // must still end the program, with this one open.
        setTransientParent(anchor);
        setObjectName(QStringLiteral("vsgv8StimulusWindow"));
        setTitle(QStringLiteral("Stimulus"));
        setSurfaceType(QSurface::RasterSurface);
        Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                                Qt::WindowDoesNotAcceptFocus;
        if (preview)
            flags |= Qt::WindowStaysOnTopHint;
        setFlags(flags);
        setScreen(screen);

        const QRect area = screen->geometry();
        if (preview)
            setGeometry(QRect(area.left(), area.bottom() + 1 - PreviewSide, PreviewSide, PreviewSide));
        else
            setGeometry(area);

        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (pacer_.Pending())
                Paint();
        });

        // Not showFullScreen(): it asks to activate the window, and this one
        // must never take the keyboard from the control window.
        if (!preview)
            setWindowStates(Qt::WindowFullScreen);
        setVisible(true);
    }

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
        if (isExposed())
            Paint();
    }

    void resizeEvent(QResizeEvent*) override
    {
        store_.resize(size());
        whole_ = true;
    }

private:
    // Paints the whole window and flushes it to the window system now: no
    // event is processed, so a caller that blocks right after still has its
    // colour on the screen.
    void Paint()
    {
        if (!isExposed() || !page_)
            return;
        if (store_.size() != size()) {
            store_.resize(size());
            whole_ = true;
        }
        const qreal ratio = devicePixelRatio();
        const QSize pixels(static_cast<int>(std::lround(width() * ratio)),
                           static_cast<int>(std::lround(height() * ratio)));
        // Only what changed: a new colour of the disc repaints the disc's
        // square, not the whole screen.
        QRect area(QPoint(0, 0), size());
        if (!whole_ && ratio == 1)
            area = ImageArea(*page_, pixels, dirty_);
        whole_ = false;
        dirty_ = PixelRect{};
        if (area.isEmpty()) {
            pacer_.FrameShown(FramePacer::Clock::now());
            return;
        }

        store_.beginPaint(area);
        // Straight into the backing store when it is a 32-bit image of the
        // window's pixels: a copy less.
        auto* target = dynamic_cast<QImage*>(store_.paintDevice());
        if (target && IsRenderTarget(*target) && target->size() == pixels) {
            RenderPage(*page_, *lookup_, *target, area);
        } else {
            QImage image = RenderPage(*page_, *lookup_, pixels);
            image.setDevicePixelRatio(ratio);
            QPainter painter(store_.paintDevice());
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QPoint(0, 0), image);
        }
        store_.endPaint();
        store_.flush(area);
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
    PixelRect dirty_;       // page pixels changed since the last frame
    bool whole_ = true;     // the whole window must be painted
    bool raiseEachFrame_;
    std::int64_t frames_ = 0;
};

class WindowOutput final : public Output {
public:
    WindowOutput(QScreen* screen, bool preview) : window_(screen, preview, &anchor_) {}
    void Changed(const Page& page, const LookupTable& lookup, const PixelRect& dirty) override
    {
        window_.Changed(page, lookup, dirty);
    }
    void Present() override { window_.Present(); }
    std::int64_t FramesShown() const override { return window_.Frames(); }
    bool Windowed() const override { return true; }
    bool HasPlatformWindow() const { return window_.handle() != nullptr; }

private:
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
            error = "CHROMAMATCH_STIMULUS_SCREEN is \"" + screenSetting +
                    "\", and there is no such screen; the screens are " + ScreenList(screens).toStdString();
            return nullptr;
        }
    }

    const bool preview = stimulus == control;
    auto output = std::make_unique<WindowOutput>(stimulus, preview);
    if (!output->HasPlatformWindow()) {
        error = "the display cannot open a window (platform \"" +
                QGuiApplication::platformName().toStdString() + "\")";
        return nullptr;
    }
    pageSize = preview ? QSize(PreviewPageWidth, PreviewPageHeight) : stimulus->geometry().size();
    return output;
}

}  // namespace vsgv8
