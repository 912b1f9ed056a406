// The start dialog's plotter panel: listing the plotter database, choosing a plotter, sizes and
// ports, and the numbered set-ups its OK writes; through its widget offscreen and through its
// handlers. The fixture database twoplotters.ini holds "001 Plotter One, parallel" (LPT1:) and
// "002 Plotter Two, serial" ('COM2:4800,E,8,1,XonXoff'); its line 39 is the second record's port
// template line.
#include "startup/plotterpanel.h"
#include "shared/plottervalues.h"

#include "platform/dialogs.h"
#include "platform/files.h"
#include "plot/plotoutput.h"
#include "startup/plotterframeform.h"
#include "plot/plottersetup.h"
#include "shared/infowindow.h"
#include "shared/languagetexts.h"
#include "startup/menustart.h"
#include "support/testenv.h"
#include "plot/setupfiles.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using qmtest::copyPlotterFixture;
using qmtest::fileBytes;

// The panel keeps its state in globals of plot and startup and in files of the current folder, so
// the widget tests and the handler tests look at the same values. A test that goes through several
// cases must reset the modules itself between them.
class PlotterPanel : public qmtest::QmTest {
  protected:
    // The start dialog shown, its lists filled, the database given, the panel opened.
    void openPanel(const std::string& database = "twoplotters.ini", const qmtest::LineEdits& edits = {}) {
        // The database has to be in place before plotterbutton_Click, which lists it. The edits
        // replace lines of the copy, counted from one; the fixture itself stays as it is.
        copyPlotterFixture(database, plot::plotterDatabaseFile, edits);
        startup::menustartVisible = true;
        plot::fillPlotterPanelLists();
        plot::plotterbutton_Click();
    }
    // Entries count from zero, so choose(1) takes Plotter Two.
    void choose(int16_t entry) { plot::selectListEntry(plot::plotlist, entry); }
    // The files of the test's folder that match the pattern.
    std::vector<std::string> files(const std::string& pattern) { return platform::listFolder(".", pattern); }
};

// Gives an empty text when nothing is chosen, which is why the cases below write "" for a list
// that must stand at -1.
std::string chosen(const plot::ChoiceList& list) { return plot::selectedEntry(list); }

// A port text and the entries of the port, baud, parity and handshake lists it leads to.
struct PortChoice {
    // An apostrophe ends the settings; what follows it is a remark.
    const char* port;
    // The port list's entry with its colon, such as "COM2:".
    const char* entry;
    // Empty for a parallel port, and also for a serial speed that the list does not offer, such as
    // 38400.
    const char* baud;
    const char* parity;
    const char* handshake;
};

// Compares the chosen texts only. Whether the serial boxes are enabled is left to the calling
// test.
void expectPortLists(const PortChoice& c) {
    EXPECT_EQ(chosen(plot::plotpoortbox), c.entry);
    EXPECT_EQ(chosen(plot::baudbox), c.baud);
    EXPECT_EQ(chosen(plot::paritybox), c.parity);
    EXPECT_EQ(chosen(plot::handshakebox), c.handshake);
}

// Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the signal is
// sent by hand. The index is set first so that a slot reading the box finds the new choice.
void chooseAsUser(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// ---- The widget, offscreen

TEST_F(PlotterPanel, WidgetListsChoosesAndWritesTheNumberedSetups) {
    openPanel();
    plot::PlotterframeForm form;
    form.show();
    form.showState();

    ASSERT_EQ(form.plotlist->count(), 2);
    // The entry is the record's header without its three digits: "001 Plotter One, parallel"
    // leaves the text with its leading blank.
    EXPECT_EQ(form.plotlist->itemText(0), " Plotter One, parallel");
    EXPECT_EQ(form.plotlist->itemText(1), " Plotter Two, serial");
    // The number of the set-up that the next OK writes; numbers are shown with a leading blank.
    EXPECT_EQ(form.plotnumbox->text(), " 1");
    EXPECT_FALSE(form.plotterdetailsbutton->isEnabled());

    chooseAsUser(form.plotlist, 1);
    // Plotter Two has 40000 by 24000 steps at 400 steps per cm: 40000 / 400 = 100 and 24000 / 400
    // = 60.
    EXPECT_EQ(form.panelxbox->text(), " 100");
    EXPECT_EQ(form.panelybox->text(), " 60");
    EXPECT_EQ(form.plotpoortbox->currentText(), "COM2:");
    EXPECT_EQ(form.baudbox->currentText(), "4800");
    EXPECT_EQ(form.paritybox->currentText(), "E,8,1");
    EXPECT_EQ(form.handshakebox->currentText(), "XonXoff");
    EXPECT_TRUE(form.baudbox->isEnabled());
    EXPECT_TRUE(form.plotterdetailsbutton->isEnabled());
    // The expected text is the name, the start commands and a separator, then the rest of the
    // record as it stands in the database, each line ended by CR LF.
    std::string info = " Plotter Two, serial\r\nIN;VS20;\r\n+++++\r\n";
    const std::vector<std::string> database = platform::readTextLines(plot::plotterDatabaseFile);
    for (size_t line = 28; line < 46; ++line) info += database[line] + "\r\n";
    EXPECT_EQ(startup::infoText, info);
    EXPECT_EQ(plot::plotterInitBlock, "IN;VS20;");

    form.plotOKbutton->click();
    // The numbered set-up and the active one must both match the fixture byte for byte.
    const std::string golden = fileBytes(qmtest::plotterFixture("panel-ok-plotter-two.ini"));
    EXPECT_EQ(fileBytes("qlosetu1.ini"), golden);
    EXPECT_EQ(fileBytes("qlosetup.ini"), golden);
    EXPECT_EQ(form.plotnumbox->text(), " 2");
    // OK drops the choice, so each further set-up needs a plotter chosen anew.
    EXPECT_EQ(form.plotlist->currentIndex(), -1);
    EXPECT_FALSE(startup::infobox.visible);
    EXPECT_NE(startup::infobox.caption.find("constructing qlosetu1.ini"), std::string::npos);

    chooseAsUser(form.plotlist, 0);
    // A parallel port has no serial settings: the boxes left filled by Plotter Two must be emptied
    // as well as disabled.
    EXPECT_FALSE(form.baudbox->isEnabled());
    EXPECT_EQ(form.baudbox->currentIndex(), -1);
    EXPECT_EQ(form.paritybox->currentIndex(), -1);
    form.plotOKbutton->click();
    const std::vector<std::string> second = platform::readTextLines("qlosetu2.ini");
    ASSERT_GE(second.size(), 17u);
    EXPECT_EQ(second[0], " 2");
    // The set-up keeps the whole header with its digits, unlike the list entry.
    EXPECT_EQ(second[3], "001 Plotter One, parallel");
    EXPECT_EQ(second[16], "LPT1:'output port");
    // The active set-up is a copy of the one written last, while the first numbered one stays
    // untouched.
    EXPECT_EQ(fileBytes("qlosetup.ini"), fileBytes("qlosetu2.ini"));
    EXPECT_EQ(fileBytes("qlosetu1.ini"), golden);
    EXPECT_EQ(form.plotnumbox->text(), " 3");
    EXPECT_TRUE(platform::shownMessages.empty());
}

TEST_F(PlotterPanel, WidgetTakesTypedSizesInTheChosenUnit) {
    openPanel();
    plot::PlotterframeForm form;
    form.show();
    chooseAsUser(form.plotlist, 1);
    chooseAsUser(form.cmlistbox, 1);
    // The stored size stays in steps and only its display changes: 40000 / 400 = 100 cm, and 100 /
    // 2.54 = 39.37 inch.
    EXPECT_EQ(form.panelxbox->text(), " 39.37");
    form.panelybox->setText("50");
    // Setting the text from code does not emit editingFinished, so the test sends it. 50 inch are
    // 50 * 2.54 * 400 = 50800 steps.
    emit form.panelybox->editingFinished();
    EXPECT_EQ(plot::panelSizeY, 50800.0f);
    EXPECT_EQ(form.panelybox->text(), " 50");
}

TEST_F(PlotterPanel, NinthOkClosesThePanelThroughTheStartDialogsReset) {
    openPanel();
    plot::PlotterframeForm form;
    form.show();
    for (int n = 1; n <= 9; ++n) {
        // The remainder alternates between the two plotters, so each pass chooses another one than
        // the pass before; the ninth takes entry 1, Plotter Two.
        chooseAsUser(form.plotlist, n % 2);
        form.plotOKbutton->click();
        EXPECT_EQ(form.isVisible(), n < 9) << n;
    }
    // Ten and not nine, because the question mark also matches the p of qlosetup.ini.
    EXPECT_EQ(files("qlosetu?.ini").size(), 10u);
    EXPECT_EQ(fileBytes("qlosetup.ini"), fileBytes("qlosetu9.ini"));
    // The reset preselected the plotter of the active set-up, the ninth.
    EXPECT_EQ(chosen(plot::plotlist), " Plotter Two, serial");
    // The reset also starts the numbering again at 1.
    EXPECT_EQ(plot::plotternr, 1);
    EXPECT_TRUE(startup::startbutton.enabled);
    EXPECT_FALSE(plot::Plotterframe.visible);
}

// Opened by the start for want of any set-up, the panel closes once the one plotter is saved:
// the start can go on. Opened by the Plotters button, it goes on to the next set-up.
TEST_F(PlotterPanel, AtTheFirstStartTheSavedPlotterClosesThePanel) {
    copyPlotterFixture("twoplotters.ini", plot::plotterDatabaseFile, {});
    startup::menustartVisible = true;
    plot::fillPlotterPanelLists();
    plot::openPanelForFirstPlotter();
    EXPECT_TRUE(plot::Plotterframe.visible);
    choose(1);
    plot::plotOKbutton_Click();
    EXPECT_TRUE(fs::exists("qlosetup.ini"));
    EXPECT_FALSE(plot::Plotterframe.visible);
    EXPECT_TRUE(startup::startbutton.enabled);
    // The flag must be cleared here, or the panel opened by the button below would close after its
    // first OK too.
    EXPECT_FALSE(plot::choosingFirstPlotter);

    plot::plotterbutton_Click();
    choose(0);
    plot::plotOKbutton_Click();
    EXPECT_TRUE(plot::Plotterframe.visible);
    EXPECT_EQ(plot::plotternr, 2);
}

// ---- The handlers

TEST_F(PlotterPanel, ChoosingTheSamePlotterAgainReadsNoDatabase) {
    openPanel();
    choose(1);
    // A marker value: reading the record again would put 40000 back. With the database removed as
    // well, a second read would also show a message.
    plot::panelSizeX = 1234.0f;
    fs::remove(plot::plotterDatabaseFile);
    choose(1);
    EXPECT_TRUE(platform::shownMessages.empty());
    EXPECT_EQ(plot::panelSizeX, 1234.0f);
    choose(0); // another plotter must read it
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_NE(platform::shownMessages[0].text.find("QLOPLOTR.ini"), std::string::npos);
}

TEST_F(PlotterPanel, DatabasePortsPresetThePortLists) {
    // Only the first case names its type; the list takes it from there, and the braced cases after
    // it are converted.
    for (const PortChoice& c : {PortChoice{"COM2:9600,N,8,1'port", "COM2:", "9600", "N,8,1", "Hardware"},
                                {"COM2:4800,E,8,1,XonXoff'port", "COM2:", "4800", "E,8,1", "XonXoff"},
                                {"com1:19200,n,7,2,hardw+xon", "COM1:", "19200", "N,7,2", "Hardw+Xon"},
                                {"COM3:38400,N,8,1,Hardware", "COM3:", "", "N,8,1", "Hardware"},
                                {"LPT1:'port", "LPT1:", "", "", "Hardware"}}) {
        SCOPED_TRACE(c.port);
        qmtest::resetAllModules();
        openPanel("twoplotters.ini", {{39, {c.port}}});
        // A plotter chosen before leaves its handshake choice for a port that names none.
        plot::selectListEntry(plot::handshakebox, 2);
        choose(1);
        expectPortLists(c);
        // A find from the end limited to position 0 is a test for the beginning of the text.
        const bool serial = std::string(c.entry).rfind("COM", 0) == 0;
        EXPECT_EQ(plot::baudbox.enabled, serial);
        EXPECT_EQ(plot::Label9.enabled, serial);
        // The device name goes without the colon: "COM2:" gives "COM2".
        EXPECT_EQ(plot::outputDeviceName, std::string(c.entry).substr(0, 4));
    }
}

TEST_F(PlotterPanel, PortLineOfTheSetupFollowsTheChosenPort) {
    openPanel();
    choose(1);
    plot::selectListEntry(plot::plotpoortbox, 0); // LPT1:
    EXPECT_FALSE(plot::baudbox.enabled);
    EXPECT_EQ(plot::baudbox.listIndex, -1);
    EXPECT_EQ(plot::paritybox.listIndex, -1);
    plot::plotOKbutton_Click();
    EXPECT_EQ(platform::readTextLines("qlosetu1.ini").at(17), "LPT1:'output port");

    // The OK before has cleared the choice, so the plotter is chosen again; its record brings back
    // COM2: before the port is changed.
    choose(1);
    plot::selectListEntry(plot::plotpoortbox, 2); // COM1: takes the defaults
    EXPECT_EQ(chosen(plot::baudbox), "9600");
    EXPECT_EQ(chosen(plot::paritybox), "N,8,1");
    plot::selectListEntry(plot::handshakebox, 0);
    plot::plotOKbutton_Click();
    // The line is joined from the four lists: port, baud rate, parity group and handshake, then
    // the remark.
    EXPECT_EQ(platform::readTextLines("qlosetu2.ini").at(17), "COM1:9600,N,8,1,none'output port");
}

TEST_F(PlotterPanel, SizesShowInTheUnitAndTypedSizesStoreWholeSteps) {
    openPanel();
    choose(1); // 400 steps per cm, 40000 by 24000 steps
    struct Case {
        int16_t unit;
        const char* typed; // into the length box; "" types nothing
        float steps;
        const char* shown;
    };
    // Unit 0 is cm and 1 is inch. In cm, 12.345 * 400 = 4938 steps, shown with two decimals; in
    // inch, 50 gives 50800 steps. Text that is no number counts as 0.
    for (const Case& c : {Case{1, "", 40000.0f, " 39.37"}, Case{0, "", 40000.0f, " 100"},
                          Case{1, "50", 50800.0f, " 50"}, Case{0, "50", 20000.0f, " 50"},
                          Case{0, "12.345", 4938.0f, " 12.34"}, Case{0, "abc", 0.0f, " 0"}}) {
        SCOPED_TRACE(c.typed);
        // Each case starts from the full length, since the case before may have stored another
        // one.
        plot::panelSizeX = 40000.0f;
        plot::selectListEntry(plot::cmlistbox, c.unit);
        if (*c.typed) {
            plot::panelxbox.caption = c.typed;
            plot::panelxbox_Validate();
        }
        EXPECT_EQ(plot::panelSizeX, c.steps);
        EXPECT_EQ(plot::panelxbox.caption, c.shown);
        EXPECT_EQ(plot::panelSizeY, 24000.0f); // only the box's own size changes
    }
}

TEST_F(PlotterPanel, PreselectPutsTheActivePlotterIntoThePanel) {
    // A serial set-up without a handshake gives "none" here, whereas a database port without one
    // leaves the earlier choice standing.
    for (const PortChoice& c : {PortChoice{"COM2:9600,N,8,1", "COM2:", "9600", "N,8,1", "none"},
                                {"COM1:4800,E,8,1,xonxoff", "COM1:", "4800", "E,8,1", "XonXoff"},
                                {"LPT2:", "LPT2:", "", "", ""}}) {
        SCOPED_TRACE(c.port);
        qmtest::resetAllModules();
        copyPlotterFixture("twoplotters.ini", plot::plotterDatabaseFile);
        copyPlotterFixture("panel-ok-plotter-two.ini", "qlosetup.ini", {{18, {std::string(c.port) + "'output port"}}});
        plot::fillPlotterPanelLists();
        // The unit is chosen before the preselection, so the sizes must come up in inch: 24000 /
        // 400 / 2.54 = 23.62.
        plot::selectListEntry(plot::cmlistbox, 1);
        plot::preselectCurrentPlotter();
        EXPECT_EQ(chosen(plot::plotlist), " Plotter Two, serial");
        // The preselected entry counts as the one the panel already holds.
        EXPECT_EQ(plot::oudplotlistindex, 1);
        EXPECT_EQ(startup::infoText, ""); // the database is listed, not read for the record
        EXPECT_EQ(plot::panelybox.caption, " 23.62"); // 24000 steps in inch
        expectPortLists(c);
        EXPECT_FALSE(plot::plotterdetailsbutton.enabled);
        EXPECT_TRUE(startup::startbutton.enabled);
    }
}

TEST_F(PlotterPanel, DetailsShowAndHideTheInfoWindowBesideTheDialog) {
    openPanel();
    choose(1);
    plot::plotterdetailsbutton_Click();
    EXPECT_TRUE(startup::infoVisible);
    EXPECT_EQ(startup::infoLeft, 2000.0f + 6690.0f);
    EXPECT_EQ(startup::infoWidth, 6000.0f);
    EXPECT_EQ(startup::infoHeight, 5000.0f);
    // The same button hides the window again.
    plot::plotterdetailsbutton_Click();
    EXPECT_FALSE(startup::infoVisible);
}

// ---- What a broken or missing file may not do

TEST_F(PlotterPanel, FirstOkChangesNoFileUntilItsRecordIsFound) {
    // The third record's header "003 Short" can be listed but never chosen.
    const std::vector<std::string> older = {"qlosetu1.ini", "qlosetu2.ini", "qlosetu3.ini", "qlosetup.ini"};
    // Each file holds its own name, so a file overwritten by another or by a new set-up shows in
    // the comparison at the end.
    for (const std::string& name : older) writeFile(name, "old " + name);
    openPanel("twoplotters.ini", {{46, {platform::readTextLines(qmtest::plotterFixture("twoplotters.ini"))[45],
                                        "====", "003 Short", "+++++"}}});
    ASSERT_EQ(plot::plotlist.entries.size(), 3u);
    choose(2);
    plot::plotOKbutton_Click();
    EXPECT_EQ(platform::shownMessages.size(), 1u);

    choose(1);
    fs::remove(plot::plotterDatabaseFile);
    choose(0);
    plot::selectListEntry(plot::plotlist, 1);
    plot::plotOKbutton_Click();
    EXPECT_EQ(platform::shownMessages.size(), 3u); // the choice and the OK both report it

    for (const std::string& name : older) EXPECT_EQ(fileBytes(name), "old " + name);
    EXPECT_EQ(plot::plotternr, 1);
    EXPECT_EQ(plot::plotnumbox.caption, " 1");
    EXPECT_TRUE(plot::Plotterframe.visible);
}

TEST_F(PlotterPanel, OlderSetupsGoOnlyOnceTheNewFirstOneIsWritten) {
    // The gap between 2 and 5 shows that clearing the older series does not stop at the first
    // missing number.
    for (const char* name : {"qlosetu2.ini", "qlosetu5.ini", "qlosetup.ini"}) writeFile(name, "old");
    // Set-up 1 cannot be written where a folder holds its name: the older series stays whole.
    fs::create_directory("qlosetu1.ini");
    openPanel();
    choose(1);
    plot::plotOKbutton_Click();
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_NE(platform::shownMessages[0].text.find("qlosetu1.ini"), std::string::npos);
    // The folder named qlosetu1.ini is not in the list, which holds files only.
    EXPECT_EQ(files("qlosetu?.ini"), (std::vector<std::string>{"qlosetu2.ini", "qlosetu5.ini", "qlosetup.ini"}));
    EXPECT_EQ(plot::plotternr, 1);
    EXPECT_TRUE(plot::Plotterframe.visible);
    EXPECT_FALSE(startup::infobox.visible);

    fs::remove("qlosetu1.ini");
    // The failed OK kept the choice, so a second one succeeds without choosing again. Only then do
    // set-ups 2 and 5 go.
    plot::plotOKbutton_Click();
    EXPECT_EQ(files("qlosetu?.ini"), (std::vector<std::string>{"qlosetu1.ini", "qlosetup.ini"}));
    EXPECT_EQ(fileBytes("qlosetup.ini"), fileBytes(qmtest::plotterFixture("panel-ok-plotter-two.ini")));
}

TEST_F(PlotterPanel, ABrokenActiveSetupIsReportedAndPreselectsNothing) {
    for (const qmtest::LineEdits& edits : {qmtest::LineEdits{{7, {"++++"}}}, qmtest::LineEdits{{20, {}}, {21, {}}},
                                           qmtest::LineEdits{{8, {" 99999 'steps per cm"}}}}) {
        qmtest::resetAllModules();
        startup::languageTexts.assign(11, std::string()); // as at the start dialog's load
        copyPlotterFixture("twoplotters.ini", plot::plotterDatabaseFile);
        copyPlotterFixture("panel-ok-plotter-two.ini", "qlosetup.ini", edits);
        plot::fillPlotterPanelLists();
        EXPECT_NO_THROW(plot::preselectCurrentPlotter());
        ASSERT_EQ(platform::shownMessages.size(), 1u);
        EXPECT_NE(platform::shownMessages[0].text.find("qlosetup.ini"), std::string::npos);
        EXPECT_EQ(plot::plotlist.listIndex, -1);
        // The set-up is read before the database is listed, so a broken one leaves the list empty
        // although the database is sound.
        EXPECT_TRUE(plot::plotlist.entries.empty());
    }
}

TEST_F(PlotterPanel, ListingReplacesTheListAndReportsAMissingDatabase) {
    openPanel();
    ASSERT_EQ(plot::plotlist.entries.size(), 2u);
    choose(1);
    copyPlotterFixture("twoplotters.ini", plot::plotterDatabaseFile, {{24, {}}, {25, {}}});
    plot::plotterbutton_Click();
    EXPECT_EQ(plot::plotlist.entries, (std::vector<std::string>{" Plotter One, parallel"}));
    EXPECT_EQ(plot::plotlist.listIndex, -1);

    fs::remove(plot::plotterDatabaseFile);
    EXPECT_NO_THROW(plot::plotterbutton_Click());
    EXPECT_TRUE(plot::plotlist.entries.empty());
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_NE(platform::shownMessages[0].text.find("QLOPLOTR.ini"), std::string::npos);
}

TEST_F(PlotterPanel, ARecordThatEndsEarlyIsReported) {
    // Takes the last three lines off the second record, so the file ends inside it.
    openPanel("twoplotters.ini", {{44, {}}, {45, {}}, {46, {}}});
    EXPECT_NO_THROW(choose(1));
    EXPECT_EQ(platform::shownMessages.size(), 1u);
    // A record read in part must not count as read.
    EXPECT_EQ(plot::oudplotlistindex, plot::noPlotterRead);
}

TEST_F(PlotterPanel, EveryShippedPlotterCanBeChosenWrittenAndReadBack) {
    const std::vector<std::string> database = platform::readTextLines(std::string(QM_SOURCE_ROOT) + "/data/QLOPLOTR.ini");
    platform::writeTextLines(plot::plotterDatabaseFile, database);
    startup::menustartVisible = true;
    plot::fillPlotterPanelLists();
    plot::plotterbutton_Click();
    const std::vector<std::string> names = plot::plotlist.entries;
    ASSERT_GE(names.size(), 3u);
    // Entry i is written as set-up i + 1, as each OK moves the number on by one. The numbering
    // starts again after 9, so this pairing holds for at most nine plotters.
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_GT(names[i].size(), 7u);
        choose(static_cast<int16_t>(i));
        const std::string port = plot::selectedEntry(plot::plotpoortbox);
        plot::plotOKbutton_Click();
        // Clears the values the panel has set, so the checks below see only what comes from the
        // file.
        plot::resetPlotterSetup();
        plot::readPlotterSetupFile(static_cast<int16_t>(i + 1));
        EXPECT_EQ(plot::plotterNumber, static_cast<int16_t>(i + 1));
        EXPECT_EQ(" " + plot::plotterName, names[i]);
        EXPECT_EQ(plot::plotterResolution, 400);
        // Only the beginning is compared, as a serial port's settings follow the port name.
        EXPECT_EQ(plot::plotterPort.substr(0, port.size()), port);
        EXPECT_FALSE(plot::penUpCommand.empty());
        EXPECT_EQ(plot::skipplot, 5);
        EXPECT_EQ(plot::multiplot, 1);
    }
    EXPECT_TRUE(platform::shownMessages.empty());
    // The plotters the database promises: a serial one with the plain dialect and a size query,
    // a parallel one, one with relative coordinates.
    plot::readPlotterSetupFile(1);
    EXPECT_EQ(plot::plotterPort.substr(0, 4), "COM1");
    EXPECT_EQ(plot::sizeQueryCommand, "OH;");
    EXPECT_EQ(plot::plotterType, "");
    EXPECT_EQ(plot::speedCommand, "VS");
    EXPECT_EQ(plot::knifePressureCommand, "FS");
    plot::readPlotterSetupFile(2);
    EXPECT_EQ(plot::plotterPort, "LPT1:");
    plot::readPlotterSetupFile(3);
    EXPECT_EQ(plot::relativeCoordinates, 1);
}

} // namespace
