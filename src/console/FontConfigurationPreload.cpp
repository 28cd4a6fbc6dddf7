#include "console/FontConfigurationPreload.h"

#include <fontconfig/fontconfig.h>

namespace chromamatch {

// FcInit builds fontconfig's current configuration, the one the toolkit's
// font database then reads; fontconfig makes it once, however many threads
// ask for it at the same time.
FontConfigurationPreload::FontConfigurationPreload() : loading_([] { FcInit(); }) {}

void FontConfigurationPreload::Wait()
{
    if (loading_.joinable())
        loading_.join();
}

}  // namespace chromamatch
