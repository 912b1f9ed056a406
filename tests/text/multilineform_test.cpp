// The table editor's rows and the number texts of its boxes.
#include "shared/units.h"
#include "store/drawingrows.h"
#include "store/textlines.h"
#include "support/testenv.h"
#include "text/multilineform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class MultilineForm : public qmtest::QmTest {};

text::TextLineRecord lineOf(const std::string& body, const char* face, float height, uint8_t alignment) {
    text::TextLineRecord record;
    record.text = body;
    text::stringToFaceName(record, face);
    record.height = height;
    record.widthPercent = 100;
    record.interline = 1.7f;
    record.alignment = alignment;
    return record;
}

TEST_F(MultilineForm, RowsStandInFixedColumns) {
    store::unitCm = 0.1f;
    startup::displayUnitFactor = 1;
    const std::string fields = "12.5  0     100   0     0     0     0     1.7   ";
    struct Case {
        const char* what;
        text::TextLineRecord record;
        int32_t index;
        std::string row;
    };
    const Case cases[] = {
        {"left, a long text cut", lineOf("ABCDEFGHIJKLMNOPQRSTUVWXY", "Arial", 125, 0), 7,
         "  7*ABCDEFGHIJKL Arial           " + fields + "L"},
        {"centre, a short text padded", lineOf("Sign", "Arial", 125, 1), 42,
         " 42*Sign         Arial           " + fields + "C"},
        {"right", lineOf("Sign", "Arial", 125, 2), 999, "999*Sign         Arial           " + fields + "R"},
        {"another alignment has no letter", lineOf("Sign", "Arial", 125, 3), 7,
         "  7*Sign         Arial           " + fields},
        {"CR and LF count, a long face name is cut", lineOf("Open\r\nDaily 9-5", "Liberation Sans Narrow", 125, 0),
         7, "  7*Open\r\nDaily  Liberation Sans " + fields + "L"},
        {"of a larger index its last three digits", lineOf("Sign", "Arial", 125, 0), 1007,
         "007*Sign         Arial           " + fields + "L"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string row = text::multilineform::formatTextLineRow(c.record, c.index);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(row.size(), c.record.alignment <= 2 ? 82u : 81u);
    }
}

TEST_F(MultilineForm, NumberFieldsAreCutAfterTheFifthCharacter) {
    store::unitCm = 0.1f;
    startup::displayUnitFactor = 2.54f; // heights in inches
    auto record = lineOf("Sign", "Arial", 254, 0);
    record.rotation = 4.2333f;
    record.widthPercent = -1000;
    record.italicAngle = -12.5f;
    record.radius = 123456;
    const std::string row = text::multilineform::formatTextLineRow(record, 1);
    EXPECT_EQ(row.substr(33), "10    4.233 -1000 -12.5 0     12345 0     1.7   L");
}

TEST_F(MultilineForm, BoxTextsBecomePlainNumbers) {
    struct Case {
        std::string typed, number, typedAfter;
    } cases[] = {
        {"12,5", "12.5", "12.5"},   {" 7 cm", "7", " 7 cm"},      {"", "0", ""},
        {"cm", "0", "cm"},          {"-3,5,2", "-3.5", "-3.5,2"}, {"1 2", "12", "1 2"},
        {"100", "100", "100"},      {"0,5", ".5", "0.5"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string typed = c.typed;
        EXPECT_EQ(text::multilineform::numberText(typed), c.number);
        EXPECT_EQ(typed, c.typedAfter);
    }
}

} // namespace
