#include "platform/Units.h"

#include <cmath>

namespace tavelor {

int TwipsToPx(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

} // namespace tavelor
