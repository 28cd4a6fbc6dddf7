// Prints the colour of screen pixels of the current X display as RRGGBB,
// one line per point: stimulus_screen_probe X Y [X Y ...]
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication application(argc, argv);
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    for (int i = 1; i + 1 < argc; i += 2) {
        const QPoint at(std::atoi(argv[i]), std::atoi(argv[i + 1]));
        if (!image.rect().contains(at))
            return 2;
        std::printf("%06x\n", image.pixel(at) & 0xffffffu);
    }
    return 0;
}
