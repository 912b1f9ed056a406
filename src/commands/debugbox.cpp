/*
 * Turns raw storage into coloured text for a diagnostic window and applies the tool-bar colour
 * typed there. The handlers keep no widgets: they read and write namespace-level strings and
 * lists, which a window copies to and from its controls around the calls. Paging handlers go
 * through moveTo, which clamps dumpFirstRow and calls dumpPointArray to rebuild the page, counters
 * and lists. Because the storage can change between calls, each dump checks the first row again
 * before it reads.
 */
#include "commands/debugbox.h"

#include "commands/mainwindowlayout.h"
#include "commands/menufile.h"
#include "shared/windowsettings.h"
#include "shared/selection.h"
#include "platform/vbrules.h"
#include "shared/infowindow.h"
#include "store/drawingrows.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <cctype>

namespace commands {

bool debugboxVisible = false;
void (*showDebugboxWindow)() = nullptr;
int32_t dumpFirstRow = -2;
std::vector<DebugLine> Pic1;
std::string Text2, Label4;
std::vector<std::string> menulist, figarrlist;
std::string backkeurrood, backkeurgroen, backkeurblauw;

// Leaves showDebugboxWindow and the tool-bar colour as they are; only the window's own state goes
// back to its start.
void resetDebugbox() {
    debugboxVisible = false;
    dumpFirstRow = -2;
    Pic1.clear();
    Text2.clear();
    Label4.clear();
    menulist.clear();
    figarrlist.clear();
    backkeurrood.clear();
    backkeurgroen.clear();
    backkeurblauw.clear();
}

namespace {

constexpr int32_t pageRows = 52;
constexpr int32_t firstPageRow = -2;
constexpr int32_t colourLookBack = 300;
constexpr int32_t lastBufferRow = 299;
constexpr int32_t lastNamedCommandListed = 279;
constexpr int32_t spareSelectionSlots = 30;
constexpr int32_t black = 0;

// Whole numbers are cast to double at the calls, because an int32_t would be ambiguous between
// this overload and the one for float.
std::string number(double v) {
    return vb::strDouble(v);
}

std::string number(float v) {
    return vb::strSingle(v);
}

std::string blanks(size_t n) {
    return std::string(n, ' ');
}

// The first row that puts MAXPUNT on the page's last line: with MAXPUNT 1000 it is 949. It falls
// below -2 when the table is shorter than a page, so callers must guard against that.
int32_t lastFirstRow() {
    return store::MAXPUNT - (pageRows - 1);
}

// A colour's red, green and blue: the low, second and third byte, the higher two taken from
// the colour divided by 256 and 65536 with the quotient cut toward 0 (so -1 gives 255, 0, 0).
void colourParts(int32_t colour, int32_t& red, int32_t& green, int32_t& blue) {
    red = colour & 255;
    green = (colour / 256) & 255;
    blue = (colour / 65536) & 255;
}

// The colouring of the page, run over the rows in order.
struct PageColours {
    int32_t pen = black;
    // The colour the pen takes at the next marker that is not a figure box record: pink after a
    // length has been read, black once that figure has ended.
    int32_t segmentColour = black;
    // Rows since the last marker; inside a box record this count alone tells which field a row
    // holds.
    int32_t sinceMarker = 0;
    int32_t figureEnd = 0;
};

enum class RowRole : uint8_t { plain, marker, fillColour, figureLength };

// Takes row r into the colouring; gives the colour it is printed in and its role.
RowRole advance(PageColours& c, int32_t r, const store::Row& row, int32_t& printColour) {
    if (row.x < 0) {
        c.pen = row.x == static_cast<float>(store::figureBoxCode) ? debugBoxRecordColour : c.segmentColour;
        c.sinceMarker = 0;
        printColour = c.pen;
        return RowRole::marker;
    }
    // The colour is taken before the end test, so the row at figureEnd itself still prints in the
    // figure's colour and black starts on the row after it.
    printColour = c.pen;
    if (r == c.figureEnd) c.segmentColour = c.pen = black;
    ++c.sinceMarker;
    if (c.pen != debugBoxRecordColour) return RowRole::plain;
    if (c.sinceMarker == 3) return RowRole::fillColour;
    if (c.sinceMarker == 4) {
        // With the box marker at row 10, the fill colour is in the y of row 13 and the length in
        // the y of row 14. A length of 20 gives 20 + 14 + 1 = 35 as the figure's end.
        c.figureEnd = vb::CLng(static_cast<double>(row.y) + r + 1);
        c.segmentColour = debugBoxedFigureColour;
        return RowRole::figureLength;
    }
    return RowRole::plain;
}

// A segment that does not start where the one before it ended.
bool brokenChainAt(int32_t r) {
    // A marker with no row before or after it has nothing to compare and counts as unbroken.
    if (r - 1 < 0 || r + 1 >= static_cast<int32_t>(store::drawingRows.size())) return false;
    const store::Row& before = store::drawingRows[static_cast<size_t>(r - 1)];
    const store::Row& after = store::drawingRows[static_cast<size_t>(r + 1)];
    return before.x != after.x || before.y != after.y;
}

// Call it after advance has taken in the same row: the figure length text prints the figureEnd
// that advance has just worked out.
std::string yText(RowRole role, int32_t r, const store::Row& row, const PageColours& c) {
    std::string text = number(row.y);
    switch (role) {
    case RowRole::marker:
        if (brokenChainAt(r)) text += " ***********";
        break;
    case RowRole::fillColour: {
        const int32_t colour = vb::CLng(row.y);
        if (colour == -1) return "-1";
        int32_t red = 0, green = 0, blue = 0;
        colourParts(colour, red, green, blue);
        return number(static_cast<double>(red)) + "," + number(static_cast<double>(green)) + "," +
               number(static_cast<double>(blue));
    }
    case RowRole::figureLength:
        text += " - " + number(static_cast<double>(c.figureEnd));
        break;
    case RowRole::plain:
        break;
    }
    return text;
}

void dumpRows() {
    Pic1.clear();
    PageColours colours;
    int32_t ignored = 0;
    // The colouring depends on earlier rows, so up to 300 rows above the page are run through
    // advance without printing. A box record further back than that does not colour the page.
    const int32_t from = std::max(0, dumpFirstRow - colourLookBack);
    // The loops index drawingRows directly, so the whole span is checked first. A page starting at
    // -2 reads rows 0 to 49.
    store::checkRowRange(from, dumpFirstRow + pageRows - 1);
    for (int32_t r = from; r < dumpFirstRow; ++r)
        advance(colours, r, store::drawingRows[static_cast<size_t>(r)], ignored);

    for (int32_t r = dumpFirstRow; r < dumpFirstRow + pageRows; ++r) {
        DebugLine line;
        line.push_back({number(static_cast<double>(r)), debugRowNumberColour});
        if (r < 0) {
            // Rows -2 and -1 do not exist in drawingRows; two empty cells keep the segmentBuf
            // values in their usual print zones.
            line.push_back({"", colours.pen});
            line.push_back({"", colours.pen});
        } else {
            const store::Row& row = store::drawingRows[static_cast<size_t>(r)];
            int32_t pen = black;
            const RowRole role = advance(colours, r, row, pen);
            line.push_back({number(row.x), pen});
            line.push_back({yText(role, r, row, colours), pen});
        }
        // segmentBuf is read from slot -2 up to 299, the overlay rows only from 0; later page rows
        // end after the drawing columns.
        if (r <= lastBufferRow) {
            const store::Row& slot = store::segmentBuf.at(r);
            line.push_back({number(static_cast<double>(r)), debugRowNumberColour});
            line.push_back({number(slot.x), black});
            line.push_back({number(slot.y), black});
            if (r >= 0) {
                const store::Row& overlay = store::overlayRowAt(r);
                line.push_back({number(static_cast<double>(r)), debugRowNumberColour});
                line.push_back({number(overlay.x), black});
                line.push_back({number(overlay.y), black});
            }
        }
        Pic1.push_back(std::move(line));
    }
}

void fillCounters() {
    using store::MAXPOINTER, store::MAXPUNT, store::MAXZOEK, store::MINDERPUNT;
    Label4 = "MAXPUNT& = " + number(static_cast<double>(MAXPUNT)) + "         MAXPOINTER& = " +
             number(static_cast<double>(MAXPOINTER)) + "       " +
             "aantalfiguren=" + number(static_cast<double>(edit::aantalfiguren)) +
             "     tekstgeselekteerd=" + number(static_cast<double>(edit::tekstgeselekteerd)) + "\r\n" +
             "MAXZOEK& = " + number(static_cast<double>(MAXZOEK)) + "        MINDERPUNT& = " +
             number(static_cast<double>(MINDERPUNT)) + "              selektet%" +
             number(static_cast<double>(edit::selektet));
}

// commandNames must hold at least 280 entries, since the index is not checked here.
void fillCommandNames() {
    menulist.clear();
    for (int32_t n = 0; n <= lastNamedCommandListed; ++n) {
        const auto& names = commandNames[static_cast<size_t>(n)];
        menulist.push_back(number(static_cast<double>(n)) + "   " + names[0] + "    " + names[1]);
    }
}

// The rows a selection entry names, as the page would print them; a start row outside the
// table shows nothing rather than stopping the window.
std::string startRowX(float startRow) {
    const int32_t r = vb::CLng(startRow);
    if (r < 0 || r >= static_cast<int32_t>(store::drawingRows.size())) return "";
    return number(store::drawingRows[static_cast<size_t>(r)].x);
}

// Slots in use come first, then spare ones marked "leeg" (empty), whose old contents still show.
// With 3 figures, slots 0 to 2 are in use and 3 to 33 are spare, if the list reaches that far.
void fillSelectionList() {
    figarrlist.clear();
    // The list stops at its last slot even when the spare slots would run past it.
    const int32_t last = std::min(edit::aantalfiguren + spareSelectionSlots, edit::selectionListLast);
    for (int32_t w = 0; w <= last; ++w) {
        const edit::SelectionEntry& e = edit::selectionList[static_cast<size_t>(w)];
        const std::string slot = number(static_cast<double>(w));
        if (w < edit::aantalfiguren)
            figarrlist.push_back(slot + blanks(9) + number(e.startRow) + blanks(12) + number(e.endRow) +
                                 blanks(4) + startRowX(e.startRow) + blanks(6) + number(e.endRow - e.startRow));
        else
            figarrlist.push_back(slot + " leeg  " + number(e.startRow) + blanks(13) + number(e.endRow));
    }
}

int32_t limited(int64_t row, int64_t low, int64_t high) {
    return static_cast<int32_t>(std::clamp(row, low, high));
}

// Takes 64 bits so that adding a step to dumpFirstRow cannot overflow before the clamp. The inner
// max keeps the upper bound from falling below the lower one on a short table, which std::clamp
// does not allow.
void moveTo(int64_t row) {
    dumpFirstRow = limited(row, firstPageRow, std::max<int64_t>(firstPageRow, lastFirstRow()));
    dumpPointArray();
}

// The whole number in a colour box, held to 0 .. 255; none keeps the part it had.
int32_t partFrom(const std::string& text, int32_t kept) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return kept;
    size_t j = i;
    if (text[j] == '-' || text[j] == '+') ++j;
    const size_t digits = j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
        ++j;
    // A lone sign or anything but blanks after the digits keeps the old part, so "12.5" changes
    // nothing, while " 40 " gives 40.
    if (j == digits || text.find_first_not_of(' ', j) != std::string::npos) return kept;
    // Clamped as a double before the cast, so a very long number cannot overflow: "300" gives 255
    // and "-5" gives 0.
    return static_cast<int32_t>(std::clamp(vb::val(text), 0.0, 255.0));
}

} // namespace

void dumpPointArray() {
    // A start outside the table goes to the top, while one merely too near the end moves back to a
    // full page. With MAXPUNT 1000, 1001 becomes -2 and 980 becomes 949.
    if (dumpFirstRow < firstPageRow || dumpFirstRow > store::MAXPUNT) dumpFirstRow = firstPageRow;
    if (dumpFirstRow > lastFirstRow()) dumpFirstRow = std::max(firstPageRow, lastFirstRow());
    // Written after the limits are applied, so the box shows the row really used and not the one
    // asked for.
    Text2 = number(static_cast<double>(dumpFirstRow));
    dumpRows();
    fillCounters();
    fillCommandNames();
    fillSelectionList();
}

// The state is filled before the window is called, so the dump is complete even when no window
// function is set.
void debuug(int32_t row) {
    dumpFirstRow = row;
    debugboxVisible = true;
    dumpPointArray();
    if (showDebugboxWindow) showDebugboxWindow();
}

void debugbox_Form_Activate() {
    // Only activation moves a page at row 0 up to -2; paging to row 0 with the buttons or keys
    // leaves it there.
    if (dumpFirstRow == 0) dumpFirstRow = firstPageRow;
    dumpPointArray();
    int32_t red = 0, green = 0, blue = 0;
    colourParts(toolbarBackColour, red, green, blue);
    backkeurrood = std::to_string(red);
    backkeurgroen = std::to_string(green);
    backkeurblauw = std::to_string(blue);
}

// Clears only the flag; the page position and texts stay for the next time the window shows.
void debugbox_Hide() {
    debugboxVisible = false;
}

void debugbox_Command1_Click() {
    // The bounds of 1e12 keep the conversion to a 64-bit integer defined for huge input; moveTo
    // then applies the real limits. Halves round to the even row, so 2.5 goes to 2.
    moveTo(static_cast<int64_t>(vb::roundHalfEven(std::clamp(vb::val(Text2), -1e12, 1e12))));
}

void debugbox_Command2_Click() {
    moveTo(static_cast<int64_t>(dumpFirstRow) + 16);
}

void debugbox_Form_KeyPress(int16_t characterCode) {
    // A step of 40 on a page of 52 leaves 12 rows of the previous page in view, except where the
    // limits shorten the step. Other characters do not even refresh the dump.
    if (characterCode == '+') moveTo(static_cast<int64_t>(dumpFirstRow) + 40);
    if (characterCode == '-') moveTo(static_cast<int64_t>(dumpFirstRow) - 40);
}

void debugbox_backkleurbutton_Click() {
    int32_t red = 0, green = 0, blue = 0;
    // The parts start from the present colour, which gives partFrom its value to keep for an
    // unreadable box.
    colourParts(toolbarBackColour, red, green, blue);
    red = partFrom(backkeurrood, red);
    green = partFrom(backkeurgroen, green);
    blue = partFrom(backkeurblauw, blue);
    // The reverse of colourParts, valid because each part is within 0 to 255: 10, 20 and 30 give
    // 10 + 5120 + 1966080 = 1971210.
    toolbarBackColour = red + 256 * green + 65536 * blue;
    zetbackkleur();
}

void debugPixelProbe(const std::function<int32_t(int32_t, int32_t)>& pixelAt, double x, double y) {
    // The position is rounded to whole pixels once, so the pixel read and the position reported
    // agree.
    const int32_t px = vb::CLng(x), py = vb::CLng(y);
    int32_t red = 0, green = 0, blue = 0;
    colourParts(pixelAt(px, py), red, green, blue);
    startup::infoText = "plek:" + number(static_cast<double>(px)) + number(static_cast<double>(py)) + "\r\n" +
                        "color" + number(static_cast<double>(red)) + number(static_cast<double>(green)) +
                        number(static_cast<double>(blue));
    startup::showInfoWindow();
}

} // namespace commands
