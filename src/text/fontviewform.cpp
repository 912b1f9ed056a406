#include "text/fontviewform.h"

#include "platform/vbrules.h"
#include "shared/commandhooks.h"

#include <cstddef>
#include <string>
#include <utility>

namespace text::fontviewform {

namespace {
commands::ControlState hiddenForm() {
    commands::ControlState c;
    c.visible = false;
    return c;
}

commands::ControlState hiddenControl() {
    return hiddenForm();
}

// The sort keys' list is the style list's hidden companion.
commands::ListControl hiddenList() {
    commands::ListControl l;
    l.visible = false;
    return l;
}

commands::ScrollBarControl startScaleBar() {
    commands::ScrollBarControl bar;
    bar.min = 8;
    bar.max = 300;
    bar.smallChange = 2;
    bar.largeChange = 10;
    bar.value = 60;
    return bar;
}

// Nothing has been drawn in the preview since it was last cleared in this back colour.
bool outpictureBlank = true;
int32_t outpictureBlankColour = 0xFFFFFF;

int32_t outpicturePixel(double twips) {
    return vb::CLng(twips / outpictureTwipsPerPixel);
}
} // namespace

commands::ControlState form = hiddenForm();
commands::ControlState hoogtelabel, radiuslabel, colorbox;
int32_t shownCount = 0;
commands::ControlState usedfontbox, typefontlabel, TxtSample;
commands::ControlState ongelijklabel = hiddenControl();
int16_t sampleWriteGuard = 0;
commands::ListControl fontfamilielistbox, fontstylelistbox;
commands::ListControl fontstylesortlistbox = hiddenList();
commands::ScrollBarControl previewscalebar = startScaleBar();
std::string chosenFamily;
std::string chosenStyleKey;
std::optional<platform::FontStyleInfo> chosenStyle;
bool skipStyleClick = false;
platform::Canvas outpicture(outpictureWidth, outpictureHeight);
platform::Font outpictureFont;

void resetFontviewform() {
    form = hiddenForm();
    hoogtelabel = radiuslabel = colorbox = commands::ControlState();
    shownCount = 0;
    usedfontbox = typefontlabel = TxtSample = commands::ControlState();
    ongelijklabel = hiddenControl();
    sampleWriteGuard = 0;
    fontfamilielistbox = fontstylelistbox = commands::ListControl();
    fontstylesortlistbox = hiddenList();
    previewscalebar = startScaleBar();
    chosenFamily.clear();
    chosenStyleKey.clear();
    chosenStyle.reset();
    skipStyleClick = false;
    outpicture.reset(outpictureWidth, outpictureHeight);
    outpictureBlank = true;
    outpictureBlankColour = outpicture.backColour;
    outpictureFont = platform::Font();
}

void show() {
    form.visible = true;
    ++shownCount;
    commands::callWhenCommandEnds(cancelbutton_Click);
}

void cancelbutton_Click() {
    form.visible = false;
    commands::callRunCommand(0);
}

void clearOutpicture() {
    // A clear fills the whole picture; the font selection clears it for every text drawn.
    if (outpictureBlank && outpictureBlankColour == outpicture.backColour) {
        outpicture.currentX = outpicture.currentY = 0;
        return;
    }
    outpicture.clear();
    outpictureBlank = true;
    outpictureBlankColour = outpicture.backColour;
}

void outpicturePset(double x, double y) {
    outpictureBlank = false;
    outpicture.pset(outpicturePixel(x), outpicturePixel(y));
}

void outpictureLineTo(double x, double y) {
    outpictureBlank = false;
    outpicture.lineTo(outpicturePixel(x), outpicturePixel(y));
}

void outpictureLine(double x1, double y1, double x2, double y2, int32_t colour) {
    outpictureBlank = false;
    outpicture.line(outpicturePixel(x1), outpicturePixel(y1), outpicturePixel(x2), outpicturePixel(y2), colour);
}

namespace {
int32_t sortKey(const platform::FontStyleInfo& style) {
    return style.weight * 10 + (style.italic != 0 ? 1 : 0);
}
} // namespace

std::vector<platform::FontStyleInfo> stylesInListOrder(const std::string& family) {
    std::vector<platform::FontStyleInfo> styles = platform::listFontStyles(family);
    // Neighbours swap only when the left key is strictly greater: equal keys keep their order.
    for (size_t pass = 1; pass < styles.size(); ++pass)
        for (size_t j = 1; j < styles.size(); ++j)
            if (sortKey(styles[j - 1]) > sortKey(styles[j])) std::swap(styles[j - 1], styles[j]);
    return styles;
}

void ListVariations() {
    fontstylelistbox.items.clear();
    fontstylesortlistbox.items.clear();
    fontstylelistbox.listIndex = fontstylesortlistbox.listIndex = -1;
    const commands::ListControl& families = fontfamilielistbox;
    if (families.listIndex < 0 || static_cast<size_t>(families.listIndex) >= families.items.size()) return;
    std::string family = families.items[static_cast<size_t>(families.listIndex)];
    if (const size_t dashes = family.find(" -- "); dashes != std::string::npos) family.resize(dashes);
    for (const platform::FontStyleInfo& style : stylesInListOrder(family)) {
        if (style.face + "," + style.style == chosenStyleKey) chosenStyle = style;
        fontstylelistbox.items.push_back(style.style);
        fontstylesortlistbox.items.push_back(std::to_string(sortKey(style)));
    }
}

} // namespace text::fontviewform
