#include "import/importreport.h"

#include "files/opendrawing.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "shared/languagetexts.h"

#include <algorithm>

namespace imports {

void countLeftOut(LeftOutTally& tally, const std::string& kind, int64_t count) {
    auto it = std::find_if(tally.begin(), tally.end(), [&](const LeftOut& l) { return l.kind == kind; });
    if (it == tally.end()) {
        tally.push_back({kind, count});
    } else {
        it->count += count;
    }
}

void countTooFarOffToPlace(LeftOutTally& tally, const std::string& kind, int64_t count) {
    countLeftOut(tally, kind + " too far off to place", count);
}

void countFarBelowLeftOut(LeftOutTally& tally, int64_t count) {
    if (count > 0) countLeftOut(tally, startup::languageText(files::textFarLinesLeftOut), count);
}

std::string leftOutText(const LeftOutTally& tally) {
    std::string text;
    for (const LeftOut& l : tally) text += "  " + std::to_string(l.count) + " " + l.kind + "\r\n";
    return text;
}

std::string leftOutReport(const LeftOutTally& tally) {
    return tally.empty() ? "" : "was imported without:\r\n" + leftOutText(tally);
}

std::string leftOutOnlyReport(const LeftOutTally& tally) {
    return tally.empty() ? "" : "Left out:\r\n" + leftOutText(tally);
}

void showLeftOut(const std::string& path, const LeftOutTally& tally) {
    if (tally.empty()) return;
    platform::messageBox(platform::shownPath(path) + "\r\n" + leftOutReport(tally), "Quillomark", platform::buttonsOk);
}

} // namespace imports
