#include "import/postscript/operandrecord.h"

#include <algorithm>

namespace postscript {

namespace {

// The bytes of a short path line with its line end ("12.5 30 l" and CR LF), for the room made
// for the entries: a file of shorter lines grows the record beyond it.
constexpr size_t typicalLineBytes = 12;

} // namespace

void OperandRecord::clear() {
    entries_.clear();
    bytes_.clear();
    cursor_ = 0;
    full_ = false;
}

void OperandRecord::reserveFor(int64_t fileBytes) {
    if (fileBytes <= 0) return;
    const auto bytes = static_cast<size_t>(fileBytes);
    // Half the limit for each: the room made is only address space until the record fills it.
    bytes_.reserve(std::min(bytes, limit_ / 2));
    entries_.reserve(std::min(bytes / typicalLineBytes, limit_ / 2 / sizeof(Entry)));
}

void OperandRecord::add(int64_t position, std::string_view bytes, const Operands& operands) {
    if (full_ || operands.count == operandsRefused || bytes.size() > UINT8_MAX) return;
    if (!entries_.empty() && position <= entries_.back().position) return;
    if (bytes_.size() + bytes.size() + (entries_.size() + 1) * sizeof(Entry) > limit_) {
        full_ = true;
        return;
    }
    const Operands& o = operands;
    entries_.push_back({position,
                        {o.x1, o.y1, o.x2, o.y2, o.x3, o.y3},
                        static_cast<uint32_t>(bytes_.size()),
                        o.count,
                        static_cast<uint8_t>(bytes.size())});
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
    const float* v = e.values;
    found_ = {v[0], v[1], v[2], v[3], v[4], v[5], e.count};
    return &found_;
}

} // namespace postscript
