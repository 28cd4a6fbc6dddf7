#pragma once

#include "experiment/RegionalSource.h"

class QLocale;

namespace chromamatch {

// The regional conventions of a Qt locale (Qt's own CLDR data, so no system
// locale needs to be generated): decimal symbol, short date pattern, and the
// time separator, 12/24-hour clock, leading zero on hours and am/pm
// designators taken from the short time pattern.
RegionalSettings RegionalSettingsFromLocale(const QLocale& locale);

// The user's settings, read afresh from QLocale::system() for every text.
class LocaleRegionalSource : public RegionalSource {
public:
    RegionalSettings Current() const override;
};

}  // namespace chromamatch
