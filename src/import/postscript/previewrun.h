// One run of the import dialog's PostScript preview (postscriptpreview.h): its file, its state,
// its picture and the steps that the line loop (postscriptpreview.cpp) and the text tests
// (previewtexts.cpp) share.
#pragma once

#include "files/drawingthumbnail.h"
#include "import/postscript/importfile.h"
#include "import/postscript/operands.h"
#include "import/postscript/operatorline.h"
#include "import/postscript/postscriptpreview.h"
#include "import/postscript/textmatrix.h"

#include <cstdint>
#include <string>
#include <vector>

namespace postscript {

class PreviewRun {
  public:
    PreviewRun(const std::string& path, const PostScriptPreviewTarget& target, PostScriptPreviewState& state);
    void run();

    // ---- The text tests (previewtexts.cpp)

    // Runs the text and transform tests on a line that is no path line.
    void textTests(std::string line);

  private:
    // What a line leaves the line loop to do.
    enum class Next { line, newPass, fullRestart, end };

    bool showFileFacts();
    void findStart();
    void headerPass();
    void creatorLine(const std::string& line);
    void boundingBoxLine(const std::string& line);
    bool findDrawing();
    void drawingPasses();
    Next drawingLine(const std::string& line);
    // A line of one operator (a whole line, or one operator of a line that holds several).
    Next operatorLine(const std::string& line);
    Next pathLine(const std::string& line, int16_t kind);
    // The closing side back to the subpath's start, when the subpath drew something and ends
    // elsewhere; the current point returns to the start.
    Next closeSubpath();
    // The file point (x, y) as a drawn point: through the file's matrix, the path transform and
    // the fit.
    void mapPoint(float x, float y, float& X, float& Y) const;
    Next refitBeyondEdge();
    // Draws the point (a dot for a moveto, else a line to it), or refits when it lies beyond the
    // area: Next::line when drawn.
    Next plot(float X, float Y, bool move);
    void readLine(std::string& line);
    void pump();
    void fill(int32_t colour);
    void showInfo(const std::string& text);
    void setPointer(commands::CanvasPointer p);

    // Text tests.
    void fontLineTDef();
    void fontLine(std::string line);
    void sfntLine(std::string& line);
    void showBox(const std::string& line);
    void textMatrix(const std::string& line, int kind);
    void fontMatrix(const std::string& line);
    TextMatrixBase matrixBase() const;
    void takeMatrixValues(const TextMatrixValues& v);
    void textObjectEnd();
    void gatherText(const std::string& line);
    void atText(const std::string& line);
    void fontsNotice();
    void matrixBox();
    void translationLine(const std::string& line);
    void scaleTranslateLine(const std::string& line);
    // A line from the picture's drawing position to (x, y) in picture pixels, in the boxes' blue.
    void boxLineTo(double x, double y);

    std::string path_;
    const PostScriptPreviewTarget& target_;
    PostScriptPreviewState& s_;
    files::PreviewTicket ticket_;
    ImportFile file_;
    files::Thumbnail picture_;
    Operands operands_;
    std::string sizeLine_;
    // The operators of a line that holds several, and what the lines read left open.
    std::vector<std::string> pieces_;
    LineCarry carry_;
    int32_t lineCounter_ = 0;
};

} // namespace postscript
