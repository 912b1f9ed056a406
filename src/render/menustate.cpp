/*
 * Copies the state of the drawing, the editor and the backup settings into the shared menu and
 * tool-bar records. Each refresh works its values out afresh, so it can be called after any change
 * and repeated freely. Switching tools through updatebewerkmode ends in a full menu refresh, while
 * refreshEditModeButtons touches just one menu item itself. Menu items are addressed by position,
 * so reordering a menu means changing the indexes here.
 */
#include "render/menustate.h"

#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "shared/smallhelpers.h"
#include "render/statusbar.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "shared/selection.h"
#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "platform/files.h"
#include "render/bitmapoverlay.h"
#include "shared/view.h"
#include "shared/systemvariables.h"
#include "shared/units.h"
#include "store/drawinginfo.h"
#include "store/drawingrows.h"
#include "render/bitmapoverlay.h"
#include "store/defaulttextline.h"
#include "store/textlines.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace commands {

namespace {

constexpr size_t liveCaptionLength = 10;

// A string of n characters or fewer comes back whole; without that test the unsigned subtraction
// would wrap round.
std::string rightPart(const std::string& s, size_t n) {
    return s.size() <= n ? s : s.substr(s.size() - n);
}

// Replaces the last ten characters of a caption with a live part of ten. The menu file may
// give a caption shorter than that: it is then replaced whole rather than cut at a negative
// length.
void setLiveCaptionEnd(std::string& caption, const std::string& tenCharacters) {
    const size_t kept = caption.size() > liveCaptionLength ? caption.size() - liveCaptionLength : 0;
    caption = caption.substr(0, kept) + tenCharacters;
}

std::string backupIntervalCaptionEnd() {
    const double minutes = static_cast<double>(startup::backupInterval) / 60.0;
    // Five characters of number and the five of the suffix make the ten that setLiveCaptionEnd
    // replaces, so the next refresh overwrites exactly this text. An interval of 600 seconds gives
    // 10, padded with three spaces.
    return rightPart(std::string(6, ' ') + vb::strDouble(minutes), 5) + " min.";
}

// Splits a count of seconds into clock parts: 45296 gives 754 whole minutes, hence 12 hours, 34
// minutes and 56 seconds. The padding brings a short time up to the ten characters the caption
// needs.
std::string nextBackupTimeCaptionEnd() {
    const int32_t t = startup::nextBackupTime;
    const int32_t wholeMinutes = t / 60;
    const int32_t hours = wholeMinutes / 60;
    const int32_t minutes = wholeMinutes - 60 * hours;
    const int32_t seconds = t - 3600 * hours - 60 * minutes;
    const std::string time =
        vb::strDouble(hours) + ":" + vb::strDouble(minutes) + ":" + vb::strDouble(seconds);
    return rightPart(std::string(6, ' ') + time, liveCaptionLength);
}

void enable(std::vector<MenuControl>& items, std::initializer_list<size_t> positions, bool on) {
    for (size_t p : positions)
        items.at(p).enabled = on;
}

// Entry 0 is not looked at. With no entries at all the start is -1 and the loop does not run.
bool someTextLineInUse() {
    const int32_t last =
        std::min<int32_t>(text::textLineCapacity, static_cast<int32_t>(text::textLines.size()) - 1);
    for (int32_t t = last; t >= 1; --t)
        if (!text::textLines[static_cast<size_t>(t)].text.empty()) return true;
    return false;
}

// Width or height of the selection box in the display unit, as the size labels show it.
std::string selectionSizeText(float extent) {
    const double inDisplayUnit =
        static_cast<double>(extent * store::unitCm) / static_cast<double>(startup::displayUnitFactor);
    return formatNumber(static_cast<float>(inDisplayUnit), "##0.0#");
}

// Must hold before editMode is used as an index into toolPictures; other modes frame no button.
bool isToolMode(int16_t mode) {
    return mode >= editSelect && mode <= editText;
}

} // namespace

void refreshMenuState() {
    // View mode.
    for (size_t i = 0; i <= 2; ++i)
        schermmenuItem.at(i).checked = false;
    // The positions differ from the mode numbers: mode 0 ticks item 1, mode 1 item 2 and mode 10
    // item 0. Any other mode leaves all three clear.
    if (render::viewMode == 0) schermmenuItem.at(1).checked = true;
    if (render::viewMode == 1) schermmenuItem.at(2).checked = true;
    if (render::viewMode == 10) schermmenuItem.at(0).checked = true;

    // Overlay.
    if (store::overlayEnd > 5) {
        overlaymenuitem.at(0).enabled = true;
        overlaymenuitem.at(0).checked = render::overlayVisible == 1;
        enable(overlaymenuitem, {2, 3}, true);
    } else {
        // Written back to the view state, so an overlay added later starts unticked until
        // something sets this to 1 again.
        render::overlayVisible = 0;
        enable(overlaymenuitem, {2, 3}, false);
        overlaymenuitem.at(0).checked = false;
        overlaymenuitem.at(0).enabled = false;
    }
    // Depends on the selection alone, so it stands outside both overlay branches.
    overlaymenuitem.at(4).enabled = edit::selektet >= 1;

    // Switches.
    schermmenuItem.at(3).checked = showRulers != 0;
    gridmenuItem.at(0).checked = gridOn != 0;
    ExtramenuItem.at(0).checked = startup::backupOn != 0;

    // The backup interval and the time of the next backup.
    std::string& intervalCaption = ExtramenuItem.at(1).caption;
    setLiveCaptionEnd(intervalCaption, backupIntervalCaptionEnd());
    setLiveCaptionEnd(ExtramenuItem.at(0).caption, nextBackupTimeCaptionEnd());

    // Saving and output need something to save.
    const bool content = store::MAXPOINTER >= 13 || store::drawingHasContent();
    // Positions 6 to 9 are switched together; drawingHasContent is asked only when MAXPOINTER is
    // below 13.
    enable(filemenuitem, {6, 7, 8, 9}, content);

    // Bitmap overlay.
    bitmapmenuitem.at(0).caption = "File=" + platform::shownPath(render::bitmapPath);
    // This item only displays the path, so it stays disabled whether or not a bitmap is set.
    bitmapmenuitem.at(0).enabled = false;
    if (!render::bitmapPath.empty()) {
        tekenmenuitem.at(2).enabled = true;
        enable(tekenmenuitem, {5, 6, 7}, false);
    } else {
        tekenmenuitem.at(2).enabled = false;
        // Ticks are cleared only when no bitmap is set; with one they stay as they were.
        for (size_t i : {2, 3, 4})
            bitmapmenuitem.at(i).checked = false;
        enable(tekenmenuitem, {5, 6, 7}, true);
    }

    // Texts.
    tekstmenuitem.at(2).enabled = someTextLineInUse();
    // refreshEditModeButtons applies the same condition to this item; keep the two in step.
    tekstmenuitem.at(4).enabled = edit::selektet != 0 && edit::tekstgeselekteerd > 0;
}

void refreshEditModeButtons() {
    for (size_t i = 0; i <= 7; ++i)
        toolPictures[i].borderStyle = 0;
    selXlabel.caption.clear();
    selYlabel.caption.clear();
    if (isToolMode(editMode)) {
        ControlState& picture = toolPictures[static_cast<size_t>(editMode)];
        picture.visible = true;
        picture.borderStyle = 1;
    }
    tekstmenuitem.at(4).enabled = false;
    if (edit::selektet != 0) {
        // The absolute value makes the order of the box's edges irrelevant: 10 and 30 give 20
        // either way round.
        selXlabel.caption = selectionSizeText(std::fabs(edit::selectionBox.xmin - edit::selectionBox.xmax));
        selYlabel.caption = selectionSizeText(std::fabs(edit::selectionBox.ymax - edit::selectionBox.ymin));
        tekstmenuitem.at(4).enabled = edit::tekstgeselekteerd > 0;
    }
    updateStatusBar();
}

void updatebewerkmode() {
    for (ControlState& picture : toolPictures)
        picture.borderStyle = 0;
    selectionframe.visible = false;
    // The labels are blanked and not refilled in this function, even with a selection;
    // refreshEditModeButtons does the filling.
    selXlabel.caption.clear();
    selYlabel.caption.clear();
    if (isToolMode(editMode)) {
        toolPictures[static_cast<size_t>(editMode)].borderStyle = 1;
        selectionframe.visible = true;
        if (editMode == editText) text::faceNameToString(text::defaultTextLine, edit::selectedTextInfo);
    }
    updateStatusBar();
    refreshMenuState();
}

// A mode other than 0, 1 or 10 keeps the present message and pen, and only the status bar is
// refreshed.
void applyViewMode() {
    if (render::viewMode == 0 || render::viewMode == 10) {
        showMessage(9, "");
        platform::tekening.drawMode = platform::drawModeCopyPen;
    } else if (render::viewMode == 1) {
        showMessage(8, "");
        // With this pen, drawing the same line a second time restores the pixels beneath it.
        platform::tekening.drawMode = platform::drawModeXorPen;
    }
    updateStatusBar();
}

} // namespace commands
