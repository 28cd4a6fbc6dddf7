#include "experiment/StartPlacementCheck.h"

namespace chromamatch {

namespace {

long long SquaredDistance(int ax, int ay, int bx, int by)
{
    const long long dx = ax - bx;
    const long long dy = ay - by;
    return dx * dx + dy * dy;
}

}  // namespace

void StartPlacementCheck::Placed(int x, int y)
{
    pending_ = true;
    targetX_ = x;
    targetY_ = y;
    fromSeen_ = seen_;
    fromX_ = lastX_;
    fromY_ = lastY_;
}

StartPlacementCheck::Finding StartPlacementCheck::Moved(int x, int y)
{
    const bool first = !seen_;
    seen_ = true;
    lastX_ = x;
    lastY_ = y;
    if (!pending_ || (x == targetX_ && y == targetY_))
        return Finding::Nothing;
    if (first) {
        fromSeen_ = true;
        fromX_ = x;
        fromY_ = y;
        return Finding::PlaceAgain;
    }
    pending_ = false;
    // Nearer the start point than the place the pointer left, or as near: a
    // placement onto where the pointer already stood cannot be told apart
    // and changes nothing.
    if (!fromSeen_ || SquaredDistance(x, y, targetX_, targetY_) <= SquaredDistance(x, y, fromX_, fromY_)) {
        reached_ = true;
        return Finding::Nothing;
    }
    return Missed() ? Finding::FirstMiss : Finding::Nothing;
}

bool StartPlacementCheck::Impossible()
{
    pending_ = false;
    return Missed();
}

bool StartPlacementCheck::Missed()
{
    reached_ = false;
    const bool first = !told_;
    told_ = true;
    return first;
}

}  // namespace chromamatch
