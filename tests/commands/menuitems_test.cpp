// Menu items, submenu items, recent files, tool buttons and the text strip's labels: which
// command each click runs and what it records.
#include "commands/menuitems.h"

#include "commands/commandrunner.h"
#include "commands/debugbox.h"
#include "shared/mainwindowstate.h"
#include "commands/menufile.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "render/selectionframe.h"
#include "store/drawingrows.h"
#include "render/undoring.h"
#include "support/testenv.h"
#include "support/selectionframepixels.h"

#include <functional>
#include <vector>

namespace {

using namespace commands;

// Commands passed to recordCommand, in click order. Tests clear it before a click whose result
// they compare, because they check the exact list.
std::vector<int16_t> ran;
// Replaces the dispatcher in these tests: it notes the number and carries nothing out, and it
// leaves the result argument untouched.
void recordCommand(int16_t command, int16_t&) {
    ran.push_back(command);
}

class MenuClicks : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        ran.clear();
        dispatchFunction = recordCommand;
        // Slots hold 500 plus their own index, so a recorded number tells which slot was read: 603
        // means slot 103.
        for (size_t slot = 0; slot < menuSlotCommands.size(); ++slot)
            menuSlotCommands[slot] = static_cast<int16_t>(500 + slot);
    }
};

// Main menu items fetch their command from menuSlotCommands, but the position they record can
// count from another base than the slot. Item 3 of figuurmenuItem reads slot 103 and records 43;
// item 0 of tekenmenuitem reads slot 20 and records 60. For submenu items the number they run is
// also the position they record.
TEST_F(MenuClicks, MenuAndSubmenuItemsRunTheirCommandsAndRecordWhereTheyCameFrom) {
    figuurmenuItem[3].caption = "third";
    // The recent-file case below still expects "recent file", so this path shows that the click
    // records a fixed text and not the item's own caption.
    recentfileitem[9].caption = "c:/x.qlo";
    struct Case {
        const char* what;
        std::function<void()> click;
        int16_t command, position;
        std::string caption;
    };
    const Case cases[] = {
        {"Edit Selectie item 3", [] { mainMenuItem_Click(figuurmenuItem, 3); }, 500 + 103, 43, "third"},
        {"File item 0", [] { mainMenuItem_Click(filemenuitem, 0); }, 500, 0, "Nieuw"},
        {"Scherm item 10", [] { mainMenuItem_Click(schermmenuItem, 10); }, 500 + 50, 30, "Nzoom n"},
        {"Tekening item 0", [] { mainMenuItem_Click(tekenmenuitem, 0); }, 500 + 20, 60, "maten u"},
        {"Extra item 13", [] { mainMenuItem_Click(ExtramenuItem, 13); }, 500 + 153, 173, ""},
        {"overlay item 6", [] { submenuItem_Click(overlaymenuitem, 6); }, 8004, 8004, "LAYERS menu >>"},
        {"bitmap item 5", [] { submenuItem_Click(bitmapmenuitem, 5); }, 7008, 7008, "Vectorise bitmap"},
        {"grid item 0", [] { submenuItem_Click(gridmenuItem, 0); }, 2016, 2016, "Grid ON / OFF"},
        {"order item 3", [] { submenuItem_Click(VolgordeMenuItem, 3); }, 5009, 5009, "snijrichting omdraaien"},
        {"outline item 1", [] { submenuItem_Click(outlijnmenuItem, 1); }, 3007, 3007, "max hoek voor afplatten"},
        {"optimise item 0", [] { submenuItem_Click(optimizeMenuItem, 0); }, 2005, 2005, "corrigeer open einden"},
        {"recent item 9", [] { submenuItem_Click(recentfileitem, 9); }, 1019, 1019, "recent file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ran.clear();
        c.click();
        EXPECT_EQ(ran, std::vector<int16_t>{c.command});
        EXPECT_EQ(lastMenuPosition, c.position);
        EXPECT_EQ(lastMenuCaption, c.caption);
    }
}

// With slot value 0 the click still calls the dispatch function, so the list holds one 0 instead
// of staying empty. The position is worked out as usual, 40 + 2 = 42.
TEST_F(MenuClicks, AnItemTheMenuFileLeftEmptyRunsNothingAndStillRecordsItself) {
    menuSlotCommands.fill(0);
    mainMenuItem_Click(figuurmenuItem, 2);
    EXPECT_EQ(ran, std::vector<int16_t>{0});
    EXPECT_EQ(lastMenuPosition, 42);
    EXPECT_EQ(lastMenuCaption, "");
}

TEST_F(MenuClicks, ToolButtonsRunTheirCommandsAndLeaveTheMenuRecordAlone) {
    lastMenuPosition = 43;
    lastMenuCaption = "third";
    const std::pair<int16_t, int16_t> buttons[] = {
        {0, 58},    {1, 1},     {2, 3},     {3, 98},    {4, 49},    {5, 13},    {6, 511},   {7, 11},   {8, 4},
        {57, 2122}, {58, 42},   {101, 401}, {102, 402}, {103, 403}, {105, 405}, {106, 406}, {107, 407},
        {110, 410}, {111, 411},
    };
    for (const auto& [picture, command] : buttons) {
        ran.clear();
        Picture_Click(picture);
        EXPECT_EQ(ran, std::vector<int16_t>{command}) << "Picture" << picture;
    }
    // Labels 0 to 8 must dispatch exactly once; the number itself is checked only for label 3,
    // which runs 98 like Picture 3.
    for (int16_t i = 0; i <= 8; ++i) {
        ran.clear();
        xtooltextlabel_Click(i);
        EXPECT_EQ(ran.size(), 1u) << i;
    }
    ran.clear();
    xtooltextlabel_Click(3);
    EXPECT_EQ(ran, std::vector<int16_t>{98});
    EXPECT_EQ(lastMenuPosition, 43);
    EXPECT_EQ(lastMenuCaption, "third");
}

TEST_F(MenuClicks, WithTheDebugWindowShownTheFirstTwoButtonsRunNothing) {
    debuug(-2);
    Picture_Click(0);
    Picture_Click(1);
    xtooltextlabel_Click(0);
    // Checked before the click on button 2, because that click adds 3 to the list and shows that
    // the debug window does not stop that button.
    EXPECT_TRUE(ran.empty());
    Picture_Click(2);
    EXPECT_EQ(ran, std::vector<int16_t>{3});
}

// The select tool keeps the selection; every drawing tool erases its frame and empties it,
// leaving the rows and the undo ring alone.
TEST_F(MenuClicks, DrawingToolsEndTheSelectionTheSelectToolKeepsIt) {
    store::drawingRows[20] = {-2, 2};
    store::drawingRows[21] = {1, 1};
    store::drawingRows[22] = {5, 5};
    edit::selectionList[0] = edit::selectionList[1] = {20, 22};
    std::string caption = "edit";
    store::pushUndoState(caption, 0, 0, 0, 44);
    // Read after the push, so the later comparison fails if a tool change moves the undo position.
    const int16_t undoSlot = store::undoSlot;
    for (int16_t picture = 50; picture <= 56; ++picture) {
        SCOPED_TRACE(picture);
        // The selection is built anew in each pass, because a drawing tool clicked in the pass
        // before has emptied it. The canvas is wiped too, so a frame found later was drawn in this
        // pass.
        edit::selektet = 1;
        edit::aantalfiguren = 2;
        edit::tekstgeselekteerd = 1;
        platform::tekening.clear();
        qmtest::placeSelectionFrame(100, 100, 200, 150);
        edit::drawSelectionFrame(0);
        Picture_Click(picture);
        // Pictures 50 to 56 map to edit modes 0 to 6, and the same number indexes toolPictures:
        // Picture 53 gives mode 3 and a border on entry 3.
        EXPECT_EQ(editMode, picture - 50);
        EXPECT_EQ(toolPictures[static_cast<size_t>(picture - 50)].borderStyle, 1);
        if (picture == 50) {
            EXPECT_EQ(edit::selektet, 1);
            EXPECT_EQ(edit::aantalfiguren, 2);
            EXPECT_EQ(qmtest::frameOnCanvas(0), qmtest::FrameOnCanvas::shown);
        } else {
            EXPECT_EQ(edit::selektet, 0);
            EXPECT_EQ(edit::aantalfiguren, 0);
            EXPECT_EQ(edit::tekstgeselekteerd, 0);
            EXPECT_EQ(qmtest::frameOnCanvas(), qmtest::FrameOnCanvas::absent);
        }
        EXPECT_EQ(store::drawingRows[20].x, -2);
        EXPECT_EQ(store::undoSlot, undoSlot);
    }
    EXPECT_TRUE(ran.empty());
}

} // namespace
