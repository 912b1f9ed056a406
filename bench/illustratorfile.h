// A generated Illustrator-style file of about 4 MB (64 KB in the suite's run) for the PostScript
// benchmarks: comments, a prolog, a set-up with a gradient, then layers of filled and stroked
// paths of lines and curves with their colours, a text now and then, and a trailer; lines end in
// the given line end.
#pragma once

#include "smallrun.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace qmbench {

inline const size_t illustratorFileSize = qmbench::sized<size_t>(4 * 1024 * 1024, 64 * 1024);

// The comments and the prolog of the generated files, through "%%EndProlog".
inline std::string illustratorProlog(const std::string& end) {
    std::string f;
    for (const char* line : {"%!PS-Adobe-3.0 EPSF-3.0", "%%Creator: Sign Drawer 8.0",
                             "%%BoundingBox: 0 0 1000 1000", "%%EndComments", "%%BeginProlog"})
        f += std::string(line) + end;
    for (int i = 0; i < 300; ++i)
        f += "/_" + std::to_string(i) + " { currentpoint moveto } bind def" + end;
    return f + "%%EndProlog" + end;
}

inline std::string illustratorFile(const std::string& end) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(0, 1000);
    std::uniform_int_distribution<int> points(3, 30);
    char number[32];
    const auto xy = [&](std::string& s) {
        for (int i = 0; i < 2; ++i) {
            std::snprintf(number, sizeof number, "%.4f ", coordinate(random));
            s += number;
        }
    };
    std::string f = illustratorProlog(end);
    f += "%%BeginSetup" + end + "%AI5_BeginGradient: (Blue)" + end;
    for (int i = 0; i < 40; ++i)
        f += "%_0 0 1 " + std::to_string(i) + " %_Bs" + end;
    f += "%AI5_EndGradient" + end + "%%EndSetup" + end + "%AI5_BeginLayer" + end;
    for (int figure = 0; f.size() < illustratorFileSize; ++figure) {
        f += "0 O" + end + "0 0.79 0.91 0 k" + end + "0 J 0 j 1 w 4 M []0 d" + end;
        std::string line;
        xy(line);
        f += line + "m" + end;
        for (int p = points(random); p > 0; --p) {
            line.clear();
            if (p % 4 == 0) {
                xy(line);
                xy(line);
                xy(line);
                line += "c";
            } else {
                xy(line);
                line += "L";
            }
            f += line + end;
        }
        f += (figure % 3 == 0 ? "s" : "f") + end;
        if (figure % 50 == 0)
            f += "0 To" + end + "1 0 0 1 400 500 0 Tp" + end + "/_Helvetica 12 Tf" + end + "(Sign) Tx" + end + "TO" + end;
    }
    f += "%%Trailer" + end + "%%EOF" + end;
    return f;
}

// A generated Illustrator-style file of closed shapes as artwork has them: `shapes` outlines of
// 100 segments each (60 curves, 40 lines, in two decimals), each around its own centre with a
// radius of 1.5 to 9 % of the 1000-point page, two in three filled and one in three stroked, under
// the same prolog and an empty set-up, with a text every 50 shapes. 500 shapes make about
// 1.7 MB.
inline std::string illustratorShapesFile(const std::string& end, int shapes) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> centre(100, 900), radius(15, 90), wobble(0.8, 1.2);
    constexpr int segments = 100;
    constexpr double turn = 6.283185307179586 / segments;
    char number[64];
    std::string f = illustratorProlog(end);
    f += "%%BeginSetup" + end + "%%EndSetup" + end + "%AI5_BeginLayer" + end;
    for (int shape = 0; shape < shapes; ++shape) {
        const double cx = centre(random), cy = centre(random), r = radius(random);
        // The outline's radius at each of its points; the last point is the first.
        double at[segments + 1];
        for (int k = 0; k < segments; ++k)
            at[k] = r * wobble(random);
        at[segments] = at[0];
        const auto point = [&](double angle, double radius) {
            std::snprintf(number, sizeof number, "%.2f %.2f ", cx + radius * std::cos(angle),
                          cy + radius * std::sin(angle));
            return std::string(number);
        };
        f += "0 O" + end + "0 0.79 0.91 0 k" + end + "0 J 0 j 1 w 4 M []0 d" + end;
        f += point(0, at[0]) + "m" + end;
        for (int k = 1; k <= segments; ++k) {
            const double a = k * turn;
            if (k % 5 < 3)
                f += point(a - turn * 2 / 3, at[k - 1]) + point(a - turn / 3, at[k]) + point(a, at[k]) + "c" + end;
            else
                f += point(a, at[k]) + "L" + end;
        }
        f += (shape % 3 == 0 ? "s" : "f") + end;
        if (shape % 50 == 0)
            f += "0 To" + end + "1 0 0 1 400 500 0 Tp" + end + "/_Helvetica 12 Tf" + end + "(Sign) Tx" + end + "TO" + end;
    }
    f += "%%Trailer" + end + "%%EOF" + end;
    return f;
}

} // namespace qmbench
