// The offset outline of the selected figures: every selected figure is flattened into a work copy
// past the used end, split where it returns to its start point, and each closed loop or open rest
// is offset by a fixed distance to one side, with mitred corners up to the corner limit and
// bevelled ones beyond it. The outlines are appended as polyline records of at most 200 points.
#pragma once

#include "store/drawingrows.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace edit {

// Builds the outlines of all selected figures at the signed distance (negative: to the right of
// the direction of travel). The figures and the selection are left as they are.
void makeOutlineOfSelection(float& distance);

// Flattens the figure figStart..figEnd through the path walker into a -2 record whose marker is
// at writeRow (which comes back as that row); overflowFlag becomes 1 when the flattening met
// the capacity cap.
void flattenFigureToRecord(int32_t& writeRow, int16_t& overflowFlag);

// Offsets the -2 record at curRow by distance (>= 0) to side (+1 right of travel, -1 left),
// closed loop when openFlag is 0, and stores the outline records from curRow - 30 on. Returns
// false (nothing stored) when the outline fails; else figStart, figEnd, curRow, MAXPOINTER and
// MAXZOEK name the outline.
bool buildOffsetOutline(float distance, int16_t side, int16_t openFlag);

// Drops consecutive points of the record at markerRow (last point row lastRow) that lie within
// 0.001 in x and in y of the point kept before them, the later one surviving; fixes the count,
// clears the freed rows and lowers lastRow.
void removeDuplicatePoints(int32_t markerRow, int32_t& lastRow);

// The point where the infinite lines through a1-a2 and b1-b2 meet, each coordinate clamped to
// +-32000; nearly parallel lines give the average of the four end points.
void intersectSegments(store::Row a1, store::Row a2, store::Row b1, store::Row b2, float& x, float& y);

// The pure offset of points p (drawing units): the outline's points, or nothing when a closed
// loop's join leaves fewer than two points. maxTurn in radians.
std::optional<std::vector<store::Row>> offsetPoints(const std::vector<store::Row>& p, float distance,
                                                    int16_t side, bool open, float maxTurn);

// The near-duplicate rule of removeDuplicatePoints on a point list.
void dropNearDuplicates(std::vector<store::Row>& points);

} // namespace edit
