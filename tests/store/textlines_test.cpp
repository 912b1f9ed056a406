/*
 * Checks the table of text records and the text blocks that name them. A block is a -20 marker
 * row, four corner rows and an index row holding the record's slot number, so moving a record
 * means rewriting that row in the drawing or the overlay. The fixture tests put rows and records
 * into the shared tables, recount the used rows and then compact, search, grow or undo. The plain
 * tests need no tables: they compare single records, trim texts, and take face names into and out
 * of their 32-byte field.
 */
#include "platform/littleendian.h"
#include "store/defaulttextline.h"
#include "store/drawingrows.h"
#include "store/rowhelpers.h"
#include "store/segmentbuffer.h"
#include "render/undoring.h"
#include "support/testenv.h"
#include "store/textlines.h"

#include <array>
#include <iterator>
#include <limits>
#include <string>
#include <utility>

namespace {

using qmtest::putRows;
using qmtest::sameRow;
using store::Row;

// Each test starts from a drawing that holds just the outline in rows 1 to 6, which is why figures
// are put from row 7 on.
class TextLineCompaction : public qmtest::QmTest {
  protected:
    void SetUp() override {
        qmtest::QmTest::SetUp();
        qmtest::layOutline();
        store::recountUsedRows();
    }
    // Slot 0 is never used, so the table has one entry more than its capacity. Slots 1 to used get
    // the texts t1, t2 and so on, which shows later whether a record kept its place; the others
    // stay empty and count as free.
    static void useSlots(int32_t capacity, int32_t used) {
        text::textLineCapacity = static_cast<int16_t>(capacity);
        text::textLines.assign(static_cast<size_t>(capacity) + 1, text::TextLineRecord{});
        for (int32_t t = 1; t <= used; ++t)
            text::textLines[static_cast<size_t>(t)].text = "t" + std::to_string(t);
    }
    static int16_t compact() {
        // No compaction can give -5, so a count that was never written would show up in the
        // expectations.
        int16_t count = -5;
        text::compactTextLines(count);
        return count;
    }
};

TEST_F(TextLineCompaction, CountAndCapacity) {
    struct Case {
        int32_t capacity, used;
        int16_t count, newCapacity;
    };
    // The new capacity is the count rounded up to a multiple of ten, and at least ten: 23 records
    // give 30, whether the table had 40 slots or 23, and 0 records still give 10. At 5001 records
    // the rounding stops, so the capacity is 5001 and not 5010. No record here has a block; they
    // stay because no free slot lies before them.
    const Case cases[] = {
        {10, 0, 0, 10}, {40, 23, 23, 30}, {10, 10, 10, 10}, {5010, 5001, 5001, 5001}, {23, 23, 23, 30}};
    for (const Case& c : cases) {
        useSlots(c.capacity, c.used);
        EXPECT_EQ(compact(), c.count) << c.used;
        EXPECT_EQ(text::textLineCapacity, c.newCapacity) << c.used;
        EXPECT_EQ(text::textLines.size(), static_cast<size_t>(c.newCapacity) + 1) << c.used;
        if (c.used > 0) {
            EXPECT_EQ(text::textLines[static_cast<size_t>(c.used)].text, "t" + std::to_string(c.used));
        }
    }
}

// Slots 1 and 2 are free, so record 3 moves to slot 1 and slot 3 is emptied. The block starts at
// overlay row 4, which puts its index row at row 9, and that row must change from (3, 3) to (1, 1)
// or the block would name an empty record.
TEST_F(TextLineCompaction, ARecordMovesIntoTheFirstFreeSlotAndItsBlockFollows) {
    // A polyline the search jumps over, then the block naming record 3 in the overlay.
    putRows(7, {{-2, 2}, {1, 1}, {2, 2}});
    store::recountUsedRows();
    putRows(store::overlayRows, 1,
            {{-2, 2}, {1, 1}, {2, 2}, {-20, 5}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {3, 3}});
    store::recountOverlayRows();
    text::textLines[3].text = "moved";
    EXPECT_EQ(compact(), 1);
    EXPECT_EQ(text::textLines[1].text, "moved");
    EXPECT_EQ(text::textLines[3].text, "");
    EXPECT_TRUE(sameRow(store::overlayRows[9], Row{1, 1}));
    EXPECT_EQ(text::textLineCapacity, 10);
}

// Record 1 has no free slot before it and stays although no block names it. Slots 2 to 4 are free,
// so record 5 needs a block to be moved and is dropped for lack of one. Record 6 is named by the
// index row at 12 and moves to slot 2, which leaves a count of 2.
TEST_F(TextLineCompaction, ARecordWithoutABlockIsDroppedOnlyBehindAHole) {
    text::textLines[1].text = "kept without a block";
    text::textLines[5].text = "dropped";
    putRows(7, {{-20, 5}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {6, 6}});
    text::textLines[6].text = "named";
    store::recountUsedRows();
    EXPECT_EQ(compact(), 2);
    EXPECT_EQ(text::textLines[1].text, "kept without a block");
    EXPECT_EQ(text::textLines[2].text, "named");
    EXPECT_EQ(text::textLines[5].text, "");
    EXPECT_EQ(text::textLines[6].text, "");
    EXPECT_TRUE(sameRow(store::drawingRows[12], Row{2, 2}));
}

// The index is both input and result: it keeps its value when a block names that record and
// becomes -1 otherwise. The polyline fills rows 7 to 9, so the cursor lands on the block's marker
// at row 10, not on its index row.
TEST_F(TextLineCompaction, FindingABlockSetsTheCursorOrGivesMinusOne) {
    putRows(7, {{-2, 2}, {1, 1}, {2, 2}, {-20, 5}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {4, 4}});
    store::recountUsedRows();
    int16_t index = 4;
    text::findTextFigure(index);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(store::curRow, 10);
    index = 3;
    text::findTextFigure(index);
    EXPECT_EQ(index, -1);
    // Set again because the failed search overwrote it. The block for record 4 is in the drawing,
    // so the overlay search must not find it.
    index = 4;
    text::findTextFigureInOverlay(index);
    EXPECT_EQ(index, -1);
}

TEST_F(TextLineCompaction, AMarkerWithoutRowsDoesNotHoldTheSearch) {
    // A search that stepped by the marker's count plus one would go back two rows from the count
    // of -3 and never end. It has to move on past rows 7 and 8 to reach the block at row 9.
    putRows(7, {{-2, 0}, {-2, -3}, {-20, 5}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}});
    store::recountUsedRows();
    int16_t index = 1;
    text::findTextFigure(index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(store::curRow, 9);
}

// A damaged index row names no record instead of reaching outside the table.
TEST_F(TextLineCompaction, AnIndexRowNamesTheNearestSlotOrNone) {
    useSlots(20, 0);
    text::textLines.resize(16); // slots 16..20 of the capacity are missing
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float index;
        int slot; // 0: none
    };
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4, and 0.5 gives 0, which is no
    // slot. 15.5 rounds to 16, which is within the capacity of 20 but past the last entry of the
    // shortened table, so the real size counts too. 40000 does not fit in 16 bits, and NaN and
    // infinity have no nearest slot.
    const Case cases[] = {{1.0f, 1},  {2.5f, 2},  {3.5f, 4},  {0.5f, 0},  {0.51f, 1}, {-1.0f, 0},
                          {15.4f, 15}, {15.5f, 0}, {21.0f, 0}, {40000.0f, 0}, {nan, 0},  {inf, 0}};
    for (const Case& c : cases) {
        const text::TextLineRecord* r = text::textLineNamedBy(c.index);
        if (c.slot == 0)
            EXPECT_EQ(r, nullptr) << c.index;
        else
            EXPECT_EQ(r, &text::textLines[static_cast<size_t>(c.slot)]) << c.index;
    }
}

} // namespace

TEST_F(TextLineCompaction, AFullTableGrowsByTenForAFreeSlotAndUndoTakesItBack) {
    useSlots(20, 13);
    // An empty text is what makes a slot free, so slot 4 is found before the unused slots from 14
    // on, and the table need not grow.
    text::textLines[4].text.clear();
    EXPECT_EQ(text::findFreeTextLineSlot(), 4);
    EXPECT_EQ(text::textLineCapacity, 20);

    useSlots(10, 10);
    std::string caption = "x";
    // The state is saved before the search, because the search itself enlarges the full table and
    // the undo has to bring back the capacity of 10.
    store::pushUndoState(caption, 1, 0, 0, 0);
    EXPECT_EQ(text::findFreeTextLineSlot(), 11);
    EXPECT_EQ(text::textLineCapacity, 20);
    // Stops the test on a wrong size, since the loops below index up to slot 20.
    ASSERT_EQ(text::textLines.size(), 21u);
    for (int32_t t = 1; t <= 10; ++t) EXPECT_EQ(text::textLines[static_cast<size_t>(t)].text, "t" + std::to_string(t));
    for (int32_t t = 11; t <= 20; ++t) EXPECT_TRUE(text::textLines[static_cast<size_t>(t)].text.empty());
    text::textLines[11].text = "new";
    text::textLines[2].text = "changed";
    // Takes back both the growth and the edits: slot 11 goes with the added ten, and record 2
    // reads t2 again.
    store::undo();
    EXPECT_EQ(text::textLineCapacity, 10);
    for (int32_t t = 1; t <= 10; ++t) EXPECT_EQ(text::textLineAt(t).text, "t" + std::to_string(t));
}

namespace {

using text::TextLineRecord;

// Every field of the record set to a value of its own, so that a change of one is seen alone.
TextLineRecord everyFieldSet() {
    TextLineRecord r;
    // These values must differ from the ones the change list in the next test writes, or a change
    // there would change nothing.
    r.fontKind = 1;
    text::stringToFaceName(r, "DejaVu Sans");
    r.italic = 255;
    r.weight = 700;
    r.underline = 1;
    r.strikeOut = 1;
    r.pitchAndFamily = 0x27;
    r.text = "abc\r\ndef";
    r.origin = {1.5f, 2.5f};
    r.baseStart = {3.5f, 4.5f};
    r.baseEnd = {5.5f, 6.5f};
    r.topEnd = {7.5f, 8.5f};
    r.topEndSlanted = {9.5f, 10.5f};
    r.x1 = 11.5f;
    r.y1 = 12.5f;
    r.x2 = 13.5f;
    r.y2 = 14.5f;
    r.alignment = 1;
    r.height = 15.5f;
    r.widthPercent = 90.0f;
    r.italicAngle = 12.0f;
    r.spacing = 0.75f;
    r.rotation = 30.0f;
    r.interline = 1.25f;
    r.round = -45.0f;
    r.radius = 88.0f;
    r.spareAngle = 5.0f;
    r.reserved1 = -123456;
    r.colour = 0x00FF8040;
    r.reserved2 = -7;
    r.outputMode = 2;
    r.fontMismatch = 1;
    return r;
}

// A field added to the record needs a value in everyFieldSet and a row here. Besides the four
// corner points, spareAngle is also left out of the comparison. The height changes by a single
// float step, which shows that no tolerance is applied, and the face name counts in all 32 bytes,
// even those after its NUL.
TEST(TextLineRecords, EveryComparedFieldAloneMakesRecordsDifferAndTheCornerPointsDoNot) {
    struct Case {
        const char* field;
        void (*change)(TextLineRecord&);
        bool differ;
    };
    const Case cases[] = {
        {"fontKind", [](TextLineRecord& r) { r.fontKind = 0; }, true},
        {"faceName first byte", [](TextLineRecord& r) { r.faceName[0] = 'd'; }, true},
        {"faceName byte after the NUL", [](TextLineRecord& r) { r.faceName[20] = 'x'; }, true},
        {"faceName last byte", [](TextLineRecord& r) { r.faceName[31] = 0xFF; }, true},
        {"italic", [](TextLineRecord& r) { r.italic = 0; }, true},
        {"weight", [](TextLineRecord& r) { r.weight = 400; }, true},
        {"underline", [](TextLineRecord& r) { r.underline = 0; }, true},
        {"strikeOut", [](TextLineRecord& r) { r.strikeOut = 0; }, true},
        {"pitchAndFamily", [](TextLineRecord& r) { r.pitchAndFamily = 0x22; }, true},
        {"text in another case", [](TextLineRecord& r) { r.text = "ABC\r\nDEF"; }, true},
        {"text one line shorter", [](TextLineRecord& r) { r.text = "abc"; }, true},
        {"origin x", [](TextLineRecord& r) { r.origin.x = 1.25f; }, true},
        {"origin y", [](TextLineRecord& r) { r.origin.y = 2.25f; }, true},
        {"x1", [](TextLineRecord& r) { r.x1 = 0; }, true},
        {"y1", [](TextLineRecord& r) { r.y1 = 0; }, true},
        {"x2", [](TextLineRecord& r) { r.x2 = 0; }, true},
        {"y2", [](TextLineRecord& r) { r.y2 = 0; }, true},
        {"alignment", [](TextLineRecord& r) { r.alignment = 2; }, true},
        {"height", [](TextLineRecord& r) { r.height = 15.500001f; }, true},
        {"widthPercent", [](TextLineRecord& r) { r.widthPercent = -90.0f; }, true},
        {"italicAngle", [](TextLineRecord& r) { r.italicAngle = 0; }, true},
        {"spacing", [](TextLineRecord& r) { r.spacing = 0; }, true},
        {"rotation", [](TextLineRecord& r) { r.rotation = 0; }, true},
        {"interline", [](TextLineRecord& r) { r.interline = 1.5f; }, true},
        {"round", [](TextLineRecord& r) { r.round = 45.0f; }, true},
        {"radius", [](TextLineRecord& r) { r.radius = 0; }, true},
        {"reserved1", [](TextLineRecord& r) { r.reserved1 = 0; }, true},
        {"colour", [](TextLineRecord& r) { r.colour = -1; }, true},
        {"reserved2", [](TextLineRecord& r) { r.reserved2 = 0; }, true},
        {"outputMode", [](TextLineRecord& r) { r.outputMode = 1; }, true},
        {"fontMismatch", [](TextLineRecord& r) { r.fontMismatch = 0; }, true},
        {"baseStart", [](TextLineRecord& r) { r.baseStart = {0, 0}; }, false},
        {"baseEnd", [](TextLineRecord& r) { r.baseEnd = {0, 0}; }, false},
        {"topEnd", [](TextLineRecord& r) { r.topEnd = {0, 0}; }, false},
        {"topEndSlanted", [](TextLineRecord& r) { r.topEndSlanted = {0, 0}; }, false},
        {"spareAngle", [](TextLineRecord& r) { r.spareAngle = 0; }, false},
        {"nothing", [](TextLineRecord&) {}, false},
    };
    const TextLineRecord a = everyFieldSet();
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the changes from adding up.
        TextLineRecord b = a;
        c.change(b);
        EXPECT_EQ(text::textLinesDiffer(a, b), c.differ) << c.field;
        EXPECT_EQ(text::textLinesDiffer(b, a), c.differ) << c.field << ", the other way";
    }
    // Floats compare by value: 0 and -0 are the same number.
    TextLineRecord zero = a, minusZero = a;
    // The two zeros differ in their sign bit, so a bytewise comparison would tell them apart.
    zero.rotation = 0.0f;
    minusZero.rotation = -0.0f;
    EXPECT_FALSE(text::textLinesDiffer(zero, minusZero));
}

TEST(TextLineRecords, TrailingEmptyLinesGoAndAnEmptyTextBecomesTwoBlanks) {
    // A text that begins with a line end first gets a blank in front, so two bare line ends become
    // a blank and two line ends, and trimming leaves the blank. The last case gives its length
    // because a plain literal would end at the NUL.
    const std::pair<std::string, std::string> cases[] = {
        {"\r\nAB\r\n\r\n", " \r\nAB"},
        {"", "  "},
        {"\r\n\r\n", " "}, // the blank put in front stays
        {"AB\r\nC", "AB\r\nC"},
        {"AB\r\n", "AB"},
        {"AB\n\r", "AB\n\r"}, // only CR LF pairs count as line ends
        {"AB\r\n\r", "AB\r\n\r"},
        {std::string("A\0B\r\n", 5), std::string("A\0B", 3)},
    };
    for (const auto& [in, out] : cases) {
        std::string s = in;
        text::trimTrailingEmptyLines(s);
        EXPECT_EQ(s, out) << '"' << in << '"';
    }
}

TEST(TextLineRecords, FaceNamesGoInAndOutOfTheirFixedField) {
    TextLineRecord r;
    std::string name;
    // NUL bytes in the middle do not end the name.
    const uint8_t arial[] = {'A', 'r', 0, 'i', 'a', 'l'};
    std::copy(std::begin(arial), std::end(arial), r.faceName.begin());
    text::faceNameToString(r, name);
    EXPECT_EQ(name, "Arial");

    // A longer name keeps its first 32 characters and no NUL; a shorter one clears the rest.
    const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    text::stringToFaceName(r, forty);
    EXPECT_EQ(std::string(r.faceName.begin(), r.faceName.end()), forty.substr(0, 32));
    // The name before filled all 32 bytes, so any byte not cleared would show among the 29 NULs
    // expected here.
    text::stringToFaceName(r, "Ab\xE9");
    EXPECT_EQ(std::string(r.faceName.begin(), r.faceName.end()), std::string("Ab\xE9") + std::string(29, '\0'));
    text::stringToFaceName(r, "");
    // The extra parentheses keep the macro from splitting its argument at the comma in the
    // template list.
    EXPECT_EQ(r.faceName, (std::array<uint8_t, 32>{}));
    // Every byte value goes in as it is.
    std::string allHigh(32, '\0');
    // Runs from 0x80 to 0xFC in steps of 4, so no byte is NUL and the name comes back at its full
    // 32 characters.
    for (size_t i = 0; i < 32; ++i) allHigh[i] = static_cast<char>(0x80 + 4 * i);
    text::stringToFaceName(r, allHigh);
    EXPECT_EQ(std::string(r.faceName.begin(), r.faceName.end()), allHigh);
    text::faceNameToString(r, name);
    EXPECT_EQ(name, allHigh);
}

// The two functions agree when a NUL follows at least one character. They part when there is no
// NUL or it comes first: bytesToTrimmedString then returns the whole input, cutAtNul an empty
// string. Unlike faceNameToString, neither joins the parts around a NUL, so the second case gives
// Ar.
TEST(TextLineRecords, NameFieldsAreCutAtTheirFirstNul) {
    using std::string_literals::operator""s;
    const std::string field32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef";
    struct Case {
        std::string in, trimmed, cut;
    };
    const Case cases[] = {
        {"Arial\0\0\0"s, "Arial", "Arial"},
        {"Ar\0ial\0"s, "Ar", "Ar"},
        {field32, field32, ""},               // without NUL: whole, and nothing before a NUL
        {"\0Arial\0"s, "\0Arial\0"s, ""},     // a first byte NUL: whole, and an empty name
        {std::string(32, '\0'), std::string(32, '\0'), ""},
        {"", "", ""},
        {"\xC0\xFF\0x"s, "\xC0\xFF", "\xC0\xFF"},
    };
    for (const Case& c : cases) {
        // The size is reported instead of the text, as the inputs contain NULs and unprintable
        // bytes.
        EXPECT_EQ(text::bytesToTrimmedString(c.in), c.trimmed) << c.in.size() << " bytes";
        EXPECT_EQ(text::cutAtNul(c.in), c.cut) << c.in.size() << " bytes";
    }
}

// A 32-character face name has no closing NUL in the file and comes back whole.
TEST(TextLineRecords, AFaceNameFillingItsFieldSurvivesPackingAndUnpacking) {
    TextLineRecord r = everyFieldSet();
    text::stringToFaceName(r, "A face name of 32 characters ...");
    const std::string packed = text::packTextLine(r);
    // The name starts at offset 1 of the packed record, after a single byte, and takes exactly 32
    // bytes with no terminator.
    EXPECT_EQ(packed.substr(1, 32), "A face name of 32 characters ...");
    platform::LittleEndianReader in(packed);
    const TextLineRecord back = text::unpackTextLine(in);
    EXPECT_EQ(back.faceName, r.faceName);
    // Covers the other compared fields as well; the corner points and spareAngle could change in
    // packing without failing here.
    EXPECT_FALSE(text::textLinesDiffer(back, r));
    std::string name;
    text::faceNameToString(back, name);
    EXPECT_EQ(name, "A face name of 32 characters ...");
}

} // namespace
