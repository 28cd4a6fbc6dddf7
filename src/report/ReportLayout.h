#pragma once

#include <cstddef>
#include <string_view>

namespace chromamatch {

// The fixed lines of a report, shared by its writer and its parser.
namespace ReportLayout {
inline constexpr std::string_view SampleHeader = "sorsz. u'0 v'0 u'1 v'1 uw' vw' R Pres.";
// Written with one trailing blank.
inline constexpr std::string_view SummaryHeader = "Pres. uw' vw' avg-u' avg-v' sd-u' sd-v' ";
// The rule between the sample rows and the summary: this many '-'.
inline constexpr std::size_t RuleLength = 91;
}  // namespace ReportLayout

}  // namespace chromamatch
