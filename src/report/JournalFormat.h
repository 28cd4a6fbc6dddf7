#pragma once

// The journal is CSV after RFC 4180: a header line of column names, then one
// row per sample or preset store, fields separated by ",", every line ended
// by CR LF. Real numbers have 17 significant digits, so each double reads
// back exactly, and "." as decimal separator whatever the locale; times are
// ISO 8601 in UTC with milliseconds ("2026-03-14T09:05:07.250Z"). The last
// column, kind, says what a row is, "sample" or "store". A preset store
// fills every whole-number column, so that CSV readers type them as
// integers: the samples recorded before it in the sample column, the slot
// in the preset column, and 0 in the three flags; its real-number columns
// other than the white are empty.
//
// The format's parts: the columns and the two layouts (JournalColumns.h),
// the text of a UTC time and the journal's file name (UtcTimeText.h), the
// writer of a row (JournalRowWriter.h), the reader of a row
// (JournalRowReader.h) and of a whole journal (JournalParser.h).

#include "report/JournalColumns.h"
#include "report/JournalParser.h"
#include "report/JournalRowWriter.h"
#include "report/UtcTimeText.h"
