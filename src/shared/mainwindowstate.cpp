/*
 * Keeps the main window's menus, labels, measures and flags as plain global data that commands can
 * change without touching a widget. Small builder functions make the design state; they serve both
 * the definitions of the globals and the reset, so the two agree wherever a builder is shared.
 * Values written as literals stand in both places and must be changed together. Changes reach the
 * real window through the showState hook, except the enabled state, which setMainWindowEnabled
 * passes on directly.
 */
#include "shared/mainwindowstate.h"

#include "platform/formwindows.h"
#include "platform/vbrules.h"

#include <initializer_list>
#include <utility>

namespace commands {

namespace {

// The frame, title and menu bar of a window on a screen the program has no window on.
constexpr int32_t defaultFrameWidth = 12, defaultFrameHeight = 44;

const char* const dashes = "----------------";

// Sets the caption only; the other fields keep the defaults of MenuControl.
MenuControl title(const char* caption) {
    MenuControl m;
    m.caption = caption;
    return m;
}

// Each accelerator names its entry by zero-based position in captions. The position is not
// checked, so one past the last caption would write outside the vector.
std::vector<MenuControl> items(std::initializer_list<const char*> captions,
                               std::initializer_list<std::pair<int, const char*>> accelerators = {}) {
    std::vector<MenuControl> v;
    for (const char* c : captions)
        v.push_back(title(c));
    for (const auto& [index, key] : accelerators)
        v[static_cast<size_t>(index)].accelerator = key;
    return v;
}

// Works on its own copy and returns it, so it can wrap a call of items. The index must lie inside
// the list.
std::vector<MenuControl> checkedAt(std::vector<MenuControl> v, size_t index) {
    v[index].checked = true;
    return v;
}

// Design captions, accelerators and check marks: what the window shows until the menu file
// replaces the captions.
std::vector<MenuControl> designFile() {
    // Lines of dashes take up a position like any other entry: with one at 5, "Einde &q" stands at
    // 10, where F8 is attached. Inserting or removing an entry shifts the later ones, so the
    // accelerator numbers must move with them. The F9 in "Openen F9" is caption text; the
    // accelerator set for that entry is Ctrl+O.
    return items({"Nieuw", "Openen F9", "Haalerbij", "Import", "Importerbij", dashes, "Bewaar", "Bewaar als",
                  "Export", "Plot", "Einde &q", dashes, "Recente files"},
                 {{0, "Ctrl+N"},
                  {1, "Ctrl+O"},
                  {3, "Ctrl+I"},
                  {7, "Ctrl+S"},
                  {8, "Ctrl+E"},
                  {9, "Ctrl+P"},
                  {10, "F8"}});
}
// Position 6, counted from 0, is "AUTOherteken", the one entry that starts checked.
std::vector<MenuControl> designScherm() {
    return checkedAt(items({"normal", "draadmodel", "Puntaan p", "Lineaal", "Grid g", "Cursor x",
                            "AUTOherteken", "overlay aan", dashes, "Herteken r", "Nzoom n", "Zoom z",
                            "Wzoom w", "Laatstzoom @", "kleur scherm", "Kleuren"}),
                     6);
}
std::vector<MenuControl> designFiguur() {
    // The two empty captions keep positions 2 and 3 occupied, so "select ALL" stays at 4, where
    // Ctrl+A is attached.
    return items({"undo", "redo", "", "", "select ALL", "-", "volgorde", "Wis selectie", "verplaats selektie",
                  "maat selectie", "spiegel selectie", "copie selektie", "repeteer selectie",
                  "roteer selectie", "deform selectie"},
                 {{0, "Ctrl+Z"},
                  {4, "Ctrl+A"},
                  {7, "Ctrl+X"},
                  {9, "Ctrl+U"},
                  {10, "Ctrl+M"},
                  {11, "Ctrl+C"},
                  {12, "Ctrl+R"},
                  {14, "Ctrl+F5"}});
}
std::vector<MenuControl> designTeken() {
    return items({"maten u", "Overlay ..o", "Bitmapoverlay", "Optimise ..!", "Zetrecht", "Roteer R",
                  "Roteer L", "Spiegel", "Verf ~", "Verfuit", "Richting"});
}
std::vector<MenuControl> designEdit() {
    // No accelerators are set here; the F4 in "tekst F4" is part of the caption only.
    return items({"edit", "breek", "combineer", "lijnforc", "curvforce", "arcforce", "multiarc", "strak",
                  "tekst F4", "tekstpara", "nieuwbezierellips", "nieuwarcellips", "nieuwlbox", "nieuwlijn"});
}
std::vector<MenuControl> designLijn() {
    // Counted from 0, Ctrl+Y falls on "WindowWIS" at 6 and F5 on "Wdeform" at 11.
    return items({"Wis lijn", "outline", "outline maat", "4 smooth", "wisdeel", "curvdeel", "WindowWIS",
                  "Wknipuit", "Wstrekken", "Wkopie", "Wplaats", "Wdeform", "Duw", "Wlijnen"},
                 {{6, "Ctrl+Y"}, {7, "Ctrl+D"}, {9, "Ctrl+K"}, {10, "Ctrl+W"}, {11, "F5"}});
}
std::vector<MenuControl> designTekst() {
    // The dash at 3 counts too, which puts "convert to curves" at 4 for Ctrl+Q.
    return items({"Text", "Textparameters", "Textlines edit", "-", "convert to curves"},
                 {{1, "Ctrl+T"}, {4, "Ctrl+Q"}});
}
std::vector<MenuControl> designComplex() {
    // The 0.20 and the 80 are caption text; editing them here changes no setting.
    return items({"Wschaduw", "Wout_laag", "outl_laag", "-", "Woutline", "Outline", "Outline maat 0.20 cm.",
                  "geef outline maat", "max. hoek voor afplatten", "< 80 grad. afplatten", "-", "-",
                  "Fig_afronden", "Wfigbreek"});
}
std::vector<MenuControl> designExtra() {
    // The check mark goes on entry 0, "kopie ON/OFF". F12 belongs to "Maak kopie" at 2 and F11 to
    // "Haal kopie" at 3.
    return checkedAt(
        items({"kopie ON/OFF", "Tijd aut. kopie   15 min.", "Maak kopie", "Haal kopie", "Wis kopies",
               "Kort menu", "-", "Opstart", "Piep", "Print", "-", "HELP", "Lettering", ""},
              {{2, "F12"}, {3, "F11"}}),
        0);
}
std::vector<MenuControl> designRecent() {
    // Ten empty entries, so positions 0 to 9 exist before a file name is put in.
    return items({"", "", "", "", "", "", "", "", "", ""});
}
std::vector<MenuControl> designGrid() {
    return items({"Grid ON / OFF", "( . toets = snap op grid)", "Gridmaat 2.00 cm.", "Geef grid maat",
                  "Zet grid op ander punt", "x .2 x .5 x2 x5"});
}
std::vector<MenuControl> designVolgorde() {
    // The empty entry at 2 keeps "snijrichting omdraaien" at position 3.
    return items({"naar voren", "naar achteren", "", "snijrichting omdraaien"});
}
std::vector<MenuControl> designOverlay() {
    return items({"overlay ON /OFF", "verwissell tek. en overlay", "WISSEN overlay",
                  "Combineer tek. en overlay", "Selectie naar overlay", "Lagen infromatie",
                  "LAYERS menu >>"});
}
std::vector<MenuControl> designBitmap() {
    return items({"file=", "On/ Off", "Fast 400%", "Lighter -25%", "Unload bitmap", "Vectorise bitmap"});
}
std::vector<MenuControl> designOptimize() {
    // The margin of 0.2 cm. is only shown here, as caption text.
    return items(
        {"corrigeer open einden", "zet blauw kader", "margin maat 0.2 cm.", "optimaliseer Plottijd"});
}
std::vector<MenuControl> designOutlijn() {
    return items({"outline maat", "max hoek voor afplatten"});
}

// Sets width and border style; visibility, caption and the rest stay at the defaults of
// ControlState.
ControlState control(int32_t width, int16_t borderStyle = 0) {
    ControlState c;
    c.width = width;
    c.borderStyle = borderStyle;
    return c;
}

std::array<ControlState, 9> designToolPictures() {
    std::array<ControlState, 9> pictures;
    // All nine start equal, then two differ: the first gets border style 1 and the last is 255
    // wide instead of 300.
    pictures.fill(control(300));
    pictures[0].borderStyle = 1;
    pictures[8].width = 255;
    return pictures;
}

ListControl unitList() {
    ListControl c;
    c.items = {"cm.", "inch", "mm."};
    // Index 0 is "cm.", so the caption set next must name the same unit; a new default has to
    // change both.
    c.listIndex = 0;
    c.caption = "cm.";
    return c;
}

// Leaves the width at its default, unlike control, which sets a width but no caption.
ControlState label(const char* caption) {
    ControlState c;
    c.caption = caption;
    return c;
}

ControlState hiddenControl() {
    ControlState c;
    c.visible = false;
    return c;
}

// The plot's panel labels on the canvas: "panel 1" to "panel 10", hidden until a plot shows its
// panel division.
std::array<ControlState, 10> designPanelLabels() {
    std::array<ControlState, 10> labels;
    for (size_t i = 0; i < labels.size(); ++i) {
        // Captions count from 1 while the array counts from 0: labels[0] is "panel 1" and
        // labels[9] is "panel 10".
        labels[i].caption = "panel " + std::to_string(i + 1);
        labels[i].visible = false;
    }
    return labels;
}

// Restores the rulers, their buttons, the unit list, the panel labels and similar controls to the
// values their definitions below give them. A control added to that group needs a line here as
// well, or it keeps its last state through a reset.
void resetLayoutControls() {
    modezoomframe = cursorlabelx = cursorlabely = linenamebox = linecolboxachter = ControlState{};
    Label33 = label("X");
    Label34 = label("Y");
    cmlistbox = unitList();
    xlineaalframe = ylineaalframe = xlineaalboxPlace = ylineaalboxPlace = lineaalmovebox = ControlState{};
    cminchlabel = label("cm.");
    xlineaallijn.fill(LineControl{});
    ylineaallijn.fill(LineControl{});
    tekeningPlace = ControlState{};
    panellabel = designPanelLabels();
    openxtoolbutton = openytoolbutton = openlineaalboxbutton = hiddenControl();
    Shape5 = hiddenControl();
    Line12 = Line13 = ControlState{};
}

// Repeats the widths of the definitions below, so a changed width belongs in both places. It ends
// with resetLayoutControls, so one call covers both groups of controls.
void resetStatusControls() {
    viewmodelabel = control(1095);
    zoomlabel = control(975);
    totpointslabel = control(1095);
    linename = control(2235);
    linecolbox = control(255);
    drawkleur = control(5);
    compilelabel = control(2715);
    filenamebox = control(2055);
    filesizebox = control(2055);
    fillframe = control(315);
    selectionframe = control(1575);
    selXlabel = control(530);
    selYlabel = control(525);
    toolPictures = designToolPictures();
    tekeningPointer = CanvasPointer::crossHair;
    tekeningPointerPicture = 0;
    resetLayoutControls();
}

} // namespace

// These globals are filled at program start by function calls, in the order they stand here. The
// order relative to other source files is not fixed, so a static initialiser elsewhere must not
// read them.
ControlState viewmodelabel = control(1095), zoomlabel = control(975), totpointslabel = control(1095),
             linename = control(2235), linecolbox = control(255), drawkleur = control(5),
             compilelabel = control(2715), filenamebox = control(2055), filesizebox = control(2055),
             fillframe = control(315), selectionframe = control(1575), selXlabel = control(530),
             selYlabel = control(525);
ControlState Label33 = label("X"), Label34 = label("Y");
ControlState modezoomframe, cursorlabelx, cursorlabely, linenamebox, linecolboxachter;
ListControl cmlistbox = unitList();
ControlState xlineaalframe, ylineaalframe, xlineaalboxPlace, ylineaalboxPlace, lineaalmovebox;
ControlState cminchlabel = label("cm.");
std::array<LineControl, 3> xlineaallijn, ylineaallijn;
ControlState tekeningPlace;
std::array<ControlState, 10> panellabel = designPanelLabels();
ControlState openxtoolbutton = hiddenControl(), openytoolbutton = hiddenControl(),
             openlineaalboxbutton = hiddenControl();
ControlState Shape5 = hiddenControl(), Line12, Line13;
std::array<ControlState, 9> toolPictures = designToolPictures();
CanvasPointer tekeningPointer = CanvasPointer::crossHair;
int16_t tekeningPointerPicture = 0;

MenuControl filemenu = title("File"), schermmenu = title("Scherm"), figuurmenu = title("Edit Selectie"),
            tekenmenu = title("Tekening"), editmenu = title("Edit Punten"), lijnmenu = title("Edit Lijnen"),
            tekstmenu = title("Text"), Complexmenu = title("Complex"), Extramenu = title("Extra");
// Each list comes from the same builder that resetMainWindowState uses, so a changed entry needs
// editing in one place only. Assigning a list anew in the reset also invalidates references and
// pointers to its old entries.
std::vector<MenuControl> filemenuitem = designFile();
std::vector<MenuControl> schermmenuItem = designScherm();
std::vector<MenuControl> figuurmenuItem = designFiguur();
std::vector<MenuControl> tekenmenuitem = designTeken();
std::vector<MenuControl> editmenuItem = designEdit();
std::vector<MenuControl> lijnmenuItem = designLijn();
std::vector<MenuControl> tekstmenuitem = designTekst();
std::vector<MenuControl> ComplexmenuItem = designComplex();
std::vector<MenuControl> ExtramenuItem = designExtra();
std::vector<MenuControl> recentfileitem = designRecent();
std::vector<MenuControl> gridmenuItem = designGrid();
std::vector<MenuControl> VolgordeMenuItem = designVolgorde();
std::vector<MenuControl> overlaymenuitem = designOverlay();
std::vector<MenuControl> bitmapmenuitem = designBitmap();
std::vector<MenuControl> optimizeMenuItem = designOptimize();
std::vector<MenuControl> outlijnmenuItem = designOutlijn();

// An inch has 1440 twips, so 15 per pixel matches the 96 dots per inch of screenDpi below.
float twipsPerPixel = 15;
float canvasOriginX = 0, canvasOriginY = 0;
float mainWindowLeft = 1500, mainWindowTop = 1500;
float mainWindowWidth = 12000, mainWindowHeight = 9000;
int16_t mainWindowState = windowNormal;
int32_t windowFrameWidth = defaultFrameWidth, windowFrameHeight = defaultFrameHeight;
// The window size in pixels less the frame: 12000 / 15 - 12 = 788 wide and 9000 / 15 - 44 = 556
// high. The 15 is written out, so another starting value of twipsPerPixel has to be carried into
// these sums and into the reset.
int32_t clientWidth = 12000 / 15 - defaultFrameWidth, clientHeight = 9000 / 15 - defaultFrameHeight;
float screenDpi = 96;
int16_t resizeMode = 0;
// Starts equal to mainWindowHeight and mainWindowWidth, in that order; the reset repeats the same
// figures.
int32_t savedFormHeight = 9000, savedFormWidth = 12000;
int16_t redrawPending = 0;
MainWindowHooks mainWindowHooks;
int32_t mainWindowShows = 0;
ScrollBarControl tekeningxScroll, tekeningyScroll;
int16_t activeFormId = 1;
bool mainWindowVisible = true;
bool mainWindowEnabled = true;
bool tekeningHasFocus = false;
int16_t mainWindowReady = 0;
std::string mainWindowCaption = "Quillomark";

// Sizes and positions share this conversion: 4455 twips at 15 per pixel give 297. The zero check
// raises a runtime error before the division, which in floating point would otherwise give
// infinity or not-a-number.
int32_t pixelsOfTwips(double twips) {
    if (twipsPerPixel == 0) platform::raiseError(platform::errDivisionByZero);
    return vb::CLng(twips / twipsPerPixel);
}

// Sets the flag and then tells the form's window. Writing mainWindowEnabled alone would leave the
// window as it was.
void setMainWindowEnabled(bool enabled) {
    mainWindowEnabled = enabled;
    platform::setFormWindowEnabled(mainFormId, enabled);
}

// Does nothing while no hook is installed, so state code can call it without a window.
void showMainWindowState() {
    if (mainWindowHooks.showState) mainWindowHooks.showState();
}

// Puts back every global defined above, but only as data: nothing here calls the showState hook or
// setMainWindowEnabled, so an existing window is not told. References into the menu lists must be
// fetched again afterwards.
void resetMainWindowState() {
    filemenu = title("File");
    schermmenu = title("Scherm");
    figuurmenu = title("Edit Selectie");
    tekenmenu = title("Tekening");
    editmenu = title("Edit Punten");
    lijnmenu = title("Edit Lijnen");
    tekstmenu = title("Text");
    Complexmenu = title("Complex");
    Extramenu = title("Extra");
    filemenuitem = designFile();
    schermmenuItem = designScherm();
    figuurmenuItem = designFiguur();
    tekenmenuitem = designTeken();
    editmenuItem = designEdit();
    lijnmenuItem = designLijn();
    tekstmenuitem = designTekst();
    ComplexmenuItem = designComplex();
    ExtramenuItem = designExtra();
    recentfileitem = designRecent();
    gridmenuItem = designGrid();
    VolgordeMenuItem = designVolgorde();
    overlaymenuitem = designOverlay();
    bitmapmenuitem = designBitmap();
    optimizeMenuItem = designOptimize();
    outlijnmenuItem = designOutlijn();
    twipsPerPixel = 15;
    canvasOriginX = canvasOriginY = 0;
    mainWindowLeft = mainWindowTop = 1500;
    // Covers the status labels, tool pictures, canvas pointer and, through its last call, the
    // layout controls.
    resetStatusControls();
    mainWindowWidth = 12000;
    mainWindowHeight = 9000;
    mainWindowState = windowNormal;
    windowFrameWidth = defaultFrameWidth;
    windowFrameHeight = defaultFrameHeight;
    clientWidth = 12000 / 15 - defaultFrameWidth;
    clientHeight = 9000 / 15 - defaultFrameHeight;
    screenDpi = 96;
    resizeMode = 0;
    savedFormHeight = 9000;
    savedFormWidth = 12000;
    redrawPending = 0;
    // Drops the installed hooks, so showMainWindowState has no effect after a reset until they are
    // set again.
    mainWindowHooks = MainWindowHooks{};
    tekeningxScroll = tekeningyScroll = ScrollBarControl{};
    activeFormId = 1;
    mainWindowVisible = true;
    mainWindowEnabled = true;
    tekeningHasFocus = false;
    mainWindowReady = 0;
    mainWindowCaption = "Quillomark";
    mainWindowShows = 0;
}

} // namespace commands
