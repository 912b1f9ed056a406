// Text and font matrices of PostScript files ([a b c d tx ty]: x' = a x + c y + tx,
// y' = b x + d y + ty) taken apart into what a text line carries (rotation, slant, height and
// width factors) and the scale and origin with which an importer places the text. The import's
// text operators (textoperators.h) and the import dialog's preview use them with their own
// base transform.
#pragma once

namespace postscript {

struct PostScriptMatrix {
    float a = 0, b = 0, c = 0, d = 0, tx = 0, ty = 0;
};

// The transform of file points outside text objects, and the product of the scale line's two
// factors (the preview passes 0).
struct TextMatrixBase {
    float scaleX = 1, scaleY = 1, originX = 0, originY = 0;
    float userScale = 1;
};

// What a matrix gives.
struct TextMatrixValues {
    float rotation = 0;     // degrees
    float slant = 0;        // degrees (italic angle)
    float heightFactor = 1; // 0.707 x the matrix's size
    float widthFactor = 1;  // of the width percentage
    float shearX = 0;       // weight of a position's y operand in its x
    double shearY = 1;      // weight of a position's x operand in its y
    float yRatio = 1;       // divisor of a position's y operand
    float scaleX = 1, scaleY = 1;   // file-to-drawing factors of text positions
    float originX = 0, originY = 0; // origin of text positions, in the text's scale
    float heightScale = 1;          // drawing-unit factor of text heights
    float matrixAngle = 0;          // radians, after the snaps to 0 and a quarter turn
};

// The values of a text matrix. False for a matrix that cannot be taken apart (a = 0 with d not
// 0; d = 0 with b or c 0; a result beyond a Single): the values are then left as they were.
bool applyTextMatrix(const PostScriptMatrix& m, const TextMatrixBase& base, TextMatrixValues& out);

// The same for a font matrix: its slant is negated, and its scale follows the matrix's size
// along its direction.
bool applyFontMatrix(const PostScriptMatrix& m, const TextMatrixBase& base, TextMatrixValues& out);

} // namespace postscript
