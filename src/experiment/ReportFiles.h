#pragma once

// The report files, named relative to the working folder.
inline constexpr const char* RunningReportFile = "asvdata.txt";   // rewritten at every fifth sample
inline constexpr const char* SavedReportFile = "data.txt";        // the report key's, and every close's
