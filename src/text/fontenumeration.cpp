/*
 * Fetches the full list of families, or of one family's styles, before the first callback;
 * listMode affects the list only without a family name.
 */
#include "text/fontenumeration.h"

#include <vector>

namespace text {

void enumerateFontFamilies(const std::string& family, int16_t listMode, const FontEnumCallback& callback) {
    const std::vector<platform::FontStyleInfo> fonts =
        family.empty() ? platform::listFontFamilies(listMode == trueTypeFamilies) : platform::listFontStyles(family);
    for (const platform::FontStyleInfo& font : fonts)
        callback(font, listMode);
}

} // namespace text
