// The enumeration of the installed fonts that the font lists of the text dialog, the substitution
// dialog and the table editor are filled by: a callback per family or per style, with the list
// mode the caller passed, over the font layer's lists.
#pragma once

#include "platform/fonts.h"

#include <cstdint>
#include <functional>
#include <string>

namespace text {

// The list mode a callback is given: every family, the TrueType families, the styles of one family.
enum FontListMode : int16_t { allFamilies = 0, trueTypeFamilies = 1, stylesOfFamily = 2 };

using FontEnumCallback = std::function<void(const platform::FontStyleInfo& font, int16_t listMode)>;

// Without a family name: one call per installed family (its first style), by name; with one:
// one call per style of that family (compared without regard to case), as the font layer orders
// them. The callback always lets the enumeration go on.
void enumerateFontFamilies(const std::string& family, int16_t listMode, const FontEnumCallback& callback);

} // namespace text
