// The DXF import's readers of single entities (LINE, ARC, CIRCLE, TEXT, POINT), the group-value
// slots they share, the file as pairs of text lines, and the rough preview every entity gets on
// the canvas while the file is read.
//
// A DXF file is a sequence of groups of two lines: a group code (a number) and its value. Each
// reader is called right after the entity's name line and reads the entity's groups up to and
// including the group code 0 that starts the next entity; it writes at most one figure into the
// temporary drawing file (dxftempfile.h), in DXF units less the origin (one unit a millimetre).
#pragma once

#include "import/importreport.h"
#include "store/figureplacing.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace cad {

// The DXF import's state, set afresh by every import: the origin subtracted from every DXF
// coordinate and the preview's canvas pixels per drawing unit (both set by the TABLES section),
// and the raw first vertex of the current polyline (missing when none).
extern float dxfOriginX, dxfOriginY;
extern float dxfPreviewScale;
extern float polylineStartX, polylineStartY;

// The value of a slot that was not read. A number equal to it, or no finite Single, read from
// the file counts as missing too.
constexpr float dxfMissing = -64555.0f;

// The longest line the import reads; a longer one ends the import as an error.
constexpr size_t dxfLongestLine = 64 * 1024;

// The import's start values: origin (0, 0), preview scale canvasWidth x 0.8 / 2600, no polyline.
void resetDxfImportState();

// The DXF file's lines, whether they end in CR LF, LF or CR; a last line without an end counts.
class DxfLines {
  public:
    explicit DxfLines(std::string bytes) : bytes_(std::move(bytes)) {}
    bool atEnd() const { return pos_ >= bytes_.size(); }
    // The next line; reading past the last line raises error 62, a line longer than
    // dxfLongestLine error 6.
    std::string_view next();
    // The line next() would give, without reading it; "" at the end.
    std::string_view peek() const;

  private:
    std::string bytes_;
    size_t pos_ = 0;
};

// The leading number of a line, blanks and tabs skipped wherever they stand: a sign, digits
// with at most one decimal point and an exponent after E or D, or "&H" / "&O" (either case) and
// hexadecimal or octal digits; 0 when the line does not begin with a number. A number beyond
// the double range is infinite.
double dxfLeadingNumber(std::string_view line);
// The same; found tells whether the line begins with a number at all.
double dxfLeadingNumber(std::string_view line, bool& found);
// A group code: the leading number to the nearest whole number (halves to even); outside the
// 16-bit range raises error 6.
int16_t dxfGroupCode(std::string_view line);

// The five value slots of an entity: 10 x, 20 y, 11 and 50 third, 21 and 51 fourth, 40 and 42
// fifth; the later group of a shared slot wins. Besides them the extrusion direction, 210, 220
// and 230 (the normal of the plane the entity is drawn in, (0, 0, 1) when not given). Other codes
// are read and dropped.
struct DxfGroupValues {
    float x = dxfMissing;
    float y = dxfMissing;
    float third = 0.0f;
    float fourth = 0.0f;
    float fifth = dxfMissing;
    // third and fourth as read, beyond a Single's precision: the angles of an ARC that runs all
    // but a hair round (270 to 269.99999 degrees) are no equal angles of an arc of no length.
    double thirdExact = 0.0, fourthExact = 0.0;
    double normalX = 0.0, normalY = 0.0, normalZ = 1.0;
};

// Reads the value line of a group with the code and stores its number in the code's slot. A
// value that is no number (no leading number, or none a Single holds) leaves the slot missing,
// or, for third, fourth and the extrusion direction, as it was.
void readDxfGroupValue(DxfLines& in, int16_t code, DxfGroupValues& v);

// The plane of an entity drawn in its own axes (ARC, CIRCLE, TEXT, a flat POLYLINE), by its
// extrusion direction: the drawing's (0, 0, 1), the drawing's seen from behind (0, 0, -1), where
// the entity's x axis runs against the drawing's x and its y along y, or another plane.
enum class DxfPlane { drawing, mirrored, other };
DxfPlane dxfPlane(double normalX, double normalY, double normalZ);

// What the import left out, by kind in the order first met (import/importreport.h); emptied by
// resetDxfImportState.
extern imports::LeftOutTally dxfLeftOut;
// An entity of a kind the import does not read ("LWPOLYLINE entities"); past twenty kinds the
// rest are counted together as "entities of other kinds".
void countDxfKindNotRead(std::string_view name);
// An entity of a kind the import reads that lacks what it needs or holds no usable number
// ("damaged LINE entities").
void countDamagedDxfEntity(std::string_view name);
// An entity drawn in another plane than the drawing's ("ARC entities in another plane").
void countDxfEntityInAnotherPlane(std::string_view name);

// The entity readers. Each reads its entity from the line after the name, draws it on the
// canvas and appends its figure: LINE a polyline of two points, ARC and CIRCLE a three-point arc
// (a circle from its leftmost point through its rightmost point back again), TEXT a crossed box
// of eight points 0.7 x height wide per character (the text and its font shown in the Info
// window), POINT nothing (counted as left out). An entity without x or y, or without the radius
// or text height it needs, is left out with a beep and counted as damaged; so is one whose
// points would not be finite; one whose figure cannot be placed (stageDxfPoints) is left out with a
// beep and counted as too far off. A LINE whose ends coincide draws nothing: it is left out and
// counted ("LINE entities of no length"), without a beep; so is an ARC or CIRCLE of radius 0,
// whose three points are one ("ARC entities of radius 0"), which the drawing would take for a
// whole circle about that point. ARC, CIRCLE and TEXT drawn mirrored (extrusion (0, 0, -1)) have
// their x negated, as their own axes lie in the drawing; in another plane they are left out and
// counted. False when the figure would pass the temporary file's row limit: nothing more may be
// written.
bool importDxfLine(DxfLines& in);
bool importDxfArc(DxfLines& in);
bool importDxfCircle(DxfLines& in);
bool importDxfText(DxfLines& in);
void importDxfPoint(DxfLines& in);
// The points of a "dum" entity, only sketched: each point (not less the origin) joined to the
// last one, the first stored as the polyline's start, each marked with a small box.
void previewDxfPoints(DxfLines& in);
// Reads an entity's groups to the next group code 0 and keeps nothing.
void skipDxfEntity(DxfLines& in);

// A number read from the file as a slot holds it: no finite Single (or the number dxfMissing
// itself) is dxfMissing.
float dxfSlotValue(double v);

// Whether an entity's figure can be placed in the drawing: the rule every reader shares
// (store/figureplacing.h).
using DxfPlacing = store::FigurePlacing;
// Puts the points (anchor + offset, relative to the origin) into the segment buffer from point 0
// on, as far as they can be placed (the buffer may hold some of them when they cannot); three
// points are an arc.
DxfPlacing stageDxfPoints(double anchorX, double anchorY, std::initializer_list<std::pair<double, double>> offsets);
// A figure of the entity kind left out for lying too far off ("CIRCLE entities too far off to
// place").
void countDxfFigureTooFarOff(std::string_view kind);

// The first TEXT of an import beeps and pauses a second; the others do not. Set by the import's
// start.
extern bool dxfTextPaused;

// The preview: a point in drawing units relative to the origin, rounded to whole units, lands on
// canvas column round(x * dxfPreviewScale) + 8 and row canvasHeight - 20 -
// round(y * dxfPreviewScale); what falls outside the canvas is clipped. Colour codes 17, 18, 21
// and 23 draw in the window-text colour.
void previewPoint(double x, double y, int16_t kind);
void previewLineTo(double x, double y);
void previewLineToColored(double x, double y, int16_t kind);
void previewLine(double x1, double y1, double x2, double y2, int16_t kind);
// A two-colour box: outline in the colour of outerCode, the inside by style (0 the window-text
// colour, 17 RGB (0, 0, 180), any other RGB (225, 225, 255)); then the canvas is refreshed.
void previewBox(double x1, double y1, double x2, double y2, int16_t outerCode, int16_t style);

// Text read from the file as the Info window shows it: control characters left out, at most 200
// characters.
std::string dxfInfoText(std::string_view text);

} // namespace cad
