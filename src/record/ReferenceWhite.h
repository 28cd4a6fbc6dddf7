#pragma once

namespace chromamatch {

// Centre of the tolerance circle in CIE 1976 (u', v') and its radius R, in
// units of u' and v'. No field is bounded: R may reach zero or go negative.
struct ReferenceWhite {
    double whiteU;
    double whiteV;
    double radius;
};

}  // namespace chromamatch
