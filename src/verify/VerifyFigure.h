#pragma once

#include "verify/ColourSet.h"
#include "verify/Verdict.h"
#include "verify/VerifyReading.h"

#include <QString>

#include <vector>

namespace chromamatch {

// The (u', v') figure of a run, a PNG: each colour's target with its
// tolerance circle, its block readings and their mean, coloured by its
// verdict, on the plot's frame, ticks and spectral locus. Returns false when
// the file cannot be written.
bool WriteVerifyFigure(const QString& path, const std::vector<TestColour>& colours,
    const std::vector<Reading>& readings, const Judgement& judgement, const Tolerances& tolerances);

}  // namespace chromamatch
