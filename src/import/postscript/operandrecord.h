// The operands of the path lines that the extents pre-scan read, kept for the import's line loop,
// which reads the same lines again: a line whose position and bytes are the ones recorded takes
// the recorded operands instead of being read a second time.
#pragma once

#include "import/postscript/operands.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace postscript {

class OperandRecord {
  public:
    // Beyond this many bytes (the lines' bytes and their entries) nothing more is recorded: a
    // huge file is read twice rather than held twice.
    static constexpr size_t defaultLimit = 32 * 1024 * 1024;

    explicit OperandRecord(size_t limit = defaultLimit) : limit_(limit) {}

    // Empties the record (a pass that starts afresh) and puts the cursor at its start.
    void clear();
    // Makes room, within the limit, for the path lines of the given number of file bytes, so
    // that the record does not grow by copying itself as it fills.
    void reserveFor(int64_t fileBytes);
    // Records the operands read from the bytes of the line that starts at position. Lines come
    // in file order: a position not after the last one recorded, a refused line (its values are
    // not what a fresh read gives) and a line beyond the limit are not recorded.
    void add(int64_t position, std::string_view bytes, const Operands& operands);
    // The operands recorded for the line at position when its bytes are exactly the recorded
    // ones (held until the next lookup), else null. The lookups move a cursor forward through
    // the record; a position before the cursor is searched for.
    const Operands* find(int64_t position, std::string_view bytes);

    size_t size() const { return entries_.size(); }
    // Whether lines were left out for the limit.
    bool full() const { return full_; }

  private:
    // Operands unpacked, so that an entry takes 40 bytes rather than 48.
    struct Entry {
        int64_t position;
        float values[6];
        uint32_t offset; // of the line's bytes in bytes_
        int16_t count;
        uint8_t length; // lines longer than 255 bytes are refused anyway
    };
    static_assert(sizeof(Entry) == 40);

    size_t limit_;
    std::vector<Entry> entries_;
    std::string bytes_; // every recorded line's bytes, one after the other
    size_t cursor_ = 0;
    bool full_ = false;
    Operands found_; // what find returned last
};

} // namespace postscript
