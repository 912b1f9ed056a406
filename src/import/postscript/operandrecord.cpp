#include "import/postscript/operandrecord.h"

#include <algorithm>

namespace postscript {

void OperandRecord::clear() {
    entries_.clear();
    bytes_.clear();
    cursor_ = 0;
    full_ = false;
}

void OperandRecord::add(int64_t position, std::string_view bytes, const Operands& operands) {
    if (full_ || operands.count == operandsRefused) return;
    if (!entries_.empty() && position <= entries_.back().position) return;
    if (bytes_.size() + bytes.size() + (entries_.size() + 1) * sizeof(Entry) > limit_) {
        full_ = true;
        return;
    }
    entries_.push_back({position, static_cast<uint32_t>(bytes_.size()), static_cast<uint32_t>(bytes.size()),
                        operands});
    bytes_.append(bytes);
}

const Operands* OperandRecord::find(int64_t position, std::string_view bytes) {
    if (cursor_ > 0 && entries_[cursor_ - 1].position >= position)
        cursor_ = static_cast<size_t>(
            std::lower_bound(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(cursor_), position,
                             [](const Entry& e, int64_t p) { return e.position < p; }) -
            entries_.begin());
    while (cursor_ < entries_.size() && entries_[cursor_].position < position)
        ++cursor_;
    if (cursor_ == entries_.size()) return nullptr;
    const Entry& e = entries_[cursor_];
    if (e.position != position || std::string_view(bytes_).substr(e.offset, e.length) != bytes) return nullptr;
    return &e.operands;
}

} // namespace postscript
