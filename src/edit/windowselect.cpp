#include "edit/windowselect.h"
#include "render/selectiontotals.h"

#include "render/rubberband.h"
#include "shared/selection.h"
#include "platform/vbrules.h"
#include "shared/view.h"
#include "shared/usermessage.h"
#include "store/drawingrows.h"
#include "store/finders.h"
#include "store/segmentbuffer.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace edit {

namespace {

// The window's changes to the selection, made in one go at the end: the entries it takes out
// are marked (found by their start rows), the new ones kept aside; finish leaves the list as
// taking out and appending one by one would, the kept entries in their order, then the new
// ones, the slots that would have been freed set to (0, 0).
class SelectionToggle {
  public:
    explicit SelectionToggle(bool lookUp) : before_(aantalfiguren), removed_(static_cast<size_t>(aantalfiguren)) {
        if (!lookUp) return;
        startIndex_.reserve(static_cast<size_t>(before_));
        for (int32_t j = 0; j < before_; ++j)
            startIndex_.try_emplace(vb::CLng(selectionList[static_cast<size_t>(j)].startRow), j);
    }
    int32_t count() const { return before_ - removedCount_ + static_cast<int32_t>(added_.size()); }
    // True when an entry starts at start: it is taken out.
    bool remove(int32_t start) {
        const auto it = startIndex_.find(start);
        if (it == startIndex_.end() || removed_[static_cast<size_t>(it->second)]) return false;
        removed_[static_cast<size_t>(it->second)] = true;
        ++removedCount_;
        return true;
    }
    void add(int32_t start, int32_t end) {
        added_.push_back({static_cast<float>(start), static_cast<float>(end)});
        peak_ = std::max(peak_, count());
    }
    void finish() {
        int32_t n = 0;
        for (int32_t j = 0; j < before_; ++j)
            if (!removed_[static_cast<size_t>(j)]) selectionEntryAt(n++) = selectionList[static_cast<size_t>(j)];
        for (const SelectionEntry& e : added_)
            selectionEntryAt(n++) = e;
        for (int32_t j = n; j < peak_; ++j)
            selectionEntryAt(j) = SelectionEntry{};
        aantalfiguren = static_cast<int16_t>(n);
    }

  private:
    int32_t before_;
    int32_t peak_ = before_;
    int32_t removedCount_ = 0;
    std::vector<bool> removed_;
    std::vector<SelectionEntry> added_;
    std::unordered_map<int32_t, int32_t> startIndex_;
};

} // namespace

void selectFiguresInWindow(int16_t mode) {
    const SelectionBox saved = selectionBox;
    commands::WindowRect& w = commands::windowRect;
    if (mode == 0) {
        render::screenToWorld(w.x1, w.y1);
        render::screenToWorld(w.x2, w.y2);
        std::swap(w.y1, w.y2);
    }
    SelectionToggle toggle(selektet != 0);
    store::curRow = store::firstFigureRow;
    for (;;) {
        store::searchFrom = store::curRow;
        store::findNextMarker();
        if (store::searchFrom == 0) break;
        store::curRow = store::searchFrom;
        store::findFigureAtRow();
        if (store::figStart == 0) { // a figure box record
            store::curRow += 5;
            continue;
        }
        const int32_t start = store::figStart, end = store::figEnd;
        const store::Row& first = store::rowAt(start + 1);
        const bool firstInside = first.x >= w.x1 && first.x <= w.x2 && first.y >= w.y1 && first.y <= w.y2;
        if (firstInside) {
            computeFigureBox(0, start, end);
            const SelectionBox& b = selectionBox;
            if (b.xmin > w.x1 && b.xmax < w.x2 && b.ymin > w.y1 && b.ymax < w.y2) {
                if (toggle.remove(start)) {
                    selRowTotal -= end - start;
                } else if (toggle.count() >= selectionCapacity) {
                    std::string one, two;
                    startup::showUserMessage("too many figures !!\r\nnot all selected", 1, "", one, two, 0);
                    break;
                } else {
                    toggle.add(start, end);
                    selRowTotal += end - start;
                }
            }
        }
        store::curRow = end + 1;
    }
    toggle.finish();
    selectionBox = saved;
}

} // namespace edit
