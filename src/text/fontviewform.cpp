/*
 * Runs the text dialog as plain state with handlers that a window follows through hooks.
 * Form_Activate copies the selected text's record, or the default settings, into currentTextLine;
 * the lists, boxes and buttons change that working record and redraw the preview. OK measures,
 * stores and draws an edited text, while Cancel leaves the drawing's record untouched; both close
 * through giveWindowBack. ownFontActive tells system fonts (0) from stroke fonts (-1) and decides
 * which preview and measuring path runs. Setting a list row or a caption in code does not run its
 * handler, so the select and type functions do both.
 */
#include "text/fontviewform.h"

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "render/pens.h"
#include "render/plotmoves.h"
#include "render/segmentrenderer.h"
#include "render/selectionframe.h"
#include "render/selectiontotals.h"
#include "render/statusbar.h"
#include "render/textfigures.h"
#include "render/undoring.h"
#include "render/workareafit.h"
#include "shared/commandhooks.h"
#include "shared/infowindow.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/selection.h"
#include "shared/smallhelpers.h"
#include "shared/units.h"
#include "store/defaulttextline.h"
#include "store/drawingrows.h"
#include "store/extents.h"
#include "store/segmentbuffer.h"
#include "store/textframes.h"
#include "text/fontenumeration.h"
#include "text/fontsubstlistform.h"
#include "text/strokefonts.h"
#include "text/textarc.h"
#include "text/textengine.h"
#include "text/textlayout.h"
#include "text/textfigures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

namespace text::fontviewform {

namespace {

constexpr int16_t textListTrueType = 525, textListAll = 526, textFonts = 527, textStyles = 528, textSample = 529,
                  textFontUsed = 530, textSaveDefault = 531, textWidth = 532, textSpacing = 533, textItalic = 534,
                  textHeight = 535, textRotation = 536, textAlignment = 537, textInterline = 538, textRound = 539,
                  textRadius = 540, textGetDefault = 541, textLeft = 542, textCentre = 543, textRight = 544,
                  textMismatch = 545, textDegrees = 549, textSubstitution = 551, textStrokeFonts = 557, textOk = 418,
                  textCancel = 32;
constexpr int16_t infoFormId = 5;
constexpr int16_t exitingFormId = 1000;
constexpr int16_t keyEsc = 27;
// Where the dialog stands: below and right of the main window's top-left corner (twips).
constexpr float belowMainWindow = 300, rightOfMainWindow = 1400;
constexpr int32_t formWidth = 10200, formHeight = 7600;
constexpr int32_t black = 0;
constexpr uint8_t recordPreviewMode = 1, drawMode = 2, measureMode = 99;
// The file name in a stroke font's path starts at this character of the path.
constexpr size_t ownFontFileNameStart = 13;
const std::string sampleOfDefaults = "Quillomark";

commands::ControlState hidden() {
    commands::ControlState c;
    c.visible = false;
    return c;
}

commands::ListControl hiddenList() {
    commands::ListControl l;
    l.visible = false;
    return l;
}

// Used for the first value and for the reset, so both start at 60, which gives a glyph scale of
// 0.6 * 9.99 / 8.05, about 0.745.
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

void showState() {
    if (hooks.showState) hooks.showState();
}

// A sorted list takes a new row at its place by text, case left aside; where it went.
size_t addSorted(commands::ListControl& list, const std::string& row) {
    const auto lower = [](const std::string& s) {
        std::string l = s;
        // The parameter is an unsigned char because std::tolower is undefined for negative values,
        // which bytes above 127 have where char is signed.
        std::transform(l.begin(), l.end(), l.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return l;
    };
    const std::string key = lower(row);
    // Stops at the first row strictly greater, so a row equal but for its case goes after those
    // already there: "arial" into "Arial", "Courier" lands at index 1. With no greater row it is
    // appended.
    const auto at = std::find_if(list.items.begin(), list.items.end(),
                                 [&](const std::string& item) { return lower(item) > key; });
    const auto index = at - list.items.begin();
    list.items.insert(at, row);
    return static_cast<size_t>(index);
}

const std::string& selectedRow(const commands::ListControl& list) {
    static const std::string none;
    if (list.listIndex < 0 || static_cast<size_t>(list.listIndex) >= list.items.size()) return none;
    return list.items[static_cast<size_t>(list.listIndex)];
}

bool holdsLineBreak(const std::string& s) {
    return s.find('\r') != std::string::npos;
}

void enableArcBoxes(bool enabled) {
    // An arc is for a text of one line, so TxtSample_Change and Form_Activate pass false for a
    // text that holds a line break.
    roundbox.enabled = roundlabel.enabled = radiusbox.enabled = radiuslabel.enabled = enabled;
}

bool systemFont() {
    return ownFontActive == 0;
}

void previewChosenStyle() {
    double x = 0, y = 0;
    selectTextFont(0, x, y);
}

// The working record in its stroke font, drawn in the preview as a system font's sample is: at
// the preview bar's scale, unturned and straight. A font file that is not there draws nothing.
void previewStrokeText() {
    clearOutpicture();
    if (strokeFontFile(ownFontPath).empty()) return;
    // The shared output mode is borrowed for the layout and put back after it, so later drawing
    // goes on in the caller's mode.
    const uint8_t mode = textOutputMode;
    textOutputMode = recordPreviewMode;
    // The same formula as in previewscalebar_Change, so the two must change together; at 100 the
    // scale is 9.99 / 8.05, about 1.241.
    glyphScale = advanceScale = static_cast<float>(previewscalebar.value / 100.0 * 9.99 / 8.05);
    double x = 0, y = 0;
    layoutCurrentText(x, y);
    textOutputMode = mode;
}

// The preview of the text in its font.
void previewText() {
    if (systemFont())
        previewChosenStyle();
    else
        previewStrokeText();
}

// ---- The parameter boxes

// The display unit's centimetres, 2.5 taken for the inch: the height's default is 5 cm, 50 mm or
// 2 inch.
float heightDefault() {
    // The comparison is exact, so it holds for a factor set from the same float value; the 2.5
    // then turns 5 cm into a round 2 instead of 1.97.
    const float f = startup::displayUnitFactor == 2.54f ? 2.5f : startup::displayUnitFactor;
    return 5 / f;
}

struct BoxRule {
    ParameterBox box;
    const char* picture;
    float defaultValue, minValue, maxValue;
    bool redrawsPreview;
};
// ruleOf uses the enumerator as the index, so the rows must stay in the order of ParameterBox. The
// height's 0 is not its working default: parameterBox_Validate puts heightDefault() in its place.
constexpr BoxRule boxRules[] = {
    {ParameterBox::height, " ##0.0###", 0, -1000, 1000, false},
    {ParameterBox::width, " ##0.0#", 100, -1000, 1000, true},
    {ParameterBox::spacing, " ##0.0#", 0, -1000, 1000, true},
    {ParameterBox::italic, " ##0.#", 0, -360, 360, true},
    {ParameterBox::rotation, " ##0.#", 0, -360, 360, false},
    {ParameterBox::interline, " ##0.##", 1.5f, -10, 10, false},
    {ParameterBox::round, " ##0.##", 0, -360, 360, false},
    {ParameterBox::radius, " ##0.0##", 0, -10000, 10000, false},
};

const BoxRule& ruleOf(ParameterBox box) {
    return boxRules[static_cast<size_t>(box)];
}

// Drawing units to the display unit and back.
float shownLength(float drawingUnits) {
    return static_cast<float>(static_cast<double>(drawingUnits) * store::unitCm / startup::displayUnitFactor);
}
// With a millimetre factor of 0.1, a typed 50 becomes 50 * 0.1 = 5 cm, divided by the centimetres
// in one drawing unit.
float storedLength(double typed) {
    return static_cast<float>(typed * startup::displayUnitFactor / store::unitCm);
}

// ---- Own stroke fonts

void offerStrokeFonts() {
    // The size test lets both callers run in either order without adding the row twice; its place
    // must be 1, which soortfontbox_Click reads as stroke fonts.
    if (soortfontbox.items.size() < 2) soortfontbox.items.push_back(startup::languageText(textStrokeFonts));
    soortfontbox.visible = true;
}

// Rows and paths are two parallel lists: the row at an index shows the font, the path at the same
// index is what qlofontslist_Click stores in the record. Changing one without the other would
// choose the wrong file.
void listStrokeFonts() {
    qlofontslist.items.clear();
    qlofontslist.listIndex = -1;
    qlofontsPaths.clear();
    const std::pair<const std::string*, std::string (*)(const std::string&)> folders[] = {
        {&qloFontsFolder, readOwnFontName}, {&romFontsFolder, readRomFontName}};
    for (const auto& [folder, rowOf] : folders) {
        for (const std::string& file : strokeFontNames(*folder)) {
            // The path must fit the record's face-name bytes to be chosen again.
            const std::string path = *folder + file;
            if (path.size() > 32) continue;
            // The row names the font; where its file lies shows as the row's tip and, once chosen,
            // in the font-used box (the path after the name ran past the list's side).
            std::string row = rowOf(file);
            // The reader's row ends in the path, so the path's length is cut off the end: a row of
            // 30 characters with a path of 20 keeps its first 10.
            row.resize(row.size() - path.size());
            std::replace(row.begin(), row.end(), '\0', ' ');
            // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the
            // whole row is erased and the file name takes its place below.
            row.erase(row.find_last_not_of(' ') + 1);
            if (row.empty()) row = file;
            const size_t at = addSorted(qlofontslist, row);
            qlofontsPaths.insert(qlofontsPaths.begin() + static_cast<std::ptrdiff_t>(at), path);
        }
    }
    qloflistlabel.caption = startup::languageText(textStrokeFonts) + "  " +
                            vb::strDouble(static_cast<double>(qlofontslist.items.size()));
    if (!qlofontslist.items.empty()) offerStrokeFonts();
}

// The font kind of the record in currentTextLine: a stroke font (font kind 0 naming a file)
// chooses the stroke-font row that holds its file and the font kind's row 1; any other record
// the system fonts' row 0.
void takeFontKindOfRecord() {
    const TextLineRecord& r = currentTextLine;
    const std::string path = strokeFontPathOf(r);
    if (r.fontKind != 0 || path.empty()) {
        // Set together with row 0 so that the soortfontbox_Click after it finds no change of kind
        // and does not put the style of the lists over the record's font.
        ownFontActive = 0;
        soortfontbox.listIndex = 0;
        return;
    }
    ownFontPath = path;
    offerStrokeFonts();
    // Stays -1 when no listed path holds the file; qlofontslist_Click then returns early and the
    // record keeps its path.
    qlofontslist.listIndex = -1;
    if (path.size() >= ownFontFileNameStart) {
        // Compares by file name, not by whole path, so that a record naming another folder still
        // finds its font. Position 13 counts from 1: a path of 20 characters leaves its last 8,
        // and a path shorter than 13 is not searched.
        const std::string file = path.substr(ownFontFileNameStart - 1);
        for (size_t i = 0; i < qlofontsPaths.size(); ++i)
            if (qlofontsPaths[i].find(file) != std::string::npos) {
                qlofontslist.listIndex = static_cast<int16_t>(i);
                break;
            }
    }
    usedfontbox.caption = shownStrokeFontPath(path);
    typefontlabel.caption.clear();
    ongelijklabel.visible = false;
    ownFontActive = -1;
    soortfontbox.listIndex = 1;
}

// ---- Closing

void unloadSubstitutionList() {
    fontsubstlistform::unload();
}

void giveWindowBack() {
    commands::setMainWindowEnabled(true);
    commands::callRunCommand(0);
    // The info window's short showing brings the main window to the front; the next opening of
    // the dialog then finds another form active and loads its record afresh.
    startup::showInfoWindow();
    startup::hideInfoWindow();
    // Form_Activate returns at once while activeFormId is fontviewformId, so another value has to
    // stand here for the next opening to load its record.
    commands::activeFormId = infoFormId;
    if (hooks.hideColourChooser) hooks.hideColourChooser();
    commands::updateStatusBar();
    showState();
}

// Measures currentTextLine (its fields and text as edited) into the extents.
void measureEditedText() {
    TextLineRecord& r = currentTextLine;
    // Put back after the measuring, so a change the text output makes to r.text does not reach the
    // stored record.
    const std::string kept = r.text;
    r.outputMode = measureMode;
    store::resetExtents();
    if (systemFont()) {
        // Copies of the origin are passed, so the record's own origin cannot move while it is
        // measured.
        double x = r.origin.x, y = r.origin.y;
        selectTextFont(2, x, y);
    } else {
        int16_t code = loadedRecordTextCode;
        renderTextFigure(code);
    }
    // Capturing ends before the extents are added up, and drawMode goes back into the record
    // because it is this record that gets stored.
    plot::captureMode = 0;
    plot::plottingActive = 0;
    r.text = kept;
    r.outputMode = drawMode;
    store::addCapturedExtents();
}

// OK on a text whose record changed: the old rendering erased, the new one measured, stored
// and drawn, or a text that draws nothing deleted.
void storeEditedText() {
    trimTrailingEmptyLines(currentTextLine.text);
    // From here activationTextLine holds the edited record, no longer the one at opening. It is a
    // parking place: erasing renders the old text, after which currentTextLine is taken back from
    // it. The comparison in okbutton_Click must therefore come before this.
    activationTextLine = currentTextLine;
    edit::drawSelectionFrame(0);
    store::curRow = editedTextRow;
    store::loadCurrentSegment();
    int16_t erase = eraseTextCode;
    renderTextFigure(erase);
    store::curRow = editedTextRow;
    store::loadCurrentSegment();
    const int32_t index = vb::CInt(store::segmentBuf.at(4).x);

    currentTextLine = activationTextLine;
    useFontOfRecord(currentTextLine);
    measureEditedText();

    // The extents start with the minimum above the maximum and keep that order when nothing is
    // captured.
    if (store::extMinX > store::extMaxX) {
        // Nothing was drawn: an empty or blank text is deleted with its block.
        platform::beep();
        store::curRow = editedTextRow;
        store::eraseCurrentSegment();
        edit::selektet = edit::aantalfiguren = edit::tekstgeselekteerd = 0;
    } else {
        TextLineRecord& r = currentTextLine;
        // The corners are left with the largest y and right with the smallest: extents of x 10 to
        // 50 and y 5 to 20 give (10, 20) and (50, 5).
        r.x1 = store::extMinX;
        r.y1 = store::extMaxY;
        r.x2 = store::extMaxX;
        r.y2 = store::extMinY;
        textLineAt(index) = r;
        // The block is the marker row and the five after it; the range is checked before a pointer
        // to the first is handed on, since a plain pointer carries no bounds.
        store::checkRowRange(editedTextRow, editedTextRow + 5);
        store::writeTextBlockCorners(&store::rowAt(editedTextRow), r);
        store::curRow = editedTextRow;
        store::loadCurrentSegment();
        edit::recomputeSelectionTotals();
        edit::updateSelectionFrameAndLabels();
        if (systemFont()) restorePreviewFont();
        int32_t from = editedTextRow, to = editedTextRow + 5;
        int16_t flag = 1;
        store::fitWorkAreaToDrawing(from, to, flag);
        store::curRow = editedTextRow;
        textOutputMode = drawMode;
        if (flag == 1) {
            // The work area did not grow, so nothing was redrawn: the new text is drawn here.
            store::loadCurrentSegment();
            // The segment's type carries the colour with 100 added, so a type of 107 draws in
            // colour 7.
            int16_t colour = static_cast<int16_t>(store::curType - 100);
            render::drawBufferedSegment(colour);
            edit::drawSelectionFrame(0);
        }
    }
    if (systemFont()) selectTextFontIntoPreview();
}

} // namespace

commands::ControlState form = hidden();
bool loaded = false;
int32_t shownCount = 0;
commands::ControlState cmdListTrueType, CmdListFonts, fontslabel, variationslabel, sampletextlabel, okbutton,
    anuleerbutton, usedfontlabel, savedefaultbutton, getdefaultfontbutton, resetbutton, fontsubstshowbutton,
    Kleurbutton;
commands::ControlState qloflistlabel = hidden();
commands::ControlState usedfontbox, typefontlabel, TxtSample;
commands::ControlState ongelijklabel = hidden();
// At 0 a change of the sample box or the alignment redraws the preview, and the box's text goes
// into the record; another value holds both back.
int16_t sampleWriteGuard = 0;
commands::ListControl fontfamilielistbox, fontstylelistbox;
commands::ListControl fontstylesortlistbox = hiddenList();
commands::ControlState hoogtebox, breedbox, spatiebox, italicbox, rotationbox, interlinebox, roundbox, radiusbox;
commands::ControlState hoogtelabel, breedlabel, spatielabel, italiclabel, rotationlabel, interlinelabel, roundlabel,
    radiuslabel, lijninglabel;
commands::ListControl alignmentlistbox;
commands::ControlState colorbox;
commands::ScrollBarControl previewscalebar = startScaleBar();
commands::ListControl soortfontbox = hiddenList();
commands::ListControl qlofontslist = hiddenList();
std::vector<std::string> qlofontsPaths;
std::string chosenFamily;
std::string chosenStyleKey;
std::optional<platform::FontStyleInfo> chosenStyle;
// Set just before fontstylelistbox_Click selects its own row again, and used up by the click this
// causes.
bool skipStyleClick = false;
// The marker row of the text being edited; 0 means there is none and the dialog works on the
// default settings.
int32_t editedTextRow = 0;
TextLineRecord activationTextLine;
std::string shownRoundText, shownRadiusText;
platform::Canvas outpicture(outpictureWidth, outpictureHeight);
platform::Font outpictureFont;
DialogHooks hooks;

void resetFontviewform() {
    form = hidden();
    loaded = false;
    shownCount = 0;
    for (commands::ControlState* c :
         {&cmdListTrueType, &CmdListFonts, &fontslabel, &variationslabel, &sampletextlabel, &okbutton, &anuleerbutton,
          &usedfontlabel, &savedefaultbutton, &getdefaultfontbutton, &resetbutton, &fontsubstshowbutton, &Kleurbutton,
          &usedfontbox, &typefontlabel, &TxtSample, &hoogtebox, &breedbox, &spatiebox, &italicbox, &rotationbox,
          &interlinebox, &roundbox, &radiusbox, &hoogtelabel, &breedlabel, &spatielabel, &italiclabel,
          &rotationlabel, &interlinelabel, &roundlabel, &radiuslabel, &lijninglabel, &colorbox})
        *c = commands::ControlState();
    qloflistlabel = ongelijklabel = hidden();
    sampleWriteGuard = 0;
    fontfamilielistbox = fontstylelistbox = alignmentlistbox = commands::ListControl();
    fontstylesortlistbox = soortfontbox = qlofontslist = hiddenList();
    qlofontsPaths.clear();
    previewscalebar = startScaleBar();
    chosenFamily.clear();
    chosenStyleKey.clear();
    chosenStyle.reset();
    skipStyleClick = false;
    editedTextRow = 0;
    activationTextLine = TextLineRecord{};
    shownRoundText.clear();
    shownRadiusText.clear();
    // The picture is renewed before its back colour is read, so the blank state matches what the
    // canvas really shows.
    outpicture.reset(outpictureWidth, outpictureHeight);
    outpictureBlank = true;
    outpictureBlankColour = outpicture.backColour;
    outpictureFont = platform::Font();
    hooks = {};
}

// ---- Loading, showing and closing

void Form_Load() {
    using startup::languageText;
    loaded = true;
    form.caption = "Font Viewer";
    form.width = formWidth;
    form.height = formHeight;
    const std::pair<commands::ControlState*, int16_t> captions[] = {
        {&cmdListTrueType, textListTrueType}, {&CmdListFonts, textListAll},      {&fontslabel, textFonts},
        {&variationslabel, textStyles},       {&sampletextlabel, textSample},    {&okbutton, textOk},
        {&anuleerbutton, textCancel},         {&usedfontlabel, textFontUsed},    {&ongelijklabel, textMismatch},
        {&savedefaultbutton, textSaveDefault}, {&getdefaultfontbutton, textGetDefault},
        {&fontsubstshowbutton, textSubstitution}, {&breedlabel, textWidth},   {&spatielabel, textSpacing},
        {&lijninglabel, textAlignment},       {&interlinelabel, textInterline},
    };
    // Captions come before the font listing, because listFamilies builds the heading from the
    // caption of the button.
    for (const auto& [control, number] : captions)
        control->caption = languageText(number);
    const std::string degrees = "  " + languageText(textDegrees);
    italiclabel.caption = languageText(textItalic) + degrees;
    rotationlabel.caption = languageText(textRotation) + degrees;
    roundlabel.caption = languageText(textRound) + degrees;
    // The height and radius labels name the display unit; the unit's switch captions them.
    if (hoogtelabel.caption.empty()) hoogtelabel.caption = languageText(textHeight);
    if (radiuslabel.caption.empty()) radiuslabel.caption = languageText(textRadius);
    resetbutton.caption = "Reset";
    Kleurbutton.caption = "Color";
    alignmentlistbox.items = {languageText(textLeft), languageText(textCentre), languageText(textRight)};
    alignmentlistbox.listIndex = 0;

    enableArcBoxes(false);
    Kleurbutton.visible = colorbox.visible = true;
    {
        // The listing previews its first style; the width factor of new texts stays as it was.
        const float keptWidthFactor = widthFactor;
        // Runs down the chain listFamilies, selectFamilyRow, fontfamilielistbox_Click,
        // selectStyleRow, fontstylelistbox_Click, so a loaded form already has a family and a
        // style chosen when the listing finds one.
        cmdListTrueType_Click();
        widthFactor = keptWidthFactor;
    }

    soortfontbox.visible = false;
    // Back to one row and hidden before listStrokeFonts, which adds the second row and shows the
    // box when stroke fonts are found.
    soortfontbox.items = {"True Types"};
    soortfontbox.listIndex = 0;
    qlofontslist.visible = qloflistlabel.visible = false;
    listStrokeFonts();
    showState();
}

void show() {
    if (!loaded) Form_Load();
    // Hidden while still marked active (a command's failure hid it): it opens afresh.
    if (!form.visible && commands::activeFormId == fontviewformId) commands::activeFormId = commands::mainFormId;
    form.visible = true;
    ++shownCount;
    Form_Activate();
    showState();
}

void Form_Activate() {
    // Coming back to the front while open (from the colour chooser, say) changes nothing.
    if (commands::activeFormId == fontviewformId) return;
    commands::activeFormId = fontviewformId;
    // The main window is still enabled when the dialog opens from it; once it is disabled, the
    // dialog keeps the place it has.
    if (commands::mainWindowEnabled) {
        form.left = vb::CLng(commands::mainWindowLeft + rightOfMainWindow);
        form.top = vb::CLng(commands::mainWindowTop + belowMainWindow);
        commands::setMainWindowEnabled(false);
    }
    // Forces a real clear, whatever the picture was thought to hold.
    outpictureBlank = false;
    clearOutpicture();

    editedTextRow = 0;
    if (edit::selektet != 0)
        for (int32_t i = 0; i < edit::aantalfiguren; ++i) {
            const int32_t start = vb::CLng(edit::selectionEntryAt(i).startRow);
            // The whole block must lie inside the table, as row start + 5 is read below: with
            // MAXPUNT 100 a start of 94 passes and 95 is skipped. The first text block among the
            // selected figures wins.
            if (start < store::firstFigureRow || start + 5 >= store::MAXPUNT) continue;
            const store::Row& marker = store::rowAt(start);
            if (store::isMarker(marker) && store::markerCode(marker) == store::textBlockCode) {
                editedTextRow = start;
                break;
            }
        }

    TextLineRecord& r = currentTextLine;
    if (editedTextRow != 0) {
        // A copy of the stored record, whose index stands in the fifth row after the marker; the
        // stored one changes when OK writes it back.
        r = textLineAt(vb::CInt(store::rowAt(editedTextRow + 5).x));
        takeFontKindOfRecord();
        soortfontbox_Click();
        // Taken after the font kind is set up, because choosing a stroke-font row rewrites the
        // face name and that must not count as an edit.
        activationTextLine = r;
        if (systemFont()) {
            // Only the font: with the text set aside nothing is drawn.
            const std::string text = std::exchange(r.text, std::string());
            double x = 0, y = 0;
            selectTextFont(1, x, y);
            r.text = text;
        }
        typeSampleText(r.text);
    } else {
        r = defaultTextLine;
        takeFontKindOfRecord();
        soortfontbox_Click();
        // A height of 0 stands for default settings not yet filled in; the starting values are put
        // in here and saved below once the font is known.
        const bool filledIn = r.height == 0;
        if (filledIn) {
            r.height = 40;
            r.widthPercent = 100;
            r.spacing = 0;
            r.interline = 1.7f;
        }
        r.outputMode = recordPreviewMode;
        if (systemFont()) {
            double x = 0, y = 0;
            selectTextFont(1, x, y);
        }
        r.text = sampleOfDefaults;
        typeSampleText(sampleOfDefaults);
        if (filledIn) savedefaultbutton_Click();
    }
    showTextParameters();
    enableArcBoxes(!holdsLineBreak(r.text));
    showState();
}

void Form_GotFocus() {
    commands::activeFormId = fontviewformId;
}

void Form_KeyDown(int16_t keyCode) {
    if (keyCode == keyEsc) anuleerbutton_Click();
}

bool Form_QueryUnload() {
    if (commands::activeFormId == fontviewformId) {
        // The window's close box counts as Cancel: the form is hidden but stays loaded, and false
        // tells the window not to go.
        anuleerbutton_Click();
        return false;
    }
    // At the exit, or while another form is active: the engine's font goes with the form.
    textFont = platform::Font();
    if (commands::activeFormId != exitingFormId) return false;
    loaded = false;
    form.visible = false;
    return true;
}

void okbutton_Click() {
    unloadSubstitutionList();
    form.visible = false;
    showState();
    // Made before storeEditedText, which reuses activationTextLine. It needs a text found at
    // opening, a selection that still stands and a difference in the record.
    const bool edited = edit::selektet != 0 && editedTextRow != 0 && textLinesDiffer(activationTextLine, currentTextLine);
    // With nothing stored, the top undo state is taken off again, as Cancel does.
    if (edited)
        storeEditedText();
    else
        store::popUndoState();
    // The next new text starts from these settings, whether or not a text was changed;
    // Form_Activate replaces the text itself by the sample.
    defaultTextLine = currentTextLine;
    giveWindowBack();
}

void anuleerbutton_Click() {
    unloadSubstitutionList();
    if (hooks.hideColourChooser) hooks.hideColourChooser();
    form.visible = false;
    showState();
    commands::mainWindowVisible = true;
    giveWindowBack();
    store::popUndoState();
}

// ---- The font lists

void fontFamilyEnumProc(const platform::FontStyleInfo& font, int16_t listMode) {
    try {
        const bool trueType = (font.fontType & platform::trueTypeFontType) != 0;
        const std::string style = trueType ? font.style : std::string();
        if (listMode == trueTypeFamilies && !trueType) return;
        if (listMode == allFamilies || listMode == trueTypeFamilies) {
            addSorted(fontfamilielistbox, font.face);
            return;
        }
        fontstylelistbox.items.push_back(style);
        fontstylesortlistbox.items.push_back(styleSortKey(font));
        // Matches while ListVariations runs for a chosen style, so chosenStyle gets the font's
        // full description; with no match it stays as it was.
        if (font.face + "," + style == chosenStyleKey) chosenStyle = font;
    } catch (const platform::RuntimeError&) {
        // A font the callback cannot take is passed over; the enumeration goes on.
    }
}

namespace {
void listFamilies(int16_t listMode, const commands::ControlState& button) {
    fontfamilielistbox.enabled = fontstylelistbox.enabled = fontstylesortlistbox.enabled = true;
    fontfamilielistbox.items.clear();
    fontstylelistbox.items.clear();
    fontstylesortlistbox.items.clear();
    fontfamilielistbox.listIndex = fontstylelistbox.listIndex = fontstylesortlistbox.listIndex = -1;
    enumerateFontFamilies("", listMode, fontFamilyEnumProc);
    if (!fontfamilielistbox.items.empty()) selectFamilyRow(0);
    fontslabel.caption = button.caption + "  " + vb::strDouble(static_cast<double>(fontfamilielistbox.items.size()));
    showState();
}
} // namespace

void cmdListTrueType_Click() {
    listFamilies(trueTypeFamilies, cmdListTrueType);
}

void CmdListFonts_Click() {
    listFamilies(allFamilies, CmdListFonts);
}

std::string styleSortKey(const platform::FontStyleInfo& style) {
    // strDouble puts a blank before a number that is not negative, and substr drops it: weight 700
    // in italic gives "7001", weight 400 upright "4000".
    return vb::strDouble(style.weight).substr(style.weight < 0 ? 0 : 1) + (style.italic != 0 ? "1" : "0");
}

std::vector<platform::FontStyleInfo> stylesInListOrder(const std::string& family) {
    std::vector<platform::FontStyleInfo> styles;
    enumerateFontFamilies(family, stylesOfFamily, [&](const platform::FontStyleInfo& s, int16_t) { styles.push_back(s); });
    // Neighbours swap only when the left key is strictly greater: equal keys keep their order.
    // The number the sort key reads as.
    const auto key = [](const platform::FontStyleInfo& s) { return s.weight * 10 + (s.italic != 0 ? 1 : 0); };
    // The same swapping passes as in ListVariations, with the key computed as a number: 700 * 10 +
    // 1 = 7001. Both must keep one rule, or the two orders drift apart.
    for (size_t pass = 1; pass < styles.size(); ++pass)
        for (size_t j = 1; j < styles.size(); ++j)
            if (key(styles[j - 1]) > key(styles[j])) std::swap(styles[j - 1], styles[j]);
    return styles;
}

void ListVariations() {
    fontstylelistbox.items.clear();
    fontstylesortlistbox.items.clear();
    fontstylelistbox.listIndex = fontstylesortlistbox.listIndex = -1;
    std::string family = selectedRow(fontfamilielistbox);
    if (family.empty()) return;
    // What follows the dashes is not part of the name to enumerate: "Foo -- Bar" is looked up as
    // "Foo".
    if (const size_t dashes = family.find(" -- "); dashes != std::string::npos) family.resize(dashes);
    enumerateFontFamilies(family, stylesOfFamily, fontFamilyEnumProc);
    std::vector<std::string>& styles = fontstylelistbox.items;
    std::vector<std::string>& keys = fontstylesortlistbox.items;
    // The keys are compared as numbers, since as text "10000" would come before "4001". Equal keys
    // do not swap and keep the order of the enumeration.
    for (size_t pass = 1; pass < keys.size(); ++pass)
        for (size_t j = 1; j < keys.size(); ++j)
            if (vb::val(keys[j - 1]) > vb::val(keys[j])) {
                std::swap(keys[j - 1], keys[j]);
                std::swap(styles[j - 1], styles[j]);
            }
}

void fontfamilielistbox_Click() {
    ListVariations();
    if (!fontstylelistbox.items.empty()) selectStyleRow(0);
    showState();
}

void fontstylelistbox_Click() {
    // The click this handler causes itself: the flag is taken back and nothing else runs,
    // otherwise the handler would call itself without end.
    if (skipStyleClick) {
        skipStyleClick = false;
        return;
    }
    // Kept now because ListVariations empties both style lists and sets their rows to -1.
    const int16_t styleRow = fontstylelistbox.listIndex;
    if (styleRow < 0) return;
    chosenFamily = selectedRow(fontfamilielistbox);
    chosenStyleKey = chosenFamily + "," + selectedRow(fontstylelistbox);
    // Must be empty before ListVariations, whose enumeration fills it from the key; an old style
    // would otherwise survive a key that no font matches.
    chosenStyle.reset();
    ListVariations();
    previewChosenStyle();
    skipStyleClick = true;
    selectStyleRow(styleRow);
    showState();
}

void selectFamilyRow(int16_t row) {
    if (row < -1 || row >= static_cast<int16_t>(fontfamilielistbox.items.size())) platform::raiseError(platform::errInvalidPropertyValue);
    fontfamilielistbox.listIndex = row;
    if (row >= 0) fontfamilielistbox_Click();
}

void selectStyleRow(int16_t row) {
    if (row < -1 || row >= static_cast<int16_t>(fontstylelistbox.items.size())) platform::raiseError(platform::errInvalidPropertyValue);
    fontstylelistbox.listIndex = fontstylesortlistbox.listIndex = row;
    if (row >= 0) fontstylelistbox_Click();
}

// ---- The text and its parameters

void TxtSample_Change() {
    TextLineRecord& r = currentTextLine;
    if (sampleWriteGuard == 0) {
        r.text = TxtSample.caption;
        previewText();
    }
    if (holdsLineBreak(r.text)) {
        enableArcBoxes(false);
        // An arc and several lines exclude each other: a line break zeroes both arc values, and
        // the boxes are written again to show it.
        r.round = r.radius = 0;
        showTextParameters();
    } else {
        enableArcBoxes(true);
    }
    showState();
}

void typeSampleText(const std::string& text) {
    TxtSample.caption = text;
    TxtSample_Change();
}

void alignmentlistbox_Click() {
    // A list without a choice has row -1, which becomes 0, the left row, before the narrowing to
    // an unsigned byte.
    currentTextLine.alignment = static_cast<uint8_t>(std::max<int16_t>(alignmentlistbox.listIndex, 0));
    if (sampleWriteGuard == 0) previewText();
    showState();
}

void selectAlignmentRow(int16_t row) {
    if (row < 0 || row >= static_cast<int16_t>(alignmentlistbox.items.size())) platform::raiseError(platform::errInvalidPropertyValue);
    alignmentlistbox.listIndex = row;
    alignmentlistbox_Click();
}

// A value out of range becomes the default, not the nearest limit. With the width's default of
// 100, "12,5" gives 12.5, while "0" and "2000" both give 100; where the default is 0, a typed 0
// stands.
std::string checknumm(const std::string& typed, float defaultValue, float minValue, float maxValue) {
    std::string text = typed;
    if (const size_t comma = text.find(','); comma != std::string::npos) text[comma] = '.';
    double value = vb::val(text);
    if (!std::isfinite(value)) value = defaultValue;
    if (defaultValue != 0 && value == 0) value = defaultValue;
    if (value < minValue || value > maxValue) value = defaultValue;
    return vb::strDouble(value);
}

commands::ControlState& parameterBox(ParameterBox box) {
    switch (box) {
    case ParameterBox::height: return hoogtebox;
    case ParameterBox::width: return breedbox;
    case ParameterBox::spacing: return spatiebox;
    case ParameterBox::italic: return italicbox;
    case ParameterBox::rotation: return rotationbox;
    case ParameterBox::interline: return interlinebox;
    case ParameterBox::round: return roundbox;
    case ParameterBox::radius: return radiusbox;
    }
    return hoogtebox;
}

void parameterBox_Validate(ParameterBox box) {
    commands::ControlState& control = parameterBox(box);
    // An arc box left as showTextParameters wrote it changes nothing.
    if (box == ParameterBox::round && control.caption == shownRoundText) return;
    // The round box shows its value without the sign and both texts are rounded by their pictures,
    // so reading them back would alter the record although nothing was typed.
    if (box == ParameterBox::radius && control.caption == shownRadiusText) return;
    const BoxRule& rule = ruleOf(box);
    const float defaultValue = box == ParameterBox::height ? heightDefault() : rule.defaultValue;
    control.caption = checknumm(control.caption, defaultValue, rule.minValue, rule.maxValue);
    const double typed = vb::val(control.caption);
    TextLineRecord& r = currentTextLine;
    switch (box) {
    case ParameterBox::height: r.height = storedLength(typed); break;
    case ParameterBox::width: r.widthPercent = static_cast<float>(typed); break;
    case ParameterBox::spacing: r.spacing = static_cast<float>(typed); break;
    case ParameterBox::italic: r.italicAngle = static_cast<float>(typed); break;
    case ParameterBox::rotation:
        r.rotation = static_cast<float>(typed);
        r.spareAngle = 0;
        break;
    case ParameterBox::interline: r.interline = static_cast<float>(typed); break;
    case ParameterBox::round: {
        r.round = static_cast<float>(typed);
        float radius = 0;
        radiusFromRound(2, 0, r.round, radius);
        r.radius = radius;
        break;
    }
    case ParameterBox::radius: {
        float round = 0;
        // A radius of 0 means a straight text: round stays 0 and no conversion is tried.
        if (typed != 0) roundFromRadius(static_cast<float>(typed), round);
        r.round = round;
        r.radius = storedLength(typed);
        break;
    }
    }
    // The preview is unturned and straight and has its own scale, so height, rotation and the arc
    // values do not need a redraw.
    if (rule.redrawsPreview) previewText();
    showTextParameters();
    showState();
}

void showTextParameters() {
    const TextLineRecord& r = currentTextLine;
    const auto write = [](ParameterBox box, float value) {
        parameterBox(box).caption = commands::formatNumber(value, ruleOf(box).picture);
    };
    write(ParameterBox::height, shownLength(r.height));
    write(ParameterBox::width, r.widthPercent);
    write(ParameterBox::spacing, r.spacing);
    write(ParameterBox::italic, r.italicAngle);
    write(ParameterBox::rotation, r.rotation);
    write(ParameterBox::interline, r.interline);
    write(ParameterBox::round, std::fabs(r.round));
    write(ParameterBox::radius, shownLength(r.radius));
    // An alignment past the end of the list leaves its choice alone.
    if (r.alignment < alignmentlistbox.items.size()) alignmentlistbox.listIndex = r.alignment;
    shownRoundText = roundbox.caption;
    shownRadiusText = radiusbox.caption;
    // -1 is shown as black but stays -1 in the record.
    const int32_t colour = r.colour == -1 ? black : r.colour;
    colorbox.backColour = colour;
    render::fillColour = colour;
}

void resetbutton_Click() {
    breedbox.caption = "100";
    spatiebox.caption = italicbox.caption = rotationbox.caption = roundbox.caption = radiusbox.caption = "0";
    interlinebox.caption = "1.7";
    TextLineRecord& r = currentTextLine;
    // The record is filled from the captions, so the two agree; height, font, alignment and colour
    // stay as they are.
    r.widthPercent = static_cast<float>(vb::val(breedbox.caption));
    r.spacing = static_cast<float>(vb::val(spatiebox.caption));
    r.italicAngle = static_cast<float>(vb::val(italicbox.caption));
    r.rotation = static_cast<float>(vb::val(rotationbox.caption));
    r.round = static_cast<float>(vb::val(roundbox.caption));
    r.radius = static_cast<float>(vb::val(radiusbox.caption));
    r.interline = static_cast<float>(vb::val(interlinebox.caption));
    r.spareAngle = 0;
    previewText();
    showState();
}

void previewscalebar_Change() {
    glyphScale = advanceScale = static_cast<float>(previewscalebar.value / 100.0 * 9.99 / 8.05);
    previewText();
    showState();
}

void setPreviewScale(int32_t value) {
    previewscalebar.value = std::clamp(value, previewscalebar.min, previewscalebar.max);
    previewscalebar_Change();
}

// ---- The default text settings

void savedefaultbutton_Click() {
    defaultTextLine = currentTextLine;
    defaultTextLine.text.clear();
    try {
        writeDefaultTextFile(defaultTextLine);
    } catch (const platform::RuntimeError& e) {
        platform::messageBox("The default text settings " + defaultTextFile + " cannot be written: " +
                                 e.description() + "; the file stays as it was.",
                             "Quillomark", platform::buttonsOk);
        return;
    }
    // Kept because the caption serves as a progress sign: it starts with one bar, gains 16 in as
    // many pauses, and is then put back.
    const std::string caption = savedefaultbutton.caption;
    savedefaultbutton.caption = "|";
    showState();
    for (int i = 0; i < 16; ++i) {
        commands::pause(0.1f);
        savedefaultbutton.caption += "|";
        showState();
    }
    savedefaultbutton.caption = caption;
    showState();
}

void getdefaultfontbutton_Click() {
    if (!platform::fileExists(defaultTextFile)) return;
    TextLineRecord& r = currentTextLine;
    // Text and origin belong to the text at hand, so they are kept aside while the rest of the
    // record is replaced.
    const std::string text = r.text;
    const TextPoint origin = r.origin;
    try {
        defaultTextLine = readDefaultTextFile();
    } catch (const platform::RuntimeError& e) {
        platform::messageBox("The default text settings " + defaultTextFile + " cannot be read: " + e.description() +
                                 "; the settings stay as they were.",
                             "Quillomark", platform::buttonsOk);
        return;
    }
    r = defaultTextLine;
    r.outputMode = recordPreviewMode;
    // Emptied so that selecting the font below draws nothing; the text is drawn once it returns
    // through typeSampleText.
    r.text.clear();
    r.origin = origin;
    takeFontKindOfRecord();
    soortfontbox_Click();
    if (systemFont()) {
        double x = 0, y = 0;
        selectTextFont(1, x, y);
    }
    r.text = text;
    typeSampleText(text);
    showTextParameters();
    showState();
}

// ---- Colour, substitution list, font kind

void Kleurbutton_Click() {
    if (hooks.showColourChooser) hooks.showColourChooser();
}

void fontsubstshowbutton_Click() {
    // The form is disabled until fontsubstlistform::unload enables it again.
    form.enabled = false;
    fontsubstlistform::show();
    showState();
}

void soortfontbox_Click() {
    const bool strokeFonts = soortfontbox.listIndex == 1;
    // Also run when the row is already chosen: a stroke font is taken up again, while system fonts
    // are previewed afresh only after a change of kind.
    if (strokeFonts) {
        qlofontslist_Click();
    } else if (ownFontActive != 0) {
        // Back to the system fonts: the style chosen in the lists makes the text's font.
        ownFontActive = 0;
        previewChosenStyle();
    }
    // The stroke fonts' list and heading stand where the system fonts' lists and headings do.
    qlofontslist.visible = qloflistlabel.visible = strokeFonts;
    cmdListTrueType.visible = CmdListFonts.visible = !strokeFonts;
    fontslabel.visible = variationslabel.visible = fontfamilielistbox.visible = fontstylelistbox.visible = !strokeFonts;
    showState();
}

void selectFontKindRow(int16_t row) {
    if (row < 0 || row >= static_cast<int16_t>(soortfontbox.items.size())) platform::raiseError(platform::errInvalidPropertyValue);
    soortfontbox.listIndex = row;
    soortfontbox_Click();
}

void qlofontslist_Click() {
    // No row chosen (the record's font file is not in the folders): the record keeps its path.
    const int16_t row = qlofontslist.listIndex;
    if (row < 0 || static_cast<size_t>(row) >= qlofontsPaths.size()) return;
    const std::string path = qlofontsPaths[static_cast<size_t>(row)];
    ownFontPath = path;
    TextLineRecord& r = currentTextLine;
    // The path in the face name together with font kind 0 is what takeFontKindOfRecord later
    // recognises as a stroke font.
    stringToFaceName(r, path);
    ownFontActive = -1;
    r.fontKind = 0;
    usedfontbox.caption = shownStrokeFontPath(path);
    typefontlabel.caption.clear();
    ongelijklabel.visible = false;
    previewStrokeText();
    showState();
}

void selectOwnFontRow(int16_t row) {
    if (row < 0 || row >= static_cast<int16_t>(qlofontslist.items.size())) platform::raiseError(platform::errInvalidPropertyValue);
    qlofontslist.listIndex = row;
    qlofontslist_Click();
}

// ---- The preview picture

void clearOutpicture() {
    // A clear fills the whole picture; the font selection clears it for every text drawn.
    if (outpictureBlank && outpictureBlankColour == outpicture.backColour) {
        // Skipping the fill must still put the drawing position back to the corner, as lineTo goes
        // on from it.
        outpicture.currentX = outpicture.currentY = 0;
        return;
    }
    outpicture.clear();
    outpictureBlank = true;
    outpictureBlankColour = outpicture.backColour;
}

void outpicturePset(double x, double y) {
    // Cleared with the drawing; a routine that left it set would make the next clearOutpicture
    // skip the fill and keep old marks on the picture.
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

} // namespace text::fontviewform
