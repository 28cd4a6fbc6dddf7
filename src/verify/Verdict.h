#pragma once

#include "verify/ColourSet.h"
#include "verify/VerifyReading.h"

#include <string>
#include <vector>

namespace chromamatch {

// How far the display may be off and still be called right.
//
// Chromaticity: 2e-3 in (u', v'). Discrimination thresholds of normal
// trichromats for steady fields of this size lie near 2e-3 u'v' (MacAdam's
// ellipses, 1 SD, span about 1e-3 to 4e-3 in u'v'), so an error within it is
// at or below what a normal observer can tell apart, and well below the
// thresholds of the colour-deficient observers the experiment measures.
// Luminance: 5 % of the asked Y. The matches are made at one luminance; a
// few percent changes no chromaticity threshold measurably, and 5 % lies
// outside the absolute luminance accuracy (about 3 %) of common
// colorimeters, so a failure is the display's and not the instrument's.
struct Tolerances {
    double uv = 2e-3;
    double luminance = 0.05;  // relative
};

enum class ColourVerdict { Pass, Fail, Inconclusive };
const char* ColourVerdictName(ColourVerdict verdict);  // "pass", "fail", "inconclusive"

enum class Outcome { Verified, Failed, Inconclusive };
const char* OutcomeName(Outcome outcome);  // "verified", "failed", "inconclusive"

// The instrument's own repeatability at the stimulus luminance: the SDs of
// readings of one colour left unchanged.
struct Repeatability {
    int n = 0;
    double uv = 0;  // SD of the readings' distance in (u', v'): sqrt(sd u'^2 + sd v'^2)
    double luminance = 0;  // relative SD of Y
};

struct ColourSummary {
    int n = 0;
    UvY mean;
    UvY sd;  // sample SDs of u', v' and Y
    double deltaUv = 0;  // |mean - target| in (u', v')
    double deltaLuminance = 0;  // (mean Y - target Y) / target Y
    double uncertaintyUv = 0;  // U, k = 2
    double uncertaintyLuminance = 0;  // U of the relative luminance, k = 2
    ColourVerdict verdict = ColourVerdict::Inconclusive;
};

struct Judgement {
    std::vector<ColourSummary> colours;  // in the order of the colour set
    Repeatability repeatability;
    double whiteDriftUv = 0;  // the white's largest distance from its first block reading
    double whiteDriftLuminance = 0;  // relative
    Outcome outcome = Outcome::Inconclusive;
    std::vector<std::string> reasons;  // why not verified, for the operator
};

// Repeatability from the readings of the repeatability phase.
Repeatability RepeatabilityOf(const std::vector<Reading>& readings);

// Per colour, from its readings in the blocks and (the reference white) its
// re-readings: U = 2 sqrt((s^2 + r^2) / n), s the colour's own SD, r the
// repeatability, so that a colour read too few times to show its spread is
// still charged with the instrument's. Pass when delta + U is within the
// tolerance (both in chromaticity and in luminance), fail when delta - U
// exceeds it in either, inconclusive otherwise. Verified only when every
// colour passes and no U exceeds half its tolerance: a measurement that
// cannot resolve a quarter of the tolerance either way proves nothing.
// Failed when any colour fails; inconclusive too when the white re-read
// during the run moved by more than half a tolerance from its first reading.
Judgement Judge(
    const std::vector<TestColour>& colours, const std::vector<Reading>& readings, const Tolerances& tolerances);

}  // namespace chromamatch
