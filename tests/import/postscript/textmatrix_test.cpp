// Text and font matrices taken apart: rotation, slant, height and width factors, shears and the
// placement of text positions, the snaps, and the matrices that cannot be taken apart.
#include "import/postscript/textmatrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using postscript::PostScriptMatrix;
using postscript::TextMatrixBase;
using postscript::TextMatrixValues;

constexpr float tol = 1e-4f;

// A base transform whose every value shows where it went.
TextMatrixBase base(float userScale = 1) {
    return {2.0f, 3.0f, 120.0f, 240.0f, userScale};
}

struct Expect {
    float rotation, slant, heightFactor, widthFactor, shearX;
    double shearY;
    float yRatio;
    float scaleFactor; // the text scale is the base scale times this
    float originDivisor; // the text origin is (base origin - t) / this
};

void check(const std::string& what, const PostScriptMatrix& m, const TextMatrixValues& v, const Expect& e,
           const TextMatrixBase& b) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(v.rotation, e.rotation, tol);
    EXPECT_NEAR(v.slant, e.slant, 1e-3f);
    EXPECT_NEAR(v.heightFactor, e.heightFactor, tol);
    EXPECT_NEAR(v.widthFactor, e.widthFactor, tol);
    EXPECT_NEAR(v.shearX, e.shearX, tol);
    EXPECT_NEAR(v.shearY, e.shearY, 1e-6);
    EXPECT_NEAR(v.yRatio, e.yRatio, tol);
    EXPECT_NEAR(v.scaleX, b.scaleX * e.scaleFactor, 1e-3f);
    EXPECT_NEAR(v.scaleY, b.scaleY * e.scaleFactor, 1e-3f);
    EXPECT_NEAR(v.originX, (b.originX - m.tx) / e.originDivisor, 1e-3f);
    EXPECT_NEAR(v.originY, (b.originY - m.ty) / e.originDivisor, 1e-3f);
    EXPECT_EQ(v.heightScale, b.scaleY);
}

TEST(PostScriptTextMatrix, TextMatricesGiveRotationSlantSizeAndPlacement) {
    struct Case {
        PostScriptMatrix m;
        float userScale;
        Expect e;
    };
    const float slant02 = static_cast<float>(std::atan(0.2) * 57.29577951);
    const Case cases[] = {
        // Upright at size 12: width factor snaps to userScale.
        {{12, 0, 0, 12, 0, 0}, 1, {0, 0, 8.484f, 1, 0, 0, 1, 12, 12}},
        {{12, 0, 0, 12, 30, 40}, -1, {0, 0, 8.484f, -1, 0, 0, 1, 12, 12}},
        // A quarter turn either way is +90 (a = 0: the angle is always positive), scale by signed b.
        {{0, 1, -1, 0, 5, 6}, 1, {90, 0, 0.707f, 1, 0, 1, 1, 1, 1}},
        {{0, -1, 1, 0, 5, 6}, 1, {90, 0, 0.707f, 1, 0, 1, 1, -1, -1}},
        // Upside down.
        {{-1, 0, 0, -1, 0, 0}, 1, {180, 0, 0.707f, 1, 0, 0, -1, 1, 1}},
        // Slanted by atan(0.2); the width factor grows by tan(angle) x t = 0 only.
        {{1, 0, 0.2f, 1, 0, 0}, 1, {0, slant02, 0.707f, 1, 0.2f, 0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        TextMatrixValues v;
        const TextMatrixBase b = base(c.userScale);
        ASSERT_TRUE(postscript::applyTextMatrix(c.m, b, v));
        check("text matrix " + std::to_string(c.m.a) + " " + std::to_string(c.m.b) + " " + std::to_string(c.m.c) +
                  " " + std::to_string(c.m.d),
              c.m, v, c.e, b);
    }
    // The quarter turn's angle is the snapped one, not pi / 2.
    TextMatrixValues v;
    ASSERT_TRUE(postscript::applyTextMatrix({0, 1, -1, 0, 0, 0}, base(), v));
    EXPECT_EQ(v.matrixAngle, 1.570795f);
    ASSERT_TRUE(postscript::applyTextMatrix({-1, 0, 0, -1, 0, 0}, base(), v));
    EXPECT_EQ(v.matrixAngle, 0.0f);
}

TEST(PostScriptTextMatrix, SmallAnglesSnapToZeroAndQuarterTurns) {
    struct Case {
        double degrees;    // rotation of the matrix
        float rotation;    // expected
        float matrixAngle; // expected, radians
    };
    const double r = 57.29577951;
    const Case cases[] = {
        {0.005, 0, 0},                                // below 0.01 degree: 0
        {0.02, 0.02f, static_cast<float>(0.02 / r)},  // kept
        {89.995, 90, 1.570795f},                      // within 0.01 of 90
        {89.98, 89.98f, static_cast<float>(89.98 / r)},
        {-89.995, -90, -1.570795f},
    };
    for (const Case& c : cases) {
        const double a = std::cos(c.degrees / r), b = std::sin(c.degrees / r);
        const PostScriptMatrix m{static_cast<float>(a), static_cast<float>(b), static_cast<float>(-b),
                                 static_cast<float>(a), 0, 0};
        TextMatrixValues v;
        ASSERT_TRUE(postscript::applyTextMatrix(m, base(), v)) << c.degrees;
        EXPECT_NEAR(v.rotation, c.rotation, 1e-3f) << c.degrees;
        EXPECT_NEAR(v.matrixAngle, c.matrixAngle, 1e-6f) << c.degrees;
        EXPECT_EQ(v.slant, 0.0f) << c.degrees; // a rotation leaves no slant
    }
    // A slant below 0.1 degree is none; one above stays.
    TextMatrixValues v;
    ASSERT_TRUE(postscript::applyTextMatrix({1, 0, 0.0015f, 1, 0, 0}, base(), v));
    EXPECT_EQ(v.slant, 0.0f);
    ASSERT_TRUE(postscript::applyTextMatrix({1, 0, 0.002f, 1, 0, 0}, base(), v));
    EXPECT_NEAR(v.slant, std::atan(0.002) * r, 1e-4);
}

TEST(PostScriptTextMatrix, FontMatricesNegateTheSlantAndScaleAlongTheirDirection) {
    TextMatrixValues v;
    const TextMatrixBase b = base();
    ASSERT_TRUE(postscript::applyFontMatrix({12, 0, 0, -12, 0, 0}, b, v));
    check("mirrored font matrix", {12, 0, 0, -12, 0, 0}, v, {0, 0, 8.484f, -1, 0, 0, -1, 12, 12}, b);

    const float slant02 = static_cast<float>(std::atan(0.2) * 57.29577951);
    ASSERT_TRUE(postscript::applyFontMatrix({10, 0, 2, 10, 0, 0}, b, v));
    EXPECT_NEAR(v.slant, -slant02, 1e-3f);
    ASSERT_TRUE(postscript::applyTextMatrix({10, 0, 2, 10, 0, 0}, b, v));
    EXPECT_NEAR(v.slant, slant02, 1e-3f);

    // Turned by 30 degrees at size 10: the scale is the size along the direction.
    const double r = 57.29577951, a = 10 * std::cos(30 / r), s = 10 * std::sin(30 / r);
    ASSERT_TRUE(postscript::applyFontMatrix(
        {static_cast<float>(a), static_cast<float>(s), static_cast<float>(-s), static_cast<float>(a), 0, 0}, b, v));
    EXPECT_NEAR(v.rotation, 30, 1e-3f);
    EXPECT_NEAR(v.scaleX, 2 * 10, 1e-3f);
    EXPECT_NEAR(v.scaleY, 3 * 10, 1e-3f);
    EXPECT_NEAR(v.heightFactor, 7.07f, 1e-3f);
    // Turned by 60 degrees: |b| > |a|, the scale from the sine.
    const double a6 = 10 * std::cos(60 / r), s6 = 10 * std::sin(60 / r);
    ASSERT_TRUE(postscript::applyFontMatrix(
        {static_cast<float>(a6), static_cast<float>(s6), static_cast<float>(-s6), static_cast<float>(a6), 0, 0}, b, v));
    EXPECT_NEAR(v.scaleX, 2 / -std::sin(60 / r) * s6, 1e-3f);
}

TEST(PostScriptTextMatrix, MatricesThatCannotBeTakenApartLeaveTheValues) {
    const PostScriptMatrix bad[] = {
        {0, 1, 0, 1, 0, 0},   // a = 0, d not 0
        {0, 0, 0, 5, 0, 0},   // a = 0, d not 0
        {1, 0, 1, 0, 0, 0},   // d = 0, b = 0
        {1, 1, 0, 0, 0, 0},   // d = 0, c = 0
        {0, 0, 0, 0, 0, 0},   // nothing at all
        {1e-30f, 0, 0, 1e30f, 1e30f, 0}, // a result beyond a Single
    };
    for (const PostScriptMatrix& m : bad) {
        TextMatrixValues v;
        v.rotation = 7;
        v.heightFactor = 3;
        v.originX = 11;
        EXPECT_FALSE(postscript::applyTextMatrix(m, base(), v)) << m.a << " " << m.b << " " << m.c << " " << m.d;
        EXPECT_FALSE(postscript::applyFontMatrix(m, base(), v));
        EXPECT_EQ(v.rotation, 7);
        EXPECT_EQ(v.heightFactor, 3);
        EXPECT_EQ(v.originX, 11);
    }
}

} // namespace
