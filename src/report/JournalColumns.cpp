#include "report/JournalColumns.h"

#include <string>

namespace chromamatch {

namespace JournalColumns {

int ColumnsOf(JournalLayout layout)
{
    switch (layout) {
    case JournalLayout::Original:
        return TrialStartU;
    case JournalLayout::TrialStarts:
        return StartReached;
    case JournalLayout::Current:
        break;
    }
    return ColumnCount;
}

}  // namespace JournalColumns

namespace {

using namespace JournalColumns;

std::string JoinedNames(int count)
{
    std::string joined;
    for (int c = 0; c < count; ++c)
        joined += (c == 0 ? "" : ",") + std::string(ColumnNames[c]);
    return joined;
}

const std::string& Header(JournalLayout layout)
{
    static const std::string original = JoinedNames(ColumnsOf(JournalLayout::Original));
    static const std::string trialStarts = JoinedNames(ColumnsOf(JournalLayout::TrialStarts));
    static const std::string current = JoinedNames(ColumnsOf(JournalLayout::Current));
    switch (layout) {
    case JournalLayout::Original:
        return original;
    case JournalLayout::TrialStarts:
        return trialStarts;
    case JournalLayout::Current:
        break;
    }
    return current;
}

}  // namespace

std::string_view JournalHeader(JournalLayout layout) { return Header(layout); }

}  // namespace chromamatch
