// The baseline of the start-up benchmark: a Qt Widgets program that shows a
// full-screen window and a second, small one, as the console shows its
// control window and the stimulus preview, and does nothing else.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget stimulus;
    stimulus.resize(256, 256);
    stimulus.show();
    QWidget control;
    // As the console: the primary screen's geometry first, which counts
    // also where no window manager makes a full-screen window cover it.
    control.setGeometry(QGuiApplication::primaryScreen()->geometry());
    control.showFullScreen();
    return QApplication::exec();
}
