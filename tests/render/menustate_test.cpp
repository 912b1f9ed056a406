/*
 * Sets the globals the menus depend on, runs a refresh and compares captions, checks, enabled
 * flags and picture borders with what that state calls for. commands::refreshMenuState works on
 * the menu items, refreshEditModeButtons and updatebewerkmode on the tool pictures and the labels
 * beside them, and applyViewMode on the canvas's draw mode. The refreshes also write back: one
 * turns overlayVisible off, and captions are rewritten in place, so within a test each step starts
 * from what the step before it left.
 */
#include "render/menustate.h"

#include "shared/mainwindowstate.h"
#include "shared/messages.h"
#include "commands/statustexts.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "shared/selection.h"
#include "platform/canvas.h"
#include "render/bitmapoverlay.h"
#include "shared/view.h"
#include "shared/systemvariables.h"
#include "shared/units.h"
#include "store/drawingrows.h"
#include "render/bitmapoverlay.h"
#include "store/rowhelpers.h"
#include "support/scopedenv.h"
#include "support/testenv.h"
#include "store/defaulttextline.h"
#include "store/textlines.h"

#include <cstring>
#include <string>

namespace {

using commands::ExtramenuItem;
using qmtest::marker;

class MenuState : public qmtest::QmTest {
  protected:
    // The base fixture goes first, so that the marker texts and the outline are laid over the
    // state it sets up. With marker texts, a test recognises a message by its number, as
    // marker(454), whatever its wording.
    void SetUp() override {
        qmtest::QmTest::SetUp();
        qmtest::useMarkerTexts();
        qmtest::layOutline();
    }
};

// The field is cleared first, so a short name leaves zeros behind it and nothing of a longer
// earlier name. A name as long as the field or longer is cut to fit and then has no closing zero.
void setFaceName(text::TextLineRecord& record, const char* name) {
    record.faceName = {};
    for (size_t i = 0; name[i] != 0 && i < record.faceName.size(); ++i)
        record.faceName[i] = static_cast<unsigned char>(name[i]);
}

TEST_F(MenuState, BackupIntervalCaptionKeepsItsLength) {
    struct Case {
        int32_t seconds;
        const char* caption;
    };
    // Seconds become minutes, right-aligned in five characters before " min.": 90 / 60 gives "
    // 1.5". The caption is not put back between cases, so a refresh that appended its ten
    // characters instead of overwriting the last ten would show from the first case on.
    const Case cases[] = {{900, "Tijd aut. kopie   15 min."},
                          {90, "Tijd aut. kopie  1.5 min."},
                          {0, "Tijd aut. kopie    0 min."},
                          {36000, "Tijd aut. kopie  600 min."}};
    ASSERT_EQ(ExtramenuItem[1].caption, "Tijd aut. kopie   15 min.");
    for (const Case& c : cases) {
        startup::backupInterval = c.seconds;
        commands::refreshMenuState();
        EXPECT_EQ(ExtramenuItem[1].caption, c.caption) << c.seconds;
    }
}

TEST_F(MenuState, NextBackupTimeIsRightAlignedInTenCharacters) {
    // Extra item 0 as the menu file leaves it: its caption and 17 blanks.
    const std::string head = "Automatic backup " + std::string(7, ' ');
    struct Case {
        int32_t seconds;
        const char* time;
    };
    // Hours, minutes and seconds carry no leading zeros, and the blanks go in front: 51930 = 14 *
    // 3600 + 25 * 60 + 30 fills all ten characters, 0 needs three blanks. The 24 characters of
    // head must stay as they are, which keeps the caption at 34.
    const Case cases[] = {
        {0, "   0: 0: 0"}, {51930, "14: 25: 30"}, {3599, " 0: 59: 59"}, {86398, "23: 59: 58"}};
    for (const Case& c : cases) {
        ExtramenuItem[0].caption = "Automatic backup " + std::string(17, ' ');
        startup::nextBackupTime = c.seconds;
        commands::refreshMenuState();
        EXPECT_EQ(ExtramenuItem[0].caption, head + c.time) << c.seconds;
    }
}

// The live part is ten characters, more than the six of "Backup" or the none of an empty caption.
// There is no head to keep then, and the caption becomes the live part alone.
TEST_F(MenuState, CaptionShorterThanTheLivePartIsReplacedWhole) {
    ExtramenuItem[1].caption = "Backup";
    ExtramenuItem[0].caption = "";
    startup::nextBackupTime = 51930;
    commands::refreshMenuState();
    EXPECT_EQ(ExtramenuItem[1].caption, "   15 min.");
    EXPECT_EQ(ExtramenuItem[0].caption, "14: 25: 30");
}

TEST_F(MenuState, ViewModeAndSwitchChecks) {
    struct Case {
        int16_t viewMode;
        int checkedItem;
    };
    // View modes 0, 1 and 10 belong to items 1, 2 and 0; mode 2 has no item, and -1 matches none
    // of the three. All items start checked, so the refresh has to clear the wrong ones as well as
    // leave the right one.
    const Case cases[] = {{0, 1}, {1, 2}, {10, 0}, {2, -1}};
    for (const Case& c : cases) {
        render::viewMode = c.viewMode;
        for (auto& item : commands::schermmenuItem)
            item.checked = true;
        commands::refreshMenuState();
        for (int i = 0; i <= 2; ++i)
            EXPECT_EQ(commands::schermmenuItem[static_cast<size_t>(i)].checked, i == c.checkedItem)
                << c.viewMode;
    }
    commands::showRulers = 0;
    commands::gridOn = 0;
    startup::backupOn = 0;
    commands::refreshMenuState();
    EXPECT_FALSE(commands::schermmenuItem[3].checked);
    EXPECT_FALSE(commands::gridmenuItem[0].checked);
    EXPECT_FALSE(ExtramenuItem[0].checked);
    commands::showRulers = 1;
    commands::gridOn = 1;
    startup::backupOn = 1;
    commands::refreshMenuState();
    EXPECT_TRUE(commands::schermmenuItem[3].checked);
    EXPECT_TRUE(commands::gridmenuItem[0].checked);
    EXPECT_TRUE(ExtramenuItem[0].checked);
}

TEST_F(MenuState, EmptyOverlayTurnsItsItemsAndFlagOff) {
    auto& items = commands::overlaymenuitem;
    render::overlayVisible = 1;
    store::overlayEnd = 0;
    commands::refreshMenuState();
    EXPECT_EQ(render::overlayVisible, 0);
    EXPECT_FALSE(items[0].checked);
    EXPECT_FALSE(items[0].enabled);
    EXPECT_FALSE(items[2].enabled);
    EXPECT_FALSE(items[3].enabled);
    EXPECT_FALSE(items[4].enabled);

    // The refresh above has set overlayVisible to 0, so it must be set again here; otherwise item
    // 0 would be enabled but not checked.
    store::overlayEnd = 20;
    render::overlayVisible = 1;
    edit::selektet = 1;
    commands::refreshMenuState();
    EXPECT_TRUE(items[0].enabled);
    EXPECT_TRUE(items[0].checked);
    EXPECT_TRUE(items[2].enabled);
    EXPECT_TRUE(items[3].enabled);
    EXPECT_TRUE(items[4].enabled);
    render::overlayVisible = 0;
    commands::refreshMenuState();
    EXPECT_FALSE(items[0].checked);
}

TEST_F(MenuState, SaveAndOutputNeedMoreThanTheOutline) {
    store::MAXPOINTER = 11;
    commands::refreshMenuState();
    for (size_t i : {6, 7, 8, 9})
        EXPECT_FALSE(commands::filemenuitem[i].enabled) << i;
    // Row 7 is the first after the outline's rows 1 to 6: one segment there, of type -2 with two
    // points, is enough to enable the four items.
    qmtest::putRows(7, {{-2, 2}, {10, 10}, {20, 20}});
    commands::refreshMenuState();
    for (size_t i : {6, 7, 8, 9})
        EXPECT_TRUE(commands::filemenuitem[i].enabled) << i;
}

TEST_F(MenuState, BitmapOverlayLocksRotateAndMirror) {
    auto& teken = commands::tekenmenuitem;
    auto& bitmap = commands::bitmapmenuitem;
    // The picture as the user finds it on this machine; the drawing keeps the path as it is.
    qmtest::ScopedEnv home;
    // The caption shortens the home folder to ~, so HOME has to be the test's folder, under which
    // the drive path is looked up. The real home would make the result depend on the machine.
    home.set("HOME", dir);
    render::bitmapPath = "C:\\scans\\scan.tif";
    commands::refreshMenuState();
    EXPECT_EQ(bitmap[0].caption, "File=~/scans/scan.tif");
    EXPECT_EQ(render::bitmapPath, "C:\\scans\\scan.tif");
    EXPECT_FALSE(bitmap[0].enabled);
    EXPECT_TRUE(teken[2].enabled);
    for (size_t i : {5, 6, 7})
        EXPECT_FALSE(teken[i].enabled) << i;

    // Checking every item beforehand shows which ones the refresh clears when there is no picture:
    // 2, 3 and 4, while item 1 keeps its check.
    for (auto& item : bitmap)
        item.checked = true;
    render::bitmapPath.clear();
    commands::refreshMenuState();
    EXPECT_EQ(bitmap[0].caption, "File=");
    EXPECT_FALSE(teken[2].enabled);
    for (size_t i : {2, 3, 4})
        EXPECT_FALSE(bitmap[i].checked) << i;
    EXPECT_TRUE(bitmap[1].checked);
    for (size_t i : {5, 6, 7})
        EXPECT_TRUE(teken[i].enabled) << i;
}

TEST_F(MenuState, TextItemsFollowTheTextsAndTheSelection) {
    auto& tekst = commands::tekstmenuitem;
    commands::refreshMenuState();
    EXPECT_FALSE(tekst[2].enabled);
    // Only slot 10 holds a text, so a search that ended before it would leave item 2 disabled.
    text::textLines[10].text = "last slot";
    commands::refreshMenuState();
    EXPECT_TRUE(tekst[2].enabled);

    edit::selektet = 1;
    edit::tekstgeselekteerd = 1;
    commands::refreshMenuState();
    EXPECT_TRUE(tekst[4].enabled);
    edit::tekstgeselekteerd = 0;
    commands::refreshMenuState();
    EXPECT_FALSE(tekst[4].enabled);
}

TEST_F(MenuState, EditModeButtonsShowTheSelectionSizeInTheDisplayUnit) {
    // The box is 133 - 10 = 123 units wide and 55 - 5 = 50 high, shown as 12.3 and 5, each padded
    // with blanks to six characters. With the factor 2.54 the width becomes 12.3 / 2.54 = 4.84.
    edit::selectionBox.xmin = 10;
    edit::selectionBox.xmax = 133;
    edit::selectionBox.ymin = 5;
    edit::selectionBox.ymax = 55;
    edit::selektet = 1;
    edit::tekstgeselekteerd = 1;
    commands::editMode = commands::editBox;
    commands::refreshEditModeButtons();
    EXPECT_EQ(commands::selXlabel.caption, "12.3  ");
    EXPECT_EQ(commands::selYlabel.caption, "5     ");
    EXPECT_TRUE(commands::tekstmenuitem[4].enabled);
    for (size_t i = 0; i <= 7; ++i)
        EXPECT_EQ(commands::toolPictures[i].borderStyle, i == 3 ? 1 : 0) << i;

    startup::displayUnitFactor = 2.54f;
    commands::refreshEditModeButtons();
    EXPECT_EQ(commands::selXlabel.caption, "4.84  ");

    // The test leaves tekstgeselekteerd at 1, so the disabled text item shows that this flag does
    // not count without a selection.
    edit::selektet = 0;
    commands::refreshEditModeButtons();
    EXPECT_EQ(commands::selXlabel.caption, "");
    EXPECT_EQ(commands::selYlabel.caption, "");
    EXPECT_FALSE(commands::tekstmenuitem[4].enabled);
    EXPECT_EQ(commands::commandbox.caption, marker(454)); // the status refresh ran
}

TEST_F(MenuState, SelectToolAfterTextToolMovesTheFrame) {
    commands::editMode = commands::editText;
    commands::updatebewerkmode();
    EXPECT_EQ(commands::toolPictures[6].borderStyle, 1);
    EXPECT_TRUE(commands::selectionframe.visible);

    commands::editMode = commands::editSelect;
    commands::updatebewerkmode();
    EXPECT_EQ(commands::toolPictures[6].borderStyle, 0);
    EXPECT_EQ(commands::toolPictures[0].borderStyle, 1);
    EXPECT_TRUE(commands::selectionframe.visible);

    // No tool picture belongs to mode 7, so the border of the previous tool must go without
    // another one appearing, and the frame is hidden.
    commands::editMode = 7;
    commands::updatebewerkmode();
    for (const auto& picture : commands::toolPictures)
        EXPECT_EQ(picture.borderStyle, 0);
    EXPECT_FALSE(commands::selectionframe.visible);
}

TEST_F(MenuState, TextToolShowsTheDefaultFont) {
    setFaceName(text::defaultTextLine, "Arial Black");
    // A value no font has: it survives the box tool and is replaced only when the text tool is
    // chosen.
    edit::selectedTextInfo = "kept";
    commands::editMode = commands::editBox;
    commands::updatebewerkmode();
    EXPECT_EQ(edit::selectedTextInfo, "kept");
    commands::editMode = commands::editText;
    commands::updatebewerkmode();
    EXPECT_EQ(edit::selectedTextInfo, "Arial Black");
    EXPECT_EQ(commands::linename.caption, "Text Arial Black");
}

TEST_F(MenuState, ViewModeSetsTheCanvasPen) {
    struct Case {
        int16_t viewMode;
        int16_t before, after;
    };
    // Each mode starts with a pen other than the one it should set, so a missing assignment shows.
    // Mode 2 sets none: its pen is neither of the two others and must stay.
    const Case cases[] = {{0, platform::drawModeXorPen, platform::drawModeCopyPen},
                          {10, platform::drawModeXorPen, platform::drawModeCopyPen},
                          {1, platform::drawModeCopyPen, platform::drawModeXorPen},
                          {2, platform::drawModeMergeNotPen, platform::drawModeMergeNotPen}};
    for (const Case& c : cases) {
        render::viewMode = c.viewMode;
        platform::tekening.drawMode = c.before;
        // The counter runs on from case to case, so only the difference says how often this call
        // repainted.
        const int32_t repaints = commands::commandbox.refreshCount;
        commands::applyViewMode();
        EXPECT_EQ(platform::tekening.drawMode, c.after) << c.viewMode;
        // The view mode's message, then the status refresh's prompt.
        EXPECT_EQ(commands::commandbox.refreshCount - repaints, c.viewMode == 2 ? 1 : 2) << c.viewMode;
        EXPECT_EQ(commands::commandbox.caption, marker(844));
    }
}

} // namespace
