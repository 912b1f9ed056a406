// Marker language texts for the status and message tests: text n reads "<n>", so expected
// labels are spelled out in the tests without the English wording.
#pragma once

#include "shared/languagetexts.h"

#include <string>

namespace qmtest {

inline std::string marker(int n) {
    return "<" + std::to_string(n) + ">";
}

inline void useMarkerTexts() {
    startup::languageTexts.assign(881, std::string());
    for (int n = 1; n <= 880; ++n)
        startup::languageTexts[static_cast<size_t>(n)] = marker(n);
}

} // namespace qmtest
