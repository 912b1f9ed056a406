/*
 * Tallies left-out kinds by name and checks both the text built from them and the message box
 * showing it.
 */
#include "import/importreport.h"

#include "platform/dialogs.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

namespace {

using ImportReport = qmtest::QmTest;

TEST_F(ImportReport, KindsAreCountedInTheOrderFirstMetAndShownInOneBox) {
    imports::LeftOutTally tally;
    imports::showLeftOut("plot.plt", tally);
    EXPECT_TRUE(platform::shownMessages.empty()) << "nothing left out, no box";

    imports::countLeftOut(tally, "LWPOLYLINE entities");
    imports::countLeftOut(tally, "SPLINE entities", 2);
    // No number counts as one, so 1 + 5999 gives 6000 on the kind's first line.
    imports::countLeftOut(tally, "LWPOLYLINE entities", 5999);
    EXPECT_EQ(imports::leftOutText(tally), "  6000 LWPOLYLINE entities\r\n  2 SPLINE entities\r\n");

    imports::showLeftOut("plot.plt", tally);
    // Must stop the test on failure, since the next check reads element 0.
    ASSERT_EQ(platform::shownMessages.size(), 1u);
    EXPECT_NE(platform::shownMessages[0].text.find("was imported without:\r\n  6000 LWPOLYLINE"), std::string::npos)
        << platform::shownMessages[0].text;
}

} // namespace
