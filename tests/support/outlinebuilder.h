// Hand-made outline buffers in the font layer's format (platform/fonts.h): contours of line,
// qspline and cubic records in font units.
#pragma once

#include "platform/fonts.h"
#include "store/drawingrows.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qmtest {

class OutlineBuilder {
public:
    // A new polygon starting at (x, y); its byte count follows every record added.
    OutlineBuilder& polygon(double x, double y) {
        at_ = bytes.size();
        u32(16);
        u32(platform::outlinePolygonType);
        point(x, y);
        return *this;
    }
    OutlineBuilder& record(uint16_t type, const std::vector<store::Row>& points) {
        u16(type);
        u16(static_cast<uint16_t>(points.size()));
        for (const store::Row& p : points) point(p.x, p.y);
        setCount(static_cast<uint32_t>(bytes.size() - at_));
        return *this;
    }
    void setCount(uint32_t count) { std::memcpy(bytes.data() + at_, &count, 4); }
    int32_t size() const { return static_cast<int32_t>(bytes.size()); }

    std::vector<uint8_t> bytes;

private:
    void u16(uint32_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void point(double x, double y) {
        for (double v : {x, y}) {
            const double whole = std::floor(v);
            u16(static_cast<uint32_t>(std::lround((v - whole) * 65536)) & 0xFFFF);
            u16(static_cast<uint16_t>(static_cast<int16_t>(whole)));
        }
    }
    size_t at_ = 0;
};

} // namespace qmtest
