// The plot dialog's rules without a window: the refresh from the set-up, the output derivation,
// the set-up list, the boxes, switches, options, speed and pressure, and Plot and Cancel.
#include "plot/plotdialog.h"
#include "shared/plottervalues.h"
#include "commands/unitchange.h"

#include "commands/commandrunner.h"
#include "shared/messages.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "plot/plotjob.h"
#include "plot/plotoutput.h"
#include "plot/plottersetup.h"
#include "plot/testplot.h"
#include "shared/view.h"
#include "render/zoomfit.h"
#include "shared/languagetexts.h"
#include "shared/units.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"
#include "store/rowhelpers.h"
#include "store/workarea.h"
#include "support/canvaspixels.h"
#include "support/testenv.h"
#include "setupfiles.h"

#include <filesystem>
#include <string>

namespace {

namespace c = plot::plotcontrols;
using qmtest::copyPlotterFixture;

// Runs the plot dialog's handlers directly on its control records and checks both sides of each
// rule: the value kept in plot:: and what the controls then show. A test sets the shared plotter
// values, runs a handler or refreshPlotDialog, and reads captions, visible and enabled flags, and
// messages. Text entry goes through typeInto, and tests that need a plotter on disk first call
// listFixtureSetup, which writes the set-up files and builds the list from them. Values, controls
// and drawing are globals, so SetUp fixes the unit, plate and canvas before each test.
class PlotDialog : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        startup::setDisplayUnit("cm.");
        startup::yesCaption = "Yes";
        startup::noCaption = "No";
        // Each text used here becomes its own number in angle brackets, such as "<480>", so the
        // dialog has captions to show without a language file.
        for (int n : {480, 481, 801, 822, 832, 833})
            startup::languageTexts[static_cast<size_t>(n)] = "<" + std::to_string(n) + ">";
        // One drawing unit is 0.1 cm, so the plate of 200 by 150 units measures 20 by 15 cm.
        store::unitCm = 0.1f;
        store::workAreaLength = 200;
        store::workAreaWidth = 150;
        qmtest::layOutline(200, 150);
        store::recountUsedRows();
        platform::tekening.reset(800, 600);
        render::canvasWidth = 800;
        render::canvasHeight = 600;
        render::viewMode = 0;
        platform::shownMessages.clear(); // the unit's texts find no language file here
    }

    // The set-up of the fixture (plotter 1, COM2, size query, pressure and speed commands) as
    // the active one and as number 1, listed.
    static void listFixtureSetup(const qmtest::LineEdits& edits = {}) {
        copyPlotterFixture("setup-panelform.ini", "qlosetu1.ini", edits);
        copyPlotterFixture("setup-panelform.ini", "qlosetup.ini", edits);
        // The list is built from the files present at this moment, so both copies must be written
        // first. A test that adds a set-up file later has to call this again.
        plot::listPlotterSetups();
    }

    // Mimics a user typing and leaving the box: the validate handler takes its input from the
    // caption, so the text has to be in place before the call.
    static void typeInto(plot::ControlState& box, void (*validate)(), const std::string& text) {
        box.caption = text;
        validate();
    }
};

TEST_F(PlotDialog, RefreshShowsLengthsInTheDisplayUnit) {
    struct Case {
        const char* unit;
        const char* panel;
        const char* overlapBox;
        const char* overlapCaption;
        const char* knifeOffset;
    };
    // At 400 steps per cm, 40000 steps are 100 cm, 1000 mm or 39.37 inch. The overlap is kept in
    // mm, so 3 reads as 3 under both metric units and as .12 inch. The knife offset is kept in
    // steps: 20 / 400 = 0.05 cm, shown as .5 mm or 0.0197 inch.
    const Case cases[] = {{"cm.", " 100", " 3", "overlap mm.", " .5mm."},
                          {"mm.", " 1000", " 3", "overlap mm.", " .5mm."},
                          {"inch", " 39.37", " .12", "overlap inch", "0.0197 "}};
    plot::panelSizeX = plot::panelSizeY = 40000;
    plot::overlap = 3;
    plot::mescorr = 20;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.unit);
        startup::setDisplayUnit(k.unit);
        plot::refreshPlotDialog();
        plot::refreshPlotDialog(); // a second refresh changes nothing
        EXPECT_EQ(c::xpanelbox.caption, k.panel);
        EXPECT_EQ(c::ypanelbox.caption, k.panel);
        EXPECT_EQ(c::overlapbox.caption, k.overlapBox);
        EXPECT_EQ(c::overlaplabel.caption, k.overlapCaption);
        EXPECT_EQ(c::mescorbox.caption, k.knifeOffset);
    }
}

TEST_F(PlotDialog, OverlapControlsShowOnlyForAPlateWiderThanThePlotter) {
    store::workAreaWidth = 1200; // 120 cm
    // The 120 cm plate needs 120 x 400 = 48000 steps. A panel of exactly that size still takes it
    // in one strip, so the controls stay hidden; one step less and they appear.
    for (auto [steps, shown] : {std::pair{48000.0f, false}, {47999.0f, true}}) {
        plot::panelSizeY = steps;
        plot::refreshPlotDialog();
        EXPECT_EQ(c::overlapbox.visible, shown) << steps;
        EXPECT_EQ(c::overlaplabel.visible, shown);
        EXPECT_EQ(c::overlapLines.visible, shown);
    }
}

TEST_F(PlotDialog, EndPageForcesOneCopyAndNoCutOff) {
    plot::endCutOffCommand = "CO;";
    plot::plotCopies = 7;
    plot::endcutoff = 1;
    plot::refreshPlotDialog();
    EXPECT_EQ(c::keerplotbox.caption, " 7 x");
    EXPECT_EQ(c::endcutofbox.caption, "Yes");
    EXPECT_TRUE(c::endcutofbox.enabled);

    // Switching the end page sets back values already chosen: the 7 copies become 1, the cut-off
    // goes to 0, and both boxes are locked. The box's caption runs opposite to the flag, reading
    // "No" while endpageuit is 1.
    plot::endpagebox_Click();
    EXPECT_EQ(plot::endpageuit, 1);
    EXPECT_EQ(plot::plotCopies, 1);
    EXPECT_EQ(plot::endcutoff, 0);
    EXPECT_FALSE(c::keerplotbox.enabled);
    EXPECT_FALSE(c::endcutofbox.enabled);
    EXPECT_EQ(c::endpagebox.caption, "No");

    // With the end page setting back at 0, an empty cut-off command is enough by itself to clear
    // endcutoff and show " -- ", so the refresh changes the value as well as the caption.
    plot::endpageuit = 0;
    plot::endcutoff = 1;
    plot::endCutOffCommand.clear();
    plot::refreshPlotDialog();
    EXPECT_EQ(c::endcutofbox.caption, " -- ");
    EXPECT_EQ(plot::endcutoff, 0);
    EXPECT_FALSE(c::Label16.enabled);
}

TEST_F(PlotDialog, ValuesBeyondTheControlsNeverFailTheRefresh) {
    // A pressure of 5 is too low for the bar, so the bar gives way to the label and "  --" is
    // shown. The value itself stays 5: a refresh must not alter a low pressure the user did not
    // touch.
    plot::knifepres = 5;
    plot::refreshPlotDialog();
    EXPECT_EQ(plot::plotformPressure.Label25.caption, "  --");
    EXPECT_FALSE(plot::plotformPressure.mesdrukbar.visible);
    EXPECT_TRUE(plot::plotformPressure.mesdruklabel.visible);
    EXPECT_EQ(plot::knifepres, 5);

    // Pressure and speed above their top are cut back to 200 and 100 by the refresh. The overlap
    // is shown as it stands, even at 400; its limit of 100 is applied when the box is validated.
    plot::knifepres = 250;
    plot::velo = 180;
    plot::overlap = 400;
    plot::refreshPlotDialog();
    EXPECT_EQ(plot::knifepres, 200);
    EXPECT_EQ(plot::plotformPressure.Label25.caption, "200gr.");
    EXPECT_EQ(plot::velo, 100);
    EXPECT_EQ(c::Label26.caption, "100cm./s.");
    EXPECT_EQ(c::overlapbox.caption, " 400");
}

TEST_F(PlotDialog, TheChosenOutputGivesTheDeviceAndTheMode) {
    struct Case {
        const char* entry;
        int16_t index;
        const char* device;
        int16_t mode;
    };
    // The device is the entry without its leading "spooler" or "direct". The mode depends on the
    // entry's index and, for a direct entry, on the port: 26 for COM2: but 25 for LPT1:. The
    // spooler gives 0 and the file 1.
    const Case cases[] = {{"spooler LPT1:", 0, "LPT1:", 0},
                          {"direct COM2:9600,N,8,1,XonXoff", 1, "COM2:9600,N,8,1,XonXoff", 26},
                          {"direct LPT1:", 1, "LPT1:", 25},
                          {"file", 2, "file", 1}};
    plot::sizeQueryCommand = "OH;";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.entry);
        plot::outport = plot::ChoiceList();
        plot::setListEntry(plot::outport, k.index, k.entry);
        // Setting listIndex by hand runs no choice handler, so the device and mode checked below
        // come from the refresh alone.
        plot::outport.listIndex = k.index;
        plot::refreshPlotDialog();
        EXPECT_EQ(plot::THISPLOTDEVICE, k.device);
        EXPECT_EQ(plot::DISKPLOT, k.mode);
        // Reading the panel size needs an answer from the plotter, so the button is enabled for a
        // COM port with a size query set, and disabled for LPT1: and the file.
        EXPECT_EQ(c::leespanelmaten.enabled, std::string(k.device).find("COM") == 0);
        EXPECT_EQ(c::plottestbutton.enabled, k.index != 2);
    }
    plot::sizeQueryCommand.clear();
    plot::refreshPlotDialog();
    EXPECT_FALSE(c::leespanelmaten.enabled);
}

TEST_F(PlotDialog, WithoutAnActiveSetupTheDialogSaysSo) {
    // No set-up file has been written in this test, so the dialog falls back to 400 steps per cm
    // and a stock list of three outputs, with LPT1: as the direct port.
    plot::listPlotterSetups();
    EXPECT_EQ(c::Label5.caption, " NO PLOTTER selected!!");
    EXPECT_EQ(plot::plotterResolution, 400);
    EXPECT_TRUE(plot::plotnum.entries.empty());
    EXPECT_EQ(plot::outport.entries, (std::vector<std::string>{"spooler LPT1:", "direct LPT1:", "File"}));
    // Unlike writing listIndex, selectListEntry carries the choice through: device and mode are
    // already updated without a separate refresh.
    plot::selectListEntry(plot::outport, 1);
    EXPECT_EQ(plot::THISPLOTDEVICE, "LPT1:");
    EXPECT_EQ(plot::DISKPLOT, 25);
}

TEST_F(PlotDialog, TheListShowsTheNumberedSetupsAndReadsTheActiveOne) {
    copyPlotterFixture("setup-panelform.ini", "qlosetu3.ini");
    listFixtureSetup({{30, {" 1 ' diskplot  ="}}});
    // Number 2 has no file but keeps an empty entry, so that entry n - 1 stays plotter n. Dropping
    // the gap would make the choice of "3" open the wrong set-up.
    EXPECT_EQ(plot::plotnum.entries, (std::vector<std::string>{"1", "", "3"}));
    EXPECT_EQ(plot::plotnum.listIndex, 0);
    EXPECT_EQ(c::Label5.caption, "Plotter A");
    // The edited set-up stores 1 for diskplot, which is the index in the output list and not the
    // mode. Entry 1 is the direct port, and with COM2: as the port that becomes mode 26.
    EXPECT_EQ(plot::outport.listIndex, 1);
    EXPECT_EQ(plot::DISKPLOT, 26);
    EXPECT_TRUE(c::leespanelmaten.enabled);
}

TEST_F(PlotDialog, ADamagedActiveSetupIsToldOnceAndTakenAsMissing) {
    copyPlotterFixture("setup-panelform.ini", "qlosetup.ini", {{20, {}}, {21, {}}, {22, {}}, {23, {}}, {24, {}},
                                                               {25, {}}, {26, {}}, {27, {}}, {28, {}}, {29, {}},
                                                               {30, {}}, {31, {}}, {32, {}}, {33, {}}, {34, {}}});
    // The read error has to end inside listPlotterSetups: one message naming the file, then the
    // same defaults as when no active set-up exists.
    EXPECT_NO_THROW(plot::listPlotterSetups());
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_NE(platform::shownMessages[0].text.find("qlosetup.ini"), std::string::npos);
    EXPECT_EQ(c::Label5.caption, " NO PLOTTER selected!!");
    EXPECT_EQ(plot::plotterResolution, 400);
    EXPECT_EQ(plot::outport.entries[1], "direct LPT1:");
}

TEST_F(PlotDialog, ChoosingAPlotterNumberCopiesItsSetupOverTheActiveOne) {
    listFixtureSetup();
    copyPlotterFixture("setup-savedform.ini", "qlosetu2.ini");
    plot::listPlotterSetups();
    // The bytes are kept to show that choosing the plotter already in use leaves the active file
    // unchanged.
    const std::string active = qmtest::fileBytes("qlosetup.ini");

    plot::selectListEntry(plot::plotnum, 0); // the active one: nothing is copied
    EXPECT_EQ(qmtest::fileBytes("qlosetup.ini"), active);

    plot::selectListEntry(plot::plotnum, 1);
    // The choice works through the files: the numbered set-up is copied over qlosetup.ini, and
    // number, name and list position then follow from it.
    EXPECT_EQ(qmtest::fileBytes("qlosetup.ini"), qmtest::fileBytes("qlosetu2.ini"));
    EXPECT_EQ(plot::plotterNumber, 2);
    EXPECT_EQ(c::Label5.caption, "Plotter B");
    EXPECT_EQ(plot::plotnum.listIndex, 1);

    // A set-up removed after the list was built: told, and the one in use stays.
    std::filesystem::remove("qlosetu1.ini");
    plot::selectListEntry(plot::plotnum, 0);
    // The count covers the whole test, so it also shows that the two earlier choices gave no
    // message. After the failed copy the selection goes back to plotter 2.
    EXPECT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(plot::plotterNumber, 2);
    EXPECT_EQ(plot::plotnum.listIndex, 1);
    EXPECT_EQ(c::Label5.caption, "Plotter B");
}

TEST_F(PlotDialog, TheSpoolerWithoutAUsableQueueFallsBackToTheDirectPort) {
    listFixtureSetup();
    plot::selectListEntry(plot::outport, 0);
    // The choice of entry 0 does not hold without a queue: it moves to entry 1, and the fixture's
    // COM2: makes the mode 26.
    EXPECT_EQ(plot::outport.listIndex, 1);
    EXPECT_EQ(plot::DISKPLOT, 26);
}

TEST_F(PlotDialog, BoxesTakeTheirEntriesWithinTheirLimits) {
    struct Case {
        plot::ControlState* box;
        void (*validate)();
        const char* unit;
        const char* text;
        int expected;
    };
    int16_t* copies = &plot::plotCopies;
    // Bad entries are treated in two ways. Copies outside 1 to 200 and multiplot above 10 go back
    // to 1, while overlap and knife offset are held at their top, 100 mm and 40 steps. An overlap
    // of 0 is kept, but 0.4 is raised to 1. With 40 steps per mm, 0.25 mm gives 10 steps, 2 mm
    // would give 80 and is held at 40, and 0.01 inch, 0.254 mm, also gives 10.
    const std::pair<Case, int16_t*> cases[] = {
        {{&c::keerplotbox, plot::keerplotbox_Validate, "cm.", " 12 x", 12}, copies},
        {{&c::keerplotbox, plot::keerplotbox_Validate, "cm.", "200", 200}, copies},
        {{&c::keerplotbox, plot::keerplotbox_Validate, "cm.", "201", 1}, copies},
        {{&c::keerplotbox, plot::keerplotbox_Validate, "cm.", "0", 1}, copies},
        {{&c::keerplotbox, plot::keerplotbox_Validate, "cm.", "abc", 1}, copies},
        {{&c::keerplotbox, plot::keerplotbox_Validate, "cm.", "", 1}, copies},
        {{&c::keerplotbox, plot::keerplotbox_Validate, "cm.", "12345", 1}, copies},
        {{&c::overlapbox, plot::overlapbox_Validate, "cm.", "0.4", 1}, &plot::overlap},
        {{&c::overlapbox, plot::overlapbox_Validate, "cm.", "150", 100}, &plot::overlap},
        {{&c::overlapbox, plot::overlapbox_Validate, "cm.", "0", 0}, &plot::overlap},
        {{&c::overlapbox, plot::overlapbox_Validate, "cm.", "99999999", 100}, &plot::overlap},
        {{&c::overlapbox, plot::overlapbox_Validate, "inch", "1", 25}, &plot::overlap},
        {{&c::multiplotbox, plot::multiplotbox_Validate, "cm.", "11", 1}, &plot::multiplot},
        {{&c::multiplotbox, plot::multiplotbox_Validate, "cm.", "10", 10}, &plot::multiplot},
        {{&c::mescorbox, plot::mescorbox_Validate, "cm.", "0.25", 10}, &plot::mescorr},
        {{&c::mescorbox, plot::mescorbox_Validate, "cm.", "2", 40}, &plot::mescorr},
        {{&c::mescorbox, plot::mescorbox_Validate, "inch", "0.01", 10}, &plot::mescorr},
    };
    for (const auto& [k, value] : cases) {
        SCOPED_TRACE(std::string(k.unit) + " '" + k.text + "'");
        // The unit must be set before validating, because the same text means different lengths:
        // an overlap of "1" under inch is 25.4 mm, stored as 25.
        startup::setDisplayUnit(k.unit);
        typeInto(*k.box, k.validate, k.text);
        EXPECT_EQ(*value, k.expected);
    }
    // The copies box shows the count back so that it reads as the same count.
    EXPECT_EQ(c::keerplotbox.caption, " 1 x");

    // The last case left the unit at inch. In cm, 120 x 400 gives 48000 steps, while 3000 is held
    // at 2500 cm, or 1000000 steps, and the box is rewritten to show that limit.
    startup::setDisplayUnit("cm.");
    typeInto(c::xpanelbox, plot::xpanelbox_Validate, "120");
    EXPECT_EQ(plot::panelSizeX, 48000.0f);
    typeInto(c::ypanelbox, plot::ypanelbox_Validate, "3000");
    EXPECT_EQ(plot::panelSizeY, 1000000.0f);
    EXPECT_EQ(c::ypanelbox.caption, " 2500");
}

TEST_F(PlotDialog, SwitchesTurnOverAndBack) {
    // Without a cut-off command a refresh forces endcutoff to 0, and its switch could not be seen
    // to turn over.
    plot::endCutOffCommand = "CO;";
    for (auto [click, value] : {std::pair<void (*)(), int16_t*>{plot::plotkaderbox_Click, &plot::plotkaderuit},
                                {plot::endpagebox_Click, &plot::endpageuit},
                                {plot::endcutofbox_Click, &plot::endcutoff},
                                {plot::penupbox_Click, &plot::penlift}}) {
        const int16_t before = *value;
        click();
        EXPECT_NE(*value, before);
        click();
        EXPECT_EQ(*value, before);
    }
}

TEST_F(PlotDialog, OptionsSetTheirValuesAndTheCheck) {
    // The slider runs against the value, skipplot being 10 minus its position: 9 gives 1 and 1
    // gives 9.
    c::skipplotbox.value = 9;
    plot::skipplotbox_LostFocus();
    EXPECT_EQ(plot::skipplot, 1);
    c::skipplotbox.value = 1;
    plot::skipplotbox_LostFocus();
    EXPECT_EQ(plot::skipplot, 9);

    // Turning pen lift on replaces the knife offset with 10 steps, and turning it off sets 0. The
    // earlier 25 does not come back.
    plot::mescorr = 25;
    plot::penupbox_Click();
    EXPECT_EQ(plot::penlift, 1);
    EXPECT_EQ(plot::mescorr, 10);
    plot::penupbox_Click();
    EXPECT_EQ(plot::mescorr, 0);

    // Together with the pen lift and knife offset left at 0 above, these are the default options,
    // so closing the frame leaves the check off. The loop then changes one option at a time and
    // restores it, showing that each one sets the check by itself.
    plot::skipplot = 5;
    plot::multiplot = 1;
    plot::advanced_Click();
    EXPECT_TRUE(c::Detailsframe.visible);
    plot::stopadvanced_Click();
    EXPECT_FALSE(c::optionsChecked);
    for (auto [option, changed] : {std::pair<int16_t*, int16_t>{&plot::skipplot, 3},
                                   {&plot::penlift, 1},
                                   {&plot::mescorr, 3},
                                   {&plot::multiplot, 3}}) {
        const int16_t before = *option;
        *option = changed;
        plot::stopadvanced_Click();
        EXPECT_TRUE(c::optionsChecked);
        *option = before;
    }

    plot::overlap = 7;
    plot::velo = 30;
    plot::knifepres = 90;
    plot::plotCopies = 4;
    plot::skipplot = 2;
    plot::penlift = 1;
    plot::mescorr = 20;
    plot::multiplot = 3;
    // The defaults button resets the four options of the details frame. Overlap, speed, pressure
    // and copies keep the user's values.
    plot::defaultsbutton_Click();
    EXPECT_EQ(std::vector<int>({plot::skipplot, plot::penlift, plot::mescorr, plot::multiplot}),
              std::vector<int>({5, 0, 0, 1}));
    EXPECT_EQ(std::vector<int>({plot::overlap, plot::velo, plot::knifepres, plot::plotCopies}),
              std::vector<int>({7, 30, 90, 4}));
}

TEST_F(PlotDialog, PressureMovesInStepsOfTenGrams) {
    plot::PressureRow& row = plot::plotformPressure;
    // The refresh after setting the pressure brings the bar into line with it, so the key or bar
    // move that follows starts from the given grams.
    auto start = [&](int16_t grams) {
        plot::knifepres = grams;
        plot::refreshPlotDialog();
    };
    start(100);
    plot::barKeyPress(row.mesdrukbar, 43);
    EXPECT_EQ(plot::knifepres, 110);
    EXPECT_EQ(row.Label25.caption, "110gr.");
    start(10);
    plot::barKeyPress(row.mesdrukbar, 45);
    EXPECT_EQ(plot::knifepres, 0);
    EXPECT_EQ(row.Label25.caption, "  --");
    EXPECT_FALSE(row.mesdrukbar.visible);

    // The bar's position is not taken as it is. From 100, a move to 103 gives 110 and a move to
    // 110 gives 120, while 120 stays; the bar is then set to the resulting pressure.
    for (auto [to, expected] : {std::pair{110, 120}, {120, 120}, {103, 110}}) {
        start(100);
        row.mesdrukbar.value = static_cast<int16_t>(to);
        plot::mesdrukbar_Change(row);
        EXPECT_EQ(plot::knifepres, expected) << to;
        EXPECT_EQ(row.mesdrukbar.value, expected);
    }

    start(0);
    // With no earlier pressure saved there is nothing to return to, so the label click starts at
    // 20 grams.
    plot::savedKnifepres = 0;
    plot::mesdruklabel_Click(row);
    EXPECT_EQ(plot::knifepres, 20);
    EXPECT_EQ(row.Label25.caption, "20gr.");
    EXPECT_TRUE(row.mesdrukbar.visible);

    // The value click goes to the plotter's own value and back to the pressure the user had.
    start(80);
    plot::Label25_Click(row);
    EXPECT_EQ(plot::knifepres, 0);
    EXPECT_FALSE(row.mesdrukbar.visible);
    plot::Label25_Click(row);
    EXPECT_EQ(plot::knifepres, 80);
    EXPECT_TRUE(row.mesdrukbar.visible);
}

TEST_F(PlotDialog, SpeedShowsInTheDisplayUnitOrAsThePlottersOwn) {
    plot::velo = 20;
    // The speed is kept in cm per second and rounded for display: 20 / 2.54 = 7.87 is shown as 8
    // inches.
    for (auto [unit, shown] : {std::pair{"cm.", "20cm./s."}, {"inch", "8in./s."}, {"mm.", "200mm./s."}}) {
        startup::setDisplayUnit(unit);
        plot::refreshPlotDialog();
        EXPECT_EQ(c::Label26.caption, shown);
    }
    startup::setDisplayUnit("cm.");
    // Stepping down from 1 reaches 0, where the plotter's own speed applies and the bar gives way
    // to the label. The click then restores the saved 35 and not the 1 that was just left.
    plot::velo = 1;
    plot::savedVelo = 35;
    plot::refreshPlotDialog();
    plot::barKeyPress(c::velobar, 45);
    EXPECT_EQ(plot::velo, 0);
    EXPECT_EQ(c::Label26.caption, "  --");
    EXPECT_FALSE(c::velobar.visible);
    EXPECT_TRUE(c::velolabel.visible);
    plot::Label26_Click();
    EXPECT_EQ(plot::velo, 35);
    EXPECT_EQ(c::Label26.caption, "35cm./s.");
    EXPECT_TRUE(c::velobar.visible);
    EXPECT_FALSE(c::velolabel.visible);
}

TEST_F(PlotDialog, EscClosesTheOptionsFirstAndThenCancels) {
    listFixtureSetup();
    // A locked menu and view mode 0 are set so that the end of the test can show cancelling
    // changes both, to 0 and 10.
    commands::menusLocked = 1;
    render::viewMode = 0;
    plot::plotCopies = 5;
    plot::showPlotform();
    EXPECT_FALSE(commands::mainWindowEnabled);
    EXPECT_EQ(commands::activeFormId, plot::plotformId);
    plot::advanced_Click();
    // While the options frame is open, Esc is spent on closing it and the dialog stays. The second
    // Esc cancels, which also clears the output mode and sets the 5 copies back to 1.
    plot::Form_KeyPress(27);
    EXPECT_TRUE(plot::plotform.visible);
    EXPECT_FALSE(c::Detailsframe.visible);
    plot::Form_KeyPress(27);
    EXPECT_FALSE(plot::plotform.visible);
    EXPECT_TRUE(commands::mainWindowEnabled);
    EXPECT_EQ(plot::DISKPLOT, 0);
    EXPECT_EQ(plot::plotCopies, 1);
    EXPECT_EQ(render::viewMode, 10);
    EXPECT_EQ(commands::menusLocked, 0);
}

TEST_F(PlotDialog, F1PlotsWithTheDialogsSettings) {
    listFixtureSetup();
    // Entry 2 is the file, which gives the mode 1 expected in the prepared plot.
    plot::selectListEntry(plot::outport, 2);
    plot::showPlotform();
    c::keerplotbox.caption = "3";
    plot::keerplotbox_Validate();
    plot::Form_KeyDown(plot::keyF1);
    EXPECT_FALSE(plot::plotform.visible);
    // The plot is judged by the settings recorded for it. The size is asserted first because the
    // next lines index the entry.
    ASSERT_EQ(plot::preparedPlots.size(), 1u);
    EXPECT_EQ(plot::preparedPlots[0].copies, 3);
    EXPECT_EQ(plot::preparedPlots[0].diskPlot, 1);
}

TEST_F(PlotDialog, TestHandsTheWindowToThePlacingOfTheTestFigure) {
    listFixtureSetup();
    plot::showPlotform();
    plot::plottestbutton_Click();
    EXPECT_FALSE(plot::plotform.visible);
    EXPECT_TRUE(plot::testplotform.visible);
    // The main window was disabled while the dialog was up and has to be usable again, since the
    // test figure is placed there.
    EXPECT_TRUE(commands::mainWindowEnabled);
    EXPECT_EQ(plot::testPlotPlacing, 1);
}

TEST_F(PlotDialog, SaveWritesTheEditedSetupThatReadsBack) {
    listFixtureSetup();
    typeInto(c::xpanelbox, plot::xpanelbox_Validate, "80");
    typeInto(c::overlapbox, plot::overlapbox_Validate, "12");
    typeInto(c::multiplotbox, plot::multiplotbox_Validate, "2");
    // This click also sets the knife offset to 10 steps, which is why mescorr is expected as 10
    // after reading back.
    plot::penupbox_Click();
    plot::plotkaderbox_Click();
    plot::knifepres = 120;
    plot::bewaarbutton_Clicked();
    // Saving has to write both the active file and the plotter's numbered one. Otherwise choosing
    // the same plotter again later would copy the old settings back.
    EXPECT_EQ(qmtest::fileBytes("qlosetup.ini"), qmtest::fileBytes("qlosetu1.ini"));

    // Clearing the values in memory makes the checks below depend on what was written to disk: the
    // 80 cm panel, for one, must come back as 80 x 400 = 32000 steps.
    plot::resetPlotterSetup();
    plot::listPlotterSetups();
    EXPECT_EQ(plot::panelSizeX, 32000.0f);
    EXPECT_EQ(plot::overlap, 12);
    EXPECT_EQ(plot::multiplot, 2);
    EXPECT_EQ(plot::penlift, 1);
    EXPECT_EQ(plot::mescorr, 10);
    EXPECT_EQ(plot::plotkaderuit, 1);
    EXPECT_EQ(plot::knifepres, 120);
}

TEST_F(PlotDialog, TheWeedFrameIsHighlightedWhileItWillBeCut) {
    render::viewMode = 10;
    render::zoomToFit();
    // A fresh canvas drops what zoomToFit painted, so the pixels counted next come from the
    // dialog's refresh.
    platform::tekening.reset(800, 600);
    plot::refreshPlotDialog();
    const auto highlighted = qmtest::paintedPixels();
    EXPECT_GT(highlighted.size(), 500u);
    // Turning the switch over must take the highlight away completely, with no painted pixel left,
    // and the current row must still be 1 afterwards.
    plot::plotkaderbox_Click();
    EXPECT_TRUE(qmtest::paintedPixels().empty());
    EXPECT_EQ(store::curRow, 1);
}

TEST_F(PlotDialog, AFailingHandlerIsToldAndLeavesTheDialogRefreshed) {
    // The counter starts at 0 so that the one refresh seen below belongs to the failing handler.
    // The error stops in runPlotformHandler, which shows one message and still refreshes the
    // dialog.
    plot::refreshPlotDialogCalls = 0;
    plot::runPlotformHandler([] { platform::raiseError(platform::errInvalidPropertyValue); });
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(plot::refreshPlotDialogCalls, 1);
}

} // namespace
