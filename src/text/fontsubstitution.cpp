#include "text/fontsubstitution.h"

namespace text {

std::vector<FontSubstitution> fontSubstitutions;
std::vector<FontSubstitution> sessionFontSubstitutions;

void resetFontSubstitution() {
    fontSubstitutions.clear();
    sessionFontSubstitutions.clear();
}

} // namespace text
