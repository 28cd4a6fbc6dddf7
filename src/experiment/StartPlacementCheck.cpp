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
    ignored_ = server_;
    server_ = {x, y};
    hidden_ = true;
}

void StartPlacementCheck::Kept(int x, int y)
{
    // A compositor that ignored the start ignores this placement as well.
    server_ = {x, y};
    hidden_ = true;
}

StartPlacementCheck::Finding StartPlacementCheck::Moved(int x, int y)
{
    const Pixel at{x, y};
    // No motion: the display server reports its own warp as a motion onto
    // the placed pixel.
    if (at == server_)
        return Finding::Nothing;
    if (!seen_) {
        seen_ = true;
        if (pending_) {
            ignored_ = at;
            server_ = {targetX_, targetY_};
            return Finding::PlaceAgain;
        }
    }
    const bool wasHidden = hidden_;
    hidden_ = false;
    Finding finding = Finding::Nothing;
    if (pending_) {
        // As near the server's pointer as the compositor's, or nearer: a
        // placement onto where the pointer already stood cannot be told
        // apart and changes nothing.
        const bool continues =
            SquaredDistance(x, y, server_.x, server_.y) <= SquaredDistance(x, y, ignored_.x, ignored_.y);
        if (!continues) {
            pending_ = false;
            finding = Missed() ? Finding::FirstMiss : Finding::Nothing;
        } else if (wasHidden) {
            reached_ = true;
            ignored_ = {ignored_.x + x - server_.x, ignored_.y + y - server_.y};
        } else {
            reached_ = true;
            pending_ = false;
        }
    }
    server_ = at;
    return finding;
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
