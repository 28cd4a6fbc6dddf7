#include "console/StartUpRefusal.h"

#include "console/ErrorBox.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdlib>
#include <unistd.h>

namespace chromamatch {

bool StartedWithoutTerminal() { return ::isatty(STDIN_FILENO) == 0; }

bool PlatformShowsWindows()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void ShowStartUpRefusal(const std::string& text, const std::string& detail)
{
    if (!StartedWithoutTerminal() || !PlatformShowsWindows())
        return;
    MessageBoxPresenter box;
    box.ShowError(ErrorBoxText(text), detail);
}

void ShowStartUpRefusalBeforeToolkit(int argc, char** argv, const std::string& text, const std::string& detail)
{
    if (!StartedWithoutTerminal())
        return;
    // Without a display named, Qt's X11 and Wayland platforms would end the
    // process on the spot.
    const auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value != nullptr && value[0] != '\0';
    };
    if (!named("DISPLAY") && !named("WAYLAND_DISPLAY") && !named("QT_QPA_PLATFORM"))
        return;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("chromamatch"));
    ShowStartUpRefusal(text, detail);
}

}  // namespace chromamatch
