#include "system/ReportCommand.h"

#include "experiment/ClosingReport.h"
#include "experiment/JournalReplay.h"
#include "experiment/RecordReport.h"
#include "filesystem/SameFile.h"
#include "report/IoError.h"
#include "report/JournalFormat.h"
#include "report/QuotedText.h"
#include "report/SaveLines.h"
#include "system/SystemLocalClock.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>

namespace chromamatch {

namespace {

const char* const Usage =
    "Usage: chromamatch-report JOURNAL [OUTPUT]\n"
    "\n"
    "Rebuilds the report of a chromamatch run from its journal (the CSV file the\n"
    "program keeps of every run, by default in ~/.local/share/chromamatch/journal/),\n"
    "for example after a crash: the same text as the report key F4 would have\n"
    "written as \"data.txt\" after the journal's last row, with that row's time\n"
    "and the decimal separator and date form of the current locale.\n"
    "\n"
    "OUTPUT is replaced as a whole once the report is complete. Without OUTPUT the\n"
    "report goes to data.txt in the current folder, which must not exist yet.\n"
    "\n"
    "A last row cut short (the run ended while writing it) is left out with a\n"
    "warning; any other fault of the journal refuses it.\n"
    "\n"
    "Options:\n"
    "  --help     show this text\n"
    "  --version  show the version\n"
    "\n"
    "Exit status: 0 written; 1 the report could not be written; 2 bad arguments,\n"
    "a journal that cannot be read or is broken (the message names the line), or\n"
    "an existing data.txt. Nothing is written unless the status is 0.\n";

const char* const Name = "chromamatch-report: ";

// A journal of 1001 samples is under 400 kB; stores add 150 bytes each.
constexpr std::uintmax_t MaxJournalBytes = std::uintmax_t{64} << 20;

// The journal opened for reading; a journal is a regular file, so a pipe
// or a device (/dev/zero) is refused rather than read without end. It is
// read line by line (ParseJournal), so a line without end is refused after
// its first kilobyte instead of being held whole.
std::unique_ptr<std::ifstream> OpenJournal(const std::string& path, std::string& problem)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error) {
        problem = error.message();
        return nullptr;
    }
    if (std::filesystem::is_directory(status)) {
        problem = std::strerror(EISDIR);
        return nullptr;
    }
    if (!std::filesystem::is_regular_file(status)) {
        problem = "not a regular file";
        return nullptr;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (size > MaxJournalBytes) {
        problem = "larger than 64 MiB, far more than any journal";
        return nullptr;
    }
    auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*in) {
        problem = std::strerror(errno);
        return nullptr;
    }
    return in;
}

// A journal of no rows has only its header, written at the run's start.
UtcTime ModificationTime(const std::string& path)
{
    using namespace std::chrono;
    struct stat status {};
    ::stat(path.c_str(), &status);
    return UtcTime{seconds{status.st_mtim.tv_sec} + milliseconds{status.st_mtim.tv_nsec / 1'000'000}};
}

}  // namespace

int RunReportCommand(
    const std::vector<std::string>& args, const RegionalSettings& regional, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> positional;
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << Usage;
            return 0;
        }
        if (arg.starts_with('-') && arg != "-") {
            err << Name << "unknown option " << Printable(arg) << "\n\n" << Usage;
            return 2;
        }
        positional.push_back(arg);
    }
    if (positional.empty() || positional.size() > 2) {
        err << Usage;
        return 2;
    }
    const std::string& journalPath = positional[0];
    const std::string output = positional.size() == 2 ? positional[1] : ClosingReportFile;

    // Names from the command line are shown through Printable, as the
    // journal's own bytes are quoted by the parser: none drives the terminal.
    const std::string journalName = Printable(journalPath);
    std::string problem;
    const std::unique_ptr<std::ifstream> in = OpenJournal(journalPath, problem);
    if (!in) {
        err << Name << "cannot read " << journalName << ": " << problem << '\n';
        return 2;
    }
    ParsedJournal journal;
    try {
        journal = ParseJournal(*in);
    } catch (const JournalParseError& error) {
        err << Name << journalName << " is not a complete journal, " << error.what() << "; nothing written\n";
        return 2;
    }
    if (in->bad()) {
        err << Name << "cannot read " << journalName << ": read error\n";
        return 2;
    }
    if (journal.droppedTornLine != 0)
        err << Name << "warning: " << journalName << " line " << journal.droppedTornLine
            << ": the last row is cut short (the run ended while writing it) and is left out\n";

    struct stat existing {};
    if (positional.size() == 1 && ::lstat(output.c_str(), &existing) == 0) {
        err << Name
            << "data.txt exists in the current folder and is left as it is; name an OUTPUT to write "
               "the report elsewhere or over it\n";
        return 2;
    }
    if (SameFile(journalPath, output)) {
        err << Name << "OUTPUT " << Printable(output) << " is the journal itself; nothing written\n";
        return 2;
    }

    const std::unique_ptr<ExperimentState> state = ReplayJournal(journal.rows);
    const UtcTime stamp = journal.rows.empty() ? ModificationTime(journalPath) : journal.rows.back().time;
    try {
        SaveLines(output, RecordReport(*state, LocalTimeOf(stamp), regional));
    } catch (const IoError& error) {
        err << Name << "cannot write " << Printable(output) << ": " << error.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace chromamatch
