/*
 * Checks small shared helpers: number formatting against a picture, swapping two values, the error
 * box and the reset of the canvas colour.
 */
#include "shared/smallhelpers.h"
#include "platform/dialogs.h"
#include "support/testenv.h"

namespace {

using SmallHelpers = qmtest::QmTest;

TEST(FormatNumber, PictureTable) {
    struct Case { float value; const char* picture; const char* result; };
    // Each result is exactly as long as its picture, filled with blanks or cut: 12345.678 becomes
    // "12345.". Values too small for the picture's decimals get more of them, so 0.001 shows in
    // full, while 0.00001 ends as 0.
    const Case cases[] = {
        {12.3456f, "##0.0#", "12.35 "},    {0.05f, "##0.0#", "0.05  "},       {0.001f, "##0.0#", "0.001 "},
        {0.0004f, "##0.0#", "0.0004"},     {0.00001f, "##0.0#", "0     "},    {0.0f, "##0.0#", "0     "},
        {5.0f, "##0.0#", "5     "},        {-0.25f, "##0.0#", "-0.25 "},      {12345.678f, "##0.0#", "12345."},
        {12.3456f, " ##0.0#", "  12.35"},  {123.4f, " ##0.0#", " 123.4 "},    {0.5f, " ##0.#", "  0.5 "},
        {2.5f, " ####.0#", "    2.5 "},    {-3.14159f, "####.###", "-3.142  "}, {1234.5678f, "####.###", "1234.568"},
    };
    for (const Case& c : cases) EXPECT_EQ(commands::formatNumber(c.value, c.picture), c.result) << c.value << " " << c.picture;
}

TEST(FormatNumber, WideningStopsAtTheFirstCharacter) {
    // point second: one widening at most; point first: none
    EXPECT_EQ(commands::formatNumber(0.004f, "#.#"), "0  ");
    // One widening gives 0.04, cut to the picture's three characters; 0.004 is still zero at two
    // decimals and so shows as a plain 0.
    EXPECT_EQ(commands::formatNumber(0.04f, "#.#"), "0.0");
    EXPECT_EQ(commands::formatNumber(0.4f, ".#"), "0.");
}

TEST(SwapValues, ExchangesAlsoEqualValues) {
    float a = 1.5f, b = -2.0f;
    commands::swapValues(a, b);
    EXPECT_EQ(a, -2.0f);
    EXPECT_EQ(b, 1.5f);
    // Both references name the same variable here, so the exchange must not wipe the value it
    // still has to read.
    commands::swapValues(a, a);
    EXPECT_EQ(a, -2.0f);
}

TEST_F(SmallHelpers, ErrorBoxAndColours) {
    EXPECT_EQ(commands::errorBox("bad segment"), platform::answerOk);
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_EQ(platform::shownMessages[0].title, "ERROR");
    EXPECT_EQ(platform::shownMessages[0].text, "bad segment");
    EXPECT_EQ(platform::shownMessages[0].buttons, platform::buttonsOk);
    commands::canvasBackColour = 0;
    commands::setDrawingColours();
    EXPECT_EQ(commands::canvasBackColour, 0xFFFFFF);
}

} // namespace
