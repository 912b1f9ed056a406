// The state of one run of the point editor and its steps, shared by the editor's loop
// (pointeditor.cpp), its point operations (pointoperations.cpp) and its line operations
// (lineops.cpp).
#pragma once

#include "shared/view.h"
#include "store/drawingrows.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pointedit {

// Line codes as the editor treats them.
constexpr int16_t smoothCurveCode = -1, polylineCode = -2, arcCode = -3, multiArcCode = -4;
// A line in the editor holds at most this many points.
constexpr int16_t mostEditedPoints = 200;

// A canvas position on the visible canvas, its edges included.
inline bool onCanvas(float x, float y) {
    return x >= 0 && x <= render::canvasWidth && y >= 0 && y <= render::canvasHeight;
}

struct PointEditRun {
    int16_t presetKey = 0;
    std::string editorMessage;
    int32_t previousLineRow = 0;
    int16_t previousLinePoint = 0;
    int32_t nextLineRow = 0;
    int16_t nextLinePoint = 0;
    int16_t lineClosed = 0;
    store::Row pointPosition{};
    store::Row referencePoint{};
    int16_t dragState = 0; // 0 resting, 1 following the mouse, 10 move onto the cursor once
    int16_t stepDirection = 1;
    int16_t markerX = 0, markerY = 0, dirX = 0, dirY = 0;
    bool markerShown = false;
    bool ended = false; // an operation ended the run itself

    // The edited line in segmentBuf, drawn with the XOR pen: a second draw takes it away.
    static void drawLine();
    // The marker taken away where it stands, recomputed against referencePoint and drawn.
    void renewMarker();
    void eraseMarker();
    // Stores the shown line under the caption, which leaves it shown; false (the buffer and the
    // line kept) when the drawing had no room for it.
    bool commitShownLine(const std::string& caption);
    // Finds the lines sharing the current line's ends again.
    void findNeighbours();
    // The current point onto (mouseX + subPixelX, mouseY + subPixelY), the lines sharing its
    // place following on screen.
    void moveCurrentPoint();
    // The line at row as it stands on screen, drawn once to take it away, then drawn with its
    // ends where they are now (unset ends as stored); segmentBuf and the line cursor are kept.
    static void redrawNeighbour(int32_t row, std::optional<store::Row> shownFirst, std::optional<store::Row> shownLast,
                                std::optional<store::Row> nowFirst, std::optional<store::Row> nowLast);
    // The current point as pointPosition, with the cursor on it.
    void takeCurrentPoint();

    // Point operations.
    void insertPoint();
    void deletePoint();
    void snapPoint();

    // Line operations.
    void changeLineCode(int16_t code);
    void makeArc();
    void joinLine();
    void breakLine();
    bool splitAtCurrentPoint(int32_t& figureRow);
    void deleteLine();
    void arcRadius();

    // An undo point under the caption, edits within one three-second step on the same row
    // sharing it.
    static void pushUndoPoint(const std::string& caption);
    // The current point shown after a line operation: the cursor on it, the line drawn, the
    // marker and the labels renewed.
    void showCurrentPoint();

    // The end steps of every way out.
    static void finish();
};

} // namespace pointedit
