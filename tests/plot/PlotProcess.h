#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

namespace chromamatch {

struct PlotOutcome {
    int exitCode;  // -1: it crashed, was killed by a limit, or did not end
    QString out;
    QString err;
    QByteArray errBytes;
};

// Bounds of a run of the plotter on hostile input. The address space bound
// is far above the ~100 MB a plot needs and far below what the faults it
// guards against took (several GB); the CPU time bound ends a loop that
// never ends. Under AddressSanitizer, whose shadow memory needs a huge
// address space, its own resident-memory bound stands in for ulimit -v.
inline constexpr int BoundedMemoryMiB = 512;
inline constexpr int BoundedCpuSeconds = 120;

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool AddressSanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool AddressSanitizerBuild = true;
#else
inline constexpr bool AddressSanitizerBuild = false;
#endif
#else
inline constexpr bool AddressSanitizerBuild = false;
#endif

// Runs the built chromamatch-plot in dir with no display and no platform
// chosen, as from a lab's terminal over ssh. With bounded, under the
// bounds above (a shell's ulimit), so that a run that grows without limit
// is killed and shows as exit code -1 rather than taking the machine. A
// shell line, if given, runs instead with the plotter as $0.
inline PlotOutcome RunPlot(
    const QString& dir, const QStringList& arguments, bool bounded = false, const QString& shellLine = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    QString limits;
    if (bounded) {
        limits = QStringLiteral("ulimit -t %1; ").arg(BoundedCpuSeconds);
        if (AddressSanitizerBuild)
            env.insert("ASAN_OPTIONS",
                env.value("ASAN_OPTIONS") + QStringLiteral(":hard_rss_limit_mb=%1").arg(BoundedMemoryMiB));
        else
            limits += QStringLiteral("ulimit -v %1; ").arg(BoundedMemoryMiB * 1024);
    }
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir);
    const QString line = limits + (shellLine.isEmpty() ? QStringLiteral("exec \"$0\" \"$@\"") : shellLine);
    process.start(
        QStringLiteral("/bin/sh"), QStringList{"-c", line, QStringLiteral(CHROMAMATCH_PLOT_EXECUTABLE)} + arguments);
    // A guard against a run that blocks without using the processor (a
    // pipe opened for writing waits for a reader): not a measure of speed.
    const bool ended = process.waitForFinished(600'000);
    if (!ended)
        process.kill();
    const QByteArray err = process.readAllStandardError();
    if (!ended || process.exitStatus() != QProcess::NormalExit)
        return {-1, {}, QString::fromUtf8(err), err};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(err), err};
}

inline void WriteFile(const QString& path, const std::string& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text.data(), static_cast<qint64>(text.size())), static_cast<qint64>(text.size()));
}

inline QStringList FilesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace chromamatch
