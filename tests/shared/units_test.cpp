// The display unit: the captions that show lengths in it, the texts renamed from "cm.", and a
// language file that is gone by the time the unit changes.
#include "shared/units.h"
#include "commands/unitchange.h"

#include "commands/mainwindowlayout.h"
#include "shared/mainwindowstate.h"
#include "shared/selection.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "render/rulers.h"
#include "startup/languagefile.h"
#include "shared/languagetexts.h"
#include "store/workarea.h"
#include "support/testenv.h"
#include "text/fontviewform.h"

namespace {

using namespace commands;

class DisplayUnit : public qmtest::QmTest {
  protected:
    void SetUp() override {
        QmTest::SetUp();
        // The file has to exist before the load. Mode 1 keeps "cm." in the texts, so the tests
        // start from the file's own wording.
        writeTexts("Margin");
        startup::loadLanguageTable(1);
        // "Measure in " is exactly 11 characters, the part a refresh keeps; the unit name and the
        // "   U" are written anew behind it.
        tekenmenuitem[0].caption = "Measure in cm.   U";
        store::workAreaMargin = 0.2f;
        edit::outlineDistance = 0.2f;
        edit::outlineMaxAngle = 80.0f;
    }
    // Only text 197 varies between calls, so a changed margin caption shows that the file was read
    // again.
    void writeTexts(const std::string& marginText) {
        writeFile("qlotext.ini", qmtest::languageFile({{20, "Size in cm."},
                                                       {197, marginText},
                                                       {208, "Outline distance"},
                                                       {210, "Max. angle for flattening"},
                                                       {212, "degrees"},
                                                       {535, "Height in cm."},
                                                       {540, "Radius"}}));
    }
};

TEST_F(DisplayUnit, LengthsShowInTheUnitSmallOnesInMmAtCmAndTheAngleInDegrees) {
    struct Case {
        const char* unit;
        const char* name;
        const char* margin;   // the margin and the outline distance, 0.2 cm, with their unit
        const char* measuring;
        const char* sizeText; // text 20, "Size in cm." as reloaded
        const char* height;
        const char* radius;
    };
    // 0.2 cm shows as 2 mm. while the unit is cm., and as 0.2 / 2.54 = 0.0787 in inches. Text 535
    // contains "cm." and gets the long name in its place; text 540 has none, so the short name is
    // added behind it, as in "Radius  in.".
    const Case cases[] = {
        {"cm.", "cm.", "2        mm.", "Measure in cm.   U", "Size in cm.", "Height in cm.", "Radius  cm."},
        {"inch", "inch", "0.0787   inch", "Measure in inch   U", "Size in inch", "Height in inch", "Radius  in."},
        {"mm.", "mm.", "2        mm.", "Measure in mm.   U", "Size in mm.", "Height in mm.", "Radius  mm."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        // Numbers left from the former unit; the change has to clear both labels, or they would be
        // read in the new one.
        selXlabel.caption = selYlabel.caption = "12.5";
        startup::setDisplayUnit(c.unit);
        EXPECT_EQ(startup::unitName, c.name);
        EXPECT_EQ(cminchlabel.caption, c.name);
        EXPECT_EQ(render::xlineaallabel[render::rulerLabelLast].caption, c.name);
        EXPECT_EQ(optimizeMenuItem[1].caption, std::string("Margin  ") + c.margin);
        EXPECT_EQ(outlijnmenuItem[0].caption, std::string("Outline distance  ") + c.margin);
        // The angle is no length, so its number and its "degrees" stay the same in each unit.
        EXPECT_EQ(outlijnmenuItem[1].caption, "Max. angle for flattening  80   degrees");
        EXPECT_EQ(tekenmenuitem[0].caption, c.measuring);
        EXPECT_EQ(startup::languageText(20), c.sizeText);
        EXPECT_EQ(text::fontviewform::hoogtelabel.caption, c.height);
        EXPECT_EQ(text::fontviewform::radiuslabel.caption, c.radius);
        EXPECT_EQ(selXlabel.caption, "");
        EXPECT_EQ(selYlabel.caption, "");
        // Only the first 11 characters of the old caption are kept: a second refresh changes
        // nothing.
        startup::refreshUnitCaptions();
        EXPECT_EQ(tekenmenuitem[0].caption, c.measuring);
        EXPECT_EQ(optimizeMenuItem[1].caption, std::string("Margin  ") + c.margin);
    }
    EXPECT_TRUE(platform::shownMessages.empty());
}

TEST_F(DisplayUnit, AnUnknownUnitTextKeepsTheUnitButReloadsTheTextsAndRewritesTheCaptions) {
    startup::setDisplayUnit("mm.");
    writeTexts("Border");
    // The trailing blank makes this match no unit. The unit stays mm., but the texts are still
    // loaded again, which "Border" in the caption proves.
    startup::setDisplayUnit("inch ");
    EXPECT_EQ(startup::unitName, "mm.");
    EXPECT_EQ(startup::unitNameShort, "mm.");
    // One mm. is 0.1 cm, and the lengths are held in cm.
    EXPECT_FLOAT_EQ(startup::displayUnitFactor, 0.1f);
    EXPECT_EQ(optimizeMenuItem[1].caption, "Border  2        mm.");
    EXPECT_EQ(tekenmenuitem[0].caption, "Measure in mm.   U");
}

TEST_F(DisplayUnit, ALanguageFileGoneSinceTheStartKeepsItsTextsAndIsToldOnce) {
    // SetUp has already loaded the texts, so only the reload caused by the unit change misses the
    // file.
    platform::deleteFile("qlotext.ini");
    startup::setDisplayUnit("inch");
    // The unit changes; the texts stay as loaded, and every caption is still written.
    EXPECT_EQ(startup::unitName, "inch");
    // The failed reload leaves even the old unit in this text, while the menu captions below show
    // the new one because they are put together from the unit name.
    EXPECT_EQ(startup::languageText(20), "Size in cm.");
    EXPECT_EQ(optimizeMenuItem[1].caption, "Margin  0.0787   inch");
    EXPECT_EQ(tekenmenuitem[0].caption, "Measure in inch   U");
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_NE(platform::shownMessages[0].text.find("qlotext.ini"), std::string::npos);
    startup::setDisplayUnit("mm.");
    EXPECT_EQ(startup::unitName, "mm.");
    EXPECT_EQ(startup::languageText(197), "Margin");
    // The second failed reload in a row stays silent, so the count does not move.
    EXPECT_EQ(platform::shownMessages.size(), 1u);

    // Back again, the file is read; gone once more, the user hears of it again.
    writeTexts("Margin");
    startup::setDisplayUnit("cm.");
    EXPECT_EQ(startup::languageText(20), "Size in cm.");
    platform::deleteFile("qlotext.ini");
    startup::setDisplayUnit("inch");
    EXPECT_EQ(platform::shownMessages.size(), 2u);
}

TEST_F(DisplayUnit, TheUnitListSelectedInCodeRunsItsClickAndRefusesAnEntryItLacks) {
    setUnitListIndex(2);
    EXPECT_EQ(cmlistbox.caption, "mm.");
    // The unit follows only if selecting the entry also ran the click handler; the index alone
    // would change just the list.
    EXPECT_EQ(startup::unitName, "mm.");
    // The list has entries 0 to 2, so these are the nearest values outside it on either side.
    for (int16_t wrong : {-1, 3}) {
        try {
            setUnitListIndex(wrong);
            // ADD_FAILURE lets the loop go on to the second value, where FAIL would leave the
            // test.
            ADD_FAILURE() << wrong << " was taken";
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.number(), platform::errInvalidPropertyValue);
        }
    }
    // A refused index leaves the earlier selection in place.
    EXPECT_EQ(cmlistbox.listIndex, 2);
}

} // namespace
