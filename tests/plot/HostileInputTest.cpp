// chromamatch-plot given what no report of the program looks like, or an
// OUTPUT that must not be replaced: each is refused with its exit status and
// a message, writes nothing, and stays within bounds of memory and
// processor time (a limit the kernel enforces, not a measured time).
#include "plot/PlotCommand.h"
#include "plot/ReportFile.h"

#include "PlotProcess.h"
#include "ReportFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>
#include <random>

namespace chromamatch {

namespace {

// The report whose first sample has both chosen coordinates at `value`.
std::string WithChosenPoint(const std::string& value)
{
    return WithLine(ReportText(SmallReport()), 3, "1. 0.3 0.4 " + value + " " + value + " 0.205 0.48 0.01 1");
}

std::string RandomBytes(std::size_t count)
{
    std::mt19937 random(13);
    std::string bytes(count, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random() & 0xff);
    return bytes;
}

// A character device in dir when the test may make one (as root), so that
// a fault here replaces a device of the test's own rather than the
// machine's /dev/null; else /dev/null, which a user cannot replace anyway.
QString CharacterDevice(const QString& dir)
{
    const QString own = dir + "/device";
    if (::mknod(QFile::encodeName(own).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        return own;
    return QStringLiteral("/dev/null");
}

bool IsCharacterDevice(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISCHR(info.st_mode);
}

}  // namespace

TEST(HostileInput, IsRefusedWithinBoundsAndWritesNothing)
{
    // Each case prepares dir and returns the arguments.
    using Setup = std::function<QStringList(const QString& dir)>;
    struct Case {
        const char* name;
        Setup setup;
        int exitCode;
        std::string message;
    };
    const auto report = [](const std::string& text) {
        return [text](const QString& dir) {
            WriteFile(dir + "/data.txt", text);
            return QStringList{"data.txt", "out.png"};
        };
    };
    const auto goodReportInto = [](std::function<QString(const QString&)> output) {
        return [output](const QString& dir) {
            WriteFile(dir + "/data.txt", ReportText(SmallReport()));
            // -o: a name that is no picture's is otherwise an input.
            return QStringList{"data.txt", "-o", output(dir)};
        };
    };
    const Case cases[] = {
        {"empty file", report(""), PlotExitRefused, "data.txt: the file is empty"},
        {"random bytes", report(RandomBytes(4096)), PlotExitRefused, "is not a complete report of chromamatch"},
        {"device as OUTPUT", goodReportInto(CharacterDevice), PlotExitWriteFailed,
            "is a character device, not a regular file"},
        {"FIFO as OUTPUT", goodReportInto([](const QString& dir) {
             ::mkfifo(QFile::encodeName(dir + "/out.png").constData(), 0644);
             return QStringLiteral("out.png");
         }),
            PlotExitWriteFailed, "out.png is a named pipe, not a regular file"},
        {"link to a device as OUTPUT", goodReportInto([](const QString& dir) {
             QFile::link(CharacterDevice(dir), dir + "/out.png");
             return QStringLiteral("out.png");
         }),
            PlotExitWriteFailed, "out.png is a character device"},
        {"directory as OUTPUT", goodReportInto([](const QString& dir) {
             QDir(dir).mkdir("out.png");
             return QStringLiteral("out.png");
         }),
            PlotExitWriteFailed, "out.png is a directory"},
        {"huge coordinate", report(WithChosenPoint("3E13")), PlotExitRefused,
            "line 3: field u'1 of sample row 1: \"3E13\" lies far outside the chromaticity diagram"},
        {"all points equal at 1e14", report([] {
             std::string text = ReportText(SmallReport());
             for (int line = 3; line <= 9; ++line)
                 text = WithLine(text, line, std::to_string(line - 2) + ". 1E14 1E14 1E14 1E14 1E14 1E14 0 1");
             return text;
         }()),
            PlotExitRefused, "line 3: field u'0 of sample row 1: \"1E14\" lies far outside"},
        {"escape sequence in a field", report(WithChosenPoint("\x1b[2J\x1b]2;x\x07")), PlotExitRefused,
            "found \"\\x1b[2J\\x1b]2;x\\x07\""},
        {"file over the limit",
            [](const QString& dir) {
                // Sparse: the size is what counts, not the disk.
                WriteFile(dir + "/data.txt", "");
                EXPECT_EQ(::truncate(
                              QFile::encodeName(dir + "/data.txt").constData(), static_cast<off_t>(MaxReportBytes) + 1),
                    0);
                return QStringList{"data.txt", "out.png"};
            },
            PlotExitRefused, "cannot read data.txt: it holds more than 64 MiB"},
        {"endless device as REPORT",
            [](const QString&) {
                return QStringList{"/dev/zero", "out.png"};
            },
            PlotExitRefused, "cannot read /dev/zero: it holds more than 64 MiB"},
        {"64 MiB of line ends", report(std::string(MaxReportBytes, '\n')), PlotExitRefused,
            "line 1: expected the time stamp, found an empty line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QStringList arguments = c.setup(dir.path());
        const QStringList before = FilesIn(dir.path());
        const PlotOutcome run = RunPlot(dir.path(), arguments, true);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromStdString(c.message))) << run.err.toStdString();
        EXPECT_EQ(FilesIn(dir.path()), before) << "no picture and no temporary file";
        for (const char byte : run.errBytes)
            EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7f))
                << "raw byte " << int(static_cast<unsigned char>(byte)) << " on the terminal";
    }
    EXPECT_TRUE(IsCharacterDevice("/dev/null"));
}

TEST(HostileInput, AReportFromAPipeIsReadButNeedsAnOutputName)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath("data.txt"), ReportText(SmallReport()));
    const QString pipe = QStringLiteral("cat data.txt | \"$0\" /dev/stdin \"$@\"");

    const PlotOutcome named = RunPlot(dir.path(), {"piped.png"}, true, pipe);
    EXPECT_EQ(named.exitCode, PlotExitOk) << named.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("piped.png")));

    const PlotOutcome unnamed = RunPlot(dir.path(), {}, true, pipe);
    EXPECT_EQ(unnamed.exitCode, PlotExitRefused);
    EXPECT_TRUE(unnamed.err.contains("/dev/stdin is not a regular file; name an OUTPUT")) << unnamed.err.toStdString();
    EXPECT_EQ(FilesIn(dir.path()), (QStringList{"data.txt", "piped.png"}));
}

}  // namespace chromamatch
