#include "commands/drawingcheck.h"

#include "commands/debugbox.h"
#include "shared/inputstate.h"
#include "shared/messages.h"
#include "render/statusbar.h"
#include "platform/dialogs.h"
#include "platform/vbrules.h"
#include "store/drawingrows.h"

#include <algorithm>
#include <string>

namespace pointedit {

namespace {

constexpr float checkPauseTenths = 4;
// The two box corners of a figure box record; its attribute rows after them may hold -1.
constexpr int32_t recordRowsChecked = 2;

void report(int32_t& lastReportedRow, int32_t row, const std::string& what) {
    lastReportedRow = row;
    commands::debuug(commands::dumpFirstRow);
    platform::messageBox("error in " + vb::strDouble(row) + what, commands::programTitle, platform::buttonsOk);
}

// The first fault from row 1 to MAXZOEK: its row and text, or row 0.
int32_t firstFault(int32_t lastReportedRow, std::string& what) {
    using store::Row;
    const int64_t tableEnd = std::min<int64_t>(store::MAXPUNT, static_cast<int64_t>(store::drawingRows.size()) - 1);
    const int64_t end = std::min<int64_t>(store::MAXZOEK, tableEnd);
    const auto at = [](int64_t r) -> const Row& { return store::drawingRows[static_cast<size_t>(r)]; };
    int64_t r = 1;
    while (r <= end) {
        const Row& row = at(r);
        if (row.x == 0.0f) {
            ++r;
            continue;
        }
        if (!(row.x < 0.0f)) {
            what = "in fily1 = <>0  <>0 ";
            return static_cast<int32_t>(r);
        }
        // Counts are compared as they stand: a count beyond the table is the fault itself,
        // never a reason to read past the table's end.
        const double n = vb::roundHalfEven(row.y);
        if (n == 1 && lastReportedRow != r) {
            what = "eind% = " + vb::strDouble(n);
            return static_cast<int32_t>(r);
        }
        if (!(n >= 0) || static_cast<double>(r) + n > static_cast<double>(tableEnd)) {
            what = "eind% = " + vb::strDouble(n);
            return static_cast<int32_t>(r);
        }
        const auto count = static_cast<int64_t>(n);
        const bool record = vb::roundHalfEven(row.x) == store::figureBoxCode;
        const int64_t last = record ? r + std::min<int64_t>(count, recordRowsChecked) : r + count;
        for (int64_t j = r + 1; j <= last; ++j) {
            const Row& p = at(j);
            if (p.x == 0.0f || p.y == 0.0f) what = "in fily1 = 0  0 ";
            else if (p.x < 0.0f || p.y < 0.0f) what = "in fily1 = <0  <0 ";
            if (!what.empty()) return static_cast<int32_t>(j);
        }
        r += count + 1;
    }
    return 0;
}

} // namespace

void checkDrawing(int32_t& lastReportedRow) {
    commands::showMessage(0, "CHECKING for error in drawing");
    std::string what;
    const int32_t fault = firstFault(lastReportedRow, what);
    if (fault != 0) report(lastReportedRow, fault, what);
    commands::pause(checkPauseTenths);
    commands::updateStatusBar();
}

} // namespace pointedit
