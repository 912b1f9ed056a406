// The plot-file reader's numbers: a coordinate in decimals is the nearest Single to the nearest
// double of its text, whether the reader takes its pair in one pass (two plain numbers and a ",")
// or the general way (blanks, long numbers, exponents).
#include "import/cad/hpglreader.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Recorder final : cad::HpglSink {
    std::vector<std::pair<float, float>> to;
    bool move(bool, float, float, float x, float y) override {
        to.emplace_back(x, y);
        return true;
    }
    bool error(int) override { return true; }
};

float nearest(const std::string& text) {
    double value = 0.0;
    const char* from = text.data();
    std::from_chars(from, from + text.size(), value);
    return static_cast<float>(value);
}

std::vector<std::pair<float, float>> read(const std::string& file) {
    Recorder sink;
    cad::HpglReader reader(sink);
    reader.read(file.data(), file.size());
    reader.finish();
    return sink.to;
}

TEST(HpglReader, DecimalCoordinatesAreTheNearestSingleOfTheirText) {
    const char* const numbers[] = {"0.1",      "1234567.891",     "-20456.7891",      "16777217",
                                   "33554433.5", "-0",            "0.000001",         "5.",
                                   "-.5",      "999999999999999", "9999999999999999", "0.30000000000000004",
                                   "123456.7890123456", "98765432109876543210.5"};
    for (const char* n : numbers) {
        const std::string t = n;
        const float v = nearest(t);
        // One pass (two pairs: the first followed by "," and the next pair), then the general
        // way through a blank after the ",".
        for (const std::string& file : {"PA" + t + "," + t + "," + t + ",1;", "PA" + t + ", " + t + ";"}) {
            const auto moves = read(file);
            ASSERT_GE(moves.size(), 2u) << file;
            EXPECT_EQ(moves[1].first, v) << file;
            EXPECT_EQ(moves[1].second, v) << file;
            EXPECT_EQ(std::signbit(moves[1].first), std::signbit(v)) << file;
        }
    }
}

} // namespace
