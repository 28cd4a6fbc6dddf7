/*
 * Turns the readings of a verification run into a judgement. Repeatability-phase readings give the
 * instrument's own spread. Block and white-check readings are pooled per colour in Moments, and
 * those of a reference white also give its drift from its first reading. Each colour's mean is set
 * against its target with an uncertainty that includes that spread, and the verdicts, the
 * uncertainty check and the drift decide the outcome. The name functions give the words written
 * for the enums.
 */
#include "verify/Verdict.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace chromamatch {

namespace {

// Running count, sums and sums of squares of u', v' and Y, so mean and SD come from one pass
// without keeping the readings. Mean divides by n, so call it only when n is at least 1.
struct Moments {
    int n = 0;
    double u = 0, v = 0, y = 0;
    double uu = 0, vv = 0, yy = 0;
    void Add(const UvY& c)
    {
        ++n;
        u += c.u;
        v += c.v;
        y += c.luminance;
        uu += c.u * c.u;
        vv += c.v * c.v;
        yy += c.luminance * c.luminance;
    }
    UvY Mean() const { return {u / n, v / n, y / n}; }
    // Sample SD (n - 1); 0 for one reading. Two-pass would be exacter; at
    // the spreads of readings (1e-4 of values near 0.3) the sums lose
    // nothing a tolerance sees.
    static double Sd(double sum, double squares, int n)
    {
        if (n < 2)
            return 0;
        // Example: Y of 1 and 3 gives (10 - 16 / 2) / 1 = 2, an SD of about 1.414. For equal
        // readings, rounding can make the difference slightly negative; that counts as no spread.
        const double variance = (squares - sum * sum / n) / (n - 1);
        return variance > 0 ? std::sqrt(variance) : 0;
    }
    UvY Sd() const { return {Sd(u, uu, n), Sd(v, vv, n), Sd(y, yy, n)}; }
};

std::string Fixed(double value, int digits)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

}  // namespace

const char* ColourVerdictName(ColourVerdict verdict)
{
    // A value outside the enum leaves the switch and gets the last name, as in the two functions
    // below.
    switch (verdict) {
    case ColourVerdict::Pass:
        return "pass";
    case ColourVerdict::Fail:
        return "fail";
    case ColourVerdict::Inconclusive:
        break;
    }
    return "inconclusive";
}

const char* OutcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Verified:
        return "verified";
    case Outcome::Failed:
        return "failed";
    case Outcome::Inconclusive:
        break;
    }
    return "inconclusive";
}

const char* PhaseName(Phase phase)
{
    switch (phase) {
    case Phase::WarmUp:
        return "warm-up";
    case Phase::Repeatability:
        return "repeatability";
    case Phase::Block:
        return "block";
    case Phase::WhiteCheck:
        break;
    }
    return "white-check";
}

Repeatability RepeatabilityOf(const std::vector<Reading>& readings)
{
    Moments m;
    for (const Reading& r : readings)
        if (r.phase == Phase::Repeatability)
            m.Add(r.measured);
    Repeatability result;
    result.n = m.n;
    // With fewer than two readings the SDs stay 0 and only n is set, so Judge charges no
    // instrument spread.
    if (m.n < 2)
        return result;
    const UvY sd = m.Sd();
    result.uv = std::hypot(sd.u, sd.v);
    result.luminance = sd.luminance / m.Mean().luminance;
    return result;
}

Judgement Judge(
    const std::vector<TestColour>& colours, const std::vector<Reading>& readings, const Tolerances& tolerances)
{
    Judgement judgement;
    judgement.repeatability = RepeatabilityOf(readings);
    const Repeatability& r = judgement.repeatability;

    std::vector<Moments> moments(colours.size());
    bool firstWhite = true;
    UvY white;
    for (const Reading& reading : readings) {
        // A reading of a colour outside the set is ignored.
        if (reading.colour >= colours.size())
            continue;
        if (reading.phase == Phase::Block || reading.phase == Phase::WhiteCheck)
            moments[reading.colour].Add(reading.measured);
        if ((reading.phase == Phase::Block || reading.phase == Phase::WhiteCheck) &&
            colours[reading.colour].kind == ColourKind::ReferenceWhite) {
            // The first block or white-check reading of a reference white, in reading order, is
            // the anchor; the drift is the largest distance of any such reading from it. All
            // reference whites in the set share this one anchor.
            if (firstWhite) {
                white = reading.measured;
                firstWhite = false;
            }
            judgement.whiteDriftUv = std::max(judgement.whiteDriftUv, UvDistance(reading.measured, white));
            judgement.whiteDriftLuminance =
                std::max(judgement.whiteDriftLuminance, std::abs(reading.measured.luminance / white.luminance - 1));
        }
    }

    bool anyFail = false, anyInconclusive = false, tooUncertain = false;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const TestColour& colour = colours[i];
        ColourSummary s;
        s.n = moments[i].n;
        // An unread colour keeps the default Inconclusive verdict and zero figures, and the run
        // cannot be verified.
        if (s.n == 0) {
            judgement.colours.push_back(s);
            anyInconclusive = true;
            judgement.reasons.push_back(colour.name + " was not read");
            continue;
        }
        s.mean = moments[i].Mean();
        s.sd = moments[i].Sd();
        s.deltaUv = UvDistance(s.mean, colour.target);
        s.deltaLuminance = s.mean.luminance / colour.target.luminance - 1;
        const double spreadUv = std::hypot(s.sd.u, s.sd.v);
        const double spreadLuminance = s.sd.luminance / s.mean.luminance;
        // Example in u'v': own SD 0.001, repeatability 0.0005, n 4 gives 2 sqrt((1e-6 + 2.5e-7) /
        // 4), about 0.00112. With a delta of 0.0005 and the default 0.002 tolerance, 0.0005 +
        // 0.00112 passes, but U is over half the tolerance, so the outcome is inconclusive.
        s.uncertaintyUv = 2 * std::sqrt((spreadUv * spreadUv + r.uv * r.uv) / s.n);
        s.uncertaintyLuminance = 2 * std::sqrt((spreadLuminance * spreadLuminance + r.luminance * r.luminance) / s.n);
        const double absLuminance = std::abs(s.deltaLuminance);
        // Fail needs the whole band outside the tolerance in either quantity, and pass needs it
        // inside in both. Luminance is tested by the size of its relative error.
        if (s.deltaUv - s.uncertaintyUv > tolerances.uv ||
            absLuminance - s.uncertaintyLuminance > tolerances.luminance) {
            s.verdict = ColourVerdict::Fail;
            anyFail = true;
            judgement.reasons.push_back(colour.name + " is off by " + Fixed(s.deltaUv, 4) + " in u'v' and " +
                Fixed(100 * s.deltaLuminance, 1) + " % in Y");
        } else if (s.deltaUv + s.uncertaintyUv <= tolerances.uv &&
            absLuminance + s.uncertaintyLuminance <= tolerances.luminance) {
            s.verdict = ColourVerdict::Pass;
        } else {
            s.verdict = ColourVerdict::Inconclusive;
            anyInconclusive = true;
            judgement.reasons.push_back(colour.name + " cannot be told within its uncertainty");
        }
        // Checked whatever the verdict, so a passing colour can still keep the run from being
        // verified.
        if (s.uncertaintyUv > tolerances.uv / 2 || s.uncertaintyLuminance > tolerances.luminance / 2) {
            tooUncertain = true;
            judgement.reasons.push_back(colour.name + ": uncertainty U = " + Fixed(s.uncertaintyUv, 4) + " in u'v', " +
                Fixed(100 * s.uncertaintyLuminance, 1) + " % in Y exceeds half the tolerance");
        }
        judgement.colours.push_back(s);
    }
    // A display (or an instrument) that drifts during the run gives readings
    // that belong to no one state of it.
    if (judgement.whiteDriftUv > tolerances.uv / 2 || judgement.whiteDriftLuminance > tolerances.luminance / 2) {
        tooUncertain = true;
        judgement.reasons.push_back("the white drifted by " + Fixed(judgement.whiteDriftUv, 4) + " in u'v' and " +
            Fixed(100 * judgement.whiteDriftLuminance, 1) + " % in Y during the run");
    }
    // A fail outranks everything; drift and too large an uncertainty only prevent Verified.
    if (anyFail)
        judgement.outcome = Outcome::Failed;
    else if (anyInconclusive || tooUncertain)
        judgement.outcome = Outcome::Inconclusive;
    else
        judgement.outcome = Outcome::Verified;
    return judgement;
}

}  // namespace chromamatch
