// The matrix that a PostScript file's own transform lines set for the path points that follow:
// "gsave", "grestore", "tx ty translate", "sx sy scale", "angle rotate" and
// "[a b c d tx ty] concat", alone or several on one line. The import, its extents pre-scan and
// the import dialog's preview take each path point through it before their own placement. The
// scale-translate line of the Illustrator dialect ("sx sy scale tx ty translate") is not taken
// here: it sets the import's placement (pathimport.h).
#pragma once

#include <string_view>
#include <vector>

namespace postscript {

class GraphicsMatrix {
  public:
    // The identity, nothing saved.
    void reset();
    // True when the line holds nothing but transform operators and their numbers: the matrix then
    // follows them. Any other line (another word, a number left over, too few numbers) changes
    // nothing and gives false.
    bool takeLine(std::string_view line);
    // The point through the matrix; as Singles, a point beyond their range is infinite.
    void apply(float& x, float& y) const;
    void apply(double& x, double& y) const;
    bool isIdentity() const { return identity_; }

  private:
    struct Matrix {
        double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    };
    static Matrix product(const Matrix& first, const Matrix& then);

    Matrix m_;
    bool identity_ = true;
    std::vector<Matrix> saved_;
    // gsaves beyond the depth kept: their grestores take nothing back.
    int uncounted_ = 0;
};

} // namespace postscript
