// The EPS and AI export's PostScript: the header from the template QLOEPSHEAD.ini, one path per
// figure written from the plot's moves (in points), and the trailer. Both exports write the same
// file; only the name the user chose differs.
#pragma once

#include <cstdint>
#include <string>

namespace plot {

// The paint line written before every new path, which paints the path before it: "s" stroked,
// "f" filled.
extern std::string epsPaintOperator;
// Points in the path being written (1 a line segment, 3 a curve) and the most any path held,
// both set to 0 by the export.
extern int32_t epsLongestPath, epsPathSegments;
// Line segments since the path began, was split, or since the last curve began.
extern int16_t epsSplitCount;

constexpr const char* epsHeaderTemplateFile = "QLOEPSHEAD.ini";

void resetEpsOutput();

// A coordinate as the file holds it: cut to three decimals toward zero, shortest form, "0.5"
// but "-.5".
std::string epsNumberText(double v);

// The title comment's text for a drawing's file name: its last three characters become "EPS";
// control characters are replaced and "(", ")" and "\" escaped, so the comment stays one line
// and one string.
std::string epsTitleLine(const std::string& drawingFile);

// A new file begins: no move is left half written.
void beginEpsFile();

// The header lines: the template's lines with the four marker lines replaced. Raises 53 when
// the template does not exist and 62 when it is empty.
std::string epsHeaderText(const std::string& templatePath);

// Writes one move to the plot's output file. word: the pen-up mnemonic starts a path, the
// pen-down mnemonic adds a line segment (a path longer than epsMaxSegments is painted and
// continued as a new path), "cc1" and "cc2" are a curve's control points and "cc3" its end;
// other words write nothing. (x, y) in points. A write that fails raises the file's failure
// and, tried again, writes only what had not gone out.
void writeEpsPath(const std::string& word, double x, double y);

// The file's end: "f", the page and document trailers, the dictionary's "end" and "%%EOF".
void writeEpsTrailer();

} // namespace plot
