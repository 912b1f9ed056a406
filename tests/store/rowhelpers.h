// Small helpers for tests that lay rows out by hand.
#pragma once

#include "platform/runtimeerror.h"
#include "store/drawingrows.h"

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace store {

// Rows compare and print by their two values, for tables of expected rows.
inline bool operator==(const Row& a, const Row& b) { return a.x == b.x && a.y == b.y; }
inline void PrintTo(const Row& r, std::ostream* os) { *os << "{" << r.x << ", " << r.y << "}"; }

} // namespace store

namespace qmtest {

inline void putRows(std::vector<store::Row>& table, int32_t first, std::initializer_list<store::Row> rows) {
    for (const store::Row& r : rows) table.at(static_cast<size_t>(first++)) = r;
}
inline void putRows(int32_t first, std::initializer_list<store::Row> rows) { putRows(store::drawingRows, first, rows); }

// The work-area outline in rows 1..6, as a new drawing lays it.
inline void layOutline(float length = 786.0f, float width = 563.0f) {
    putRows(1, {{-2, 5}, {0.1f, 0.1f}, {length, 0.1f}, {length, width}, {0.1f, width}, {0.1f, 0.1f}});
}

// The number of the run-time error the call raises, 0 when it raises none.
template <class F>
int errorNumberOf(F&& call) {
    try {
        call();
    } catch (const platform::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

inline bool sameRow(const store::Row& a, const store::Row& b) { return a.x == b.x && a.y == b.y; }

} // namespace qmtest
