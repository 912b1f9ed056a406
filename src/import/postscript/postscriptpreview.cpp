/*
 * Draws a line preview of a PostScript file into a dialog's picture, fitted to a given area, and
 * shows the file's size, date and creator. A run reads the header for the creator and the bounding
 * box, finds where the drawing begins, and reads from there in passes. A line goes from
 * drawingLine through operatorLine to pathLine or closeSubpath and on to plot. The Next value they
 * return climbs back to drawingPasses, which reads on, starts over with a changed fit or from a
 * later position, or stops. Scale, origins, current point and refit count live in one state, kept
 * as lastPostScriptPreview when the run ends.
 */
#include "import/postscript/postscriptpreview.h"

#include "files/filepreview.h"
#include "import/postscript/importlog.h"
#include "import/postscript/operatorline.h"
#include "import/postscript/pathimport.h"
#include "import/postscript/prescans.h"
#include "import/postscript/previewrun.h"
#include "import/postscript/sectionskipper.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "platform/systemcolours.h"
#include "platform/vbrules.h"
#include "platform/files.h"
#include "shared/infowindow.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace postscript {

// Written when a run ends by itself or with a reported error; a preview that a newer one replaces
// leaves the earlier state standing.
PostScriptPreviewState lastPostScriptPreview;

void resetPostScriptPreview() {
    lastPostScriptPreview = {};
}

namespace {

using startup::crlf;

// In reportPreviewError, textErrorEnd closes the message for a device I/O error and
// textDeviceErrorEnd the one for the remaining errors.
constexpr int16_t textError = 177, textFileNotFound = 192, textDeviceErrorEnd = 249, textNoKnownProgram = 760,
                  textMayGoWrong = 800, textErrorEnd = 676, textStopped = 859, textFileNotFoundEnd = 878;
// A PostScript start whose marker could not be confirmed.
constexpr int errUnconfirmedStart = 6666;
// The counter must pass this number, so the 51st line since the last reset is the one that pumps.
constexpr int32_t linesBetweenPumps = 50;
constexpr size_t creatorLength = 52;
constexpr float hiddenBelow = -20; // drawn points further left or lower start a refit
// Applied again at each refit beyond the far edge: a scale of 0.9 goes to 0.72, then to 0.576.
constexpr float shrink = 0.8f;
constexpr int32_t white = platform::rgb(255, 255, 255);
constexpr int32_t refitBlue = platform::rgb(240, 240, 255);

bool contains(std::string_view line, std::string_view marker) {
    return line.find(marker) != std::string_view::npos;
}

// compare limits itself to the characters there are, so a line shorter than the beginning gives
// false and no exception.
bool startsWith(std::string_view line, std::string_view beginning) {
    return line.compare(0, beginning.size(), beginning) == 0;
}

// The line's last n characters, upper-cased or lower-cased (0 keeps the case).
std::string lastOf(std::string_view line, size_t n, int caseOf = 0) {
    // The min keeps the start from running below zero: a line shorter than n comes back whole.
    std::string last(line.substr(line.size() - std::min(n, line.size())));
    for (char& c : last)
        c = static_cast<char>(caseOf > 0 ? std::toupper(static_cast<unsigned char>(c))
                              : caseOf < 0 ? std::tolower(static_cast<unsigned char>(c))
                                           : c);
    return last;
}

// The word must be the whole line or follow a blank, in either case of letters. A line shorter
// than the word fails the first test, so the index before the word is not reached with a negative
// value.
bool endsWithWord(std::string_view line, std::string_view upperWord) {
    return lastOf(line, upperWord.size(), 1) == upperWord &&
           (line.size() == upperWord.size() || line[line.size() - upperWord.size() - 1] == ' ');
}

constexpr int16_t noPath = 0, movetoLine = 1, linetoLine = 2;

// What a line draws, by its ending: every curve operator draws lines through its points.
int16_t pathKindOf(std::string_view line) {
    // The blank belongs to the match, so "10 20 m" is a moveto while a name that merely ends in m
    // is not. Upper-casing lets "10 20 L" and "10 20 l" count alike.
    const std::string two = lastOf(line, 2, 1);
    if (two == " M") return movetoLine;
    if (two == " L" || two == " C" || two == " Y" || two == " V") return linetoLine;
    const std::string three = lastOf(line, 3, -1);
    if (three == " mo") return movetoLine;
    if (three == " cv" || three == " ln" || three == " li") return linetoLine;
    // Here the case of the letters counts: "wMto" matches and "wmto" does not.
    const std::string four = lastOf(line, 4);
    if (four == " mov" || four == "wMto") return movetoLine;
    if (four == "wLto" || four == "wCto") return linetoLine;
    // Five letters without a blank cover the relative words too: both "moveto" and "rmoveto" end
    // in OVETO. pathLine tells them apart afterwards.
    const std::string five = lastOf(line, 5, 1);
    if (five == "OVETO") return movetoLine;
    if (five == "INETO" || five == "RVETO") return linetoLine;
    return noPath;
}

// The line as the operand reader takes it: a moveto, lineto or curveto word (relative or not)
// becomes one letter, so that three pairs before "curveto" read as three pairs.
std::string operandsLineOf(const std::string& line) {
    // "1 2 3 4 5 6 curveto" becomes "1 2 3 4 5 6 o". The relative words lose their r here as well,
    // so pathLine must test the untouched line for it.
    const std::string five = lastOf(line, 5, 1);
    if (five != "OVETO" && five != "INETO" && five != "RVETO") return line;
    const size_t blank = line.rfind(' ');
    if (blank == std::string::npos) return line;
    return line.substr(0, blank + 1) + "o";
}

// The leading number of the line from its first blank on; error 5 for a line without a blank.
double countAfterBlank(const std::string& line) {
    if (line.find(' ') == std::string::npos) platform::raiseError(platform::errInvalidCall);
    return countAfterFirstBlank(line);
}

// The one line of the import log that tells why a preview ended; a name the file system cannot
// hold ends it without a word.
void reportPreviewError(const platform::RuntimeError& e, const std::string& path) {
    const int n = e.number();
    if (n == platform::errBadFileName || n == platform::errBadFileNameOrPort) return;
    platform::beep();
    std::string number = " ";
    number += std::to_string(n);
    std::string message;
    if (n == platform::errFileNotFound)
        message = startup::languageText(textFileNotFound) + path + startup::languageText(textFileNotFoundEnd);
    else if (n == platform::errDeviceIo)
        message = startup::languageText(textError) + number + startup::languageText(textErrorEnd);
    else
        message = startup::languageText(textError) + number + "  " + e.description() +
                  startup::languageText(textDeviceErrorEnd);
    appendImportComment(message + crlf + "  import" + startup::languageText(textStopped));
}

} // namespace

// ---- PreviewRun

PreviewRun::PreviewRun(const std::string& path, const PostScriptPreviewTarget& target, PostScriptPreviewState& state)
    : path_(path), target_(target), s_(state), ticket_(files::sharedPreviewFile()),
      picture_(*target.picture, state.areaLeft, state.areaTop, state.areaRight, state.areaBottom, 1.0) {
    // mapPoint delivers points already multiplied by fitScale, so the picture must add no scale of
    // its own.
    picture_.setScale(1);
}

// The order matters: findStart sets the position findDrawing seeks to, and headerPass sets the
// scale and origin that findDrawing saves for full restarts. Errors leave by exception and are
// reported in previewPostScriptFile.
void PreviewRun::run() {
    if (!showFileFacts()) return;
    findStart();
    if (s_.startPosition == startSearchFailed) return;
    headerPass();
    if (!findDrawing()) return;
    drawingPasses();
}

void PreviewRun::showInfo(const std::string& text) {
    startup::infoText = text;
    startup::showInfoWindow();
    startup::repaintInfoWindow();
}

void PreviewRun::setPointer(commands::CanvasPointer p) {
    if (target_.pointer) *target_.pointer = p;
    if (target_.showDialogState) target_.showDialogState();
}

// The check stands after the polling, because input handled there can bring a newer preview; the
// run then ends by the PreviewClosed exception. A caller must therefore expect any readLine to
// throw.
void PreviewRun::pump() {
    target_.picture->refresh();
    commands::pollInput(0);
    ticket_.check();
}

void PreviewRun::readLine(std::string& line) {
    readFileLine(file_, line);
    if (++lineCounter_ > linesBetweenPumps) {
        lineCounter_ = 0;
        pump();
    }
}

// Paints two units beyond the area on each side, covering the lines of a pass that was broken off.
void PreviewRun::fill(int32_t colour) {
    target_.picture->filledBox(s_.areaLeft - 2, s_.areaTop - 2, s_.areaRight + 2, s_.areaBottom + 2, colour);
}

// ---- File facts, start and header

bool PreviewRun::showFileFacts() {
    file_.open(path_);
    const int64_t length = file_.length();
    // An empty file ends the run without a message and before the info window changes.
    if (length == 0) {
        file_.close();
        return false;
    }
    // Kept in a member because creatorLine shows it again above the creator's name.
    sizeLine_ = "PostScript file:  " + platform::shownPath(path_) + crlf + files::groupedNumber(length) +
                " Bytes" + "...." +
                files::fileModifiedText(path_) + crlf;
    showInfo(sizeLine_ + startup::languageText(textNoKnownProgram) + crlf + startup::languageText(textMayGoWrong));
    return true;
}

void PreviewRun::findStart() {
    const PostScriptStart start = findPostScriptStart(file_, startSearchQuiet);
    ticket_.check();
    s_.startPosition = start.position;
    file_.close();
    // A failed search raises nothing and lets run() end; a start found but not confirmed raises
    // 6666, which goes to the import log.
    if (start.position != startSearchFailed && start.status >= startUnconfirmed)
        platform::raiseError(errUnconfirmedStart);
}

// Opens the file anew, so it reads from the top and not from the start found before. It stops once
// both comments are seen; if one is missing, the whole file is read. While the creator is still
// missing, a later bounding box replaces an earlier one.
void PreviewRun::headerPass() {
    file_.open(path_);
    std::string line;
    lineCounter_ = 0;
    while (!(s_.creatorSeen && s_.boxSeen) && !file_.atEnd()) {
        readLine(line);
        if (line.empty() || line[0] != '%') continue;
        if (startsWith(line, "%%Creator") || startsWith(line, "%%Bron"))
            creatorLine(line);
        else if (startsWith(line, "%%BoundingBox"))
            boundingBoxLine(line);
    }
}

void PreviewRun::creatorLine(const std::string& line) {
    startup::DialogControl* warning = target_.warningLabel;
    const std::string mayGoWrong = crlf + startup::languageText(textMayGoWrong);
    std::string creator;
    if (startsWith(line, "%%Creator")) {
        // startsWith has proved nine characters, so substr cannot throw; a bare "%%Creator" gives
        // an empty name.
        creator = line.substr(9, creatorLength);
        if (warning) warning->visible = false;
        // The version is looked for behind the colon and the first closing bracket: "%%Creator:
        // Adobe Illustrator(R) 9.0" leaves " 9.0", and 9 > 8 shows the warning. The missing first
        // letter in "llustr" lets either case of it match.
        if (lastOf(path_, 2, -1) == "ai" && contains(line, "llustr")) {
            const size_t colon = line.find(':');
            const std::string r = colon == std::string::npos ? line : line.substr(colon + 1);
            const size_t bracket = r.find(')');
            const std::string v = bracket == std::string::npos ? r : r.substr(bracket + 1);
            if (vb::val(v) > 8 && warning) {
                warning->caption = "Illustrator version later than Version 8" + mayGoWrong;
                warning->visible = true;
            }
        }
        if (contains(line, "otoshop") && warning) {
            warning->caption = "Photoshop files can not contain vectors" + mayGoWrong;
            warning->visible = true;
        }
    } else {
        creator = line.substr(6, creatorLength);
        if (warning) {
            warning->caption = startup::languageText(textNoKnownProgram) + mayGoWrong;
            warning->visible = true;
        }
    }
    if (target_.showDialogState) target_.showDialogState();
    showInfo(sizeLine_ + "Creator: " + creator + crlf);
    if (target_.focusDialog) target_.focusDialog();
    s_.creatorSeen = true;
}

void PreviewRun::boundingBoxLine(const std::string& line) {
    // "%%BoundingBox:" has 14 characters. A line without even the colon raises an error and ends
    // the preview, where substr(14) would throw an exception nobody here catches.
    if (line.size() < 14) platform::raiseError(platform::errInvalidCall);
    // The added letter gives the operand reader an operator to end on, so the four numbers read as
    // two pairs.
    parseOperands(line.substr(14) + "  b", operands_);
    const Operands& o = operands_;
    // The origin lies one point outside the box's lower left corner. With a box of "0 0 99 199" it
    // is -1, -1, which makes w 100 and h 200.
    s_.fitOriginX = vb::CSng(static_cast<double>(o.x1) - 1);
    s_.fitOriginY = vb::CSng(static_cast<double>(o.y1) - 1);
    float w = vb::CSng(static_cast<double>(o.x2) - s_.fitOriginX);
    const float h = vb::CSng(static_cast<double>(o.y2) - s_.fitOriginY);
    // The scale comes from the area's width alone, so a tall box is treated as wider to keep its
    // top in view. With h 200, w rises from 100 to 240; in an area 240 wide the scale is 240 * 0.9
    // / 240 = 0.9.
    if (w < 1.2 * h) w = vb::CSng(1.2 * h);
    // A box of no width leaves the scale to the refits.
    if (w != 0) s_.fitScale = vb::CSng((s_.areaRight - s_.areaLeft) * 0.9 / w);
    s_.boxSeen = true;
}

bool PreviewRun::findDrawing() {
    file_.close();
    file_.open(path_);
    if (file_.length() == 0) return false;
    file_.seek(s_.startPosition);
    setPointer(commands::CanvasPointer::resizeHorizontal);
    int64_t position = 0;
    std::string creator;
    OwnDefinitions definitions;
    findDrawingStart(file_, drawingSearchQuiet, position, creator, &definitions);
    // closing lines are judged by this flag in operatorLine, so it must be set before the first
    // pass.
    s_.illustratorProcSet = definitions.illustrator;
    setPointer(commands::CanvasPointer::arrow);
    ticket_.check();
    if (position == 0 || position == drawingSearchStopped) return false;
    // Where no beginning of the drawing is found, the passes read from the PostScript's start
    // instead. Position 0 and a stopped search have ended the preview above.
    s_.drawStart = position == drawingStartNotFound ? s_.startPosition : position;
    // Refits change scale and origin; a full restart goes back to these copies of the header's
    // fit.
    s_.savedScale = s_.fitScale;
    s_.savedOriginX = s_.fitOriginX;
    s_.savedOriginY = s_.fitOriginY;
    s_.fontsNoticeShown = false;
    return true;
}

// ---- Drawing passes

void PreviewRun::drawingPasses() {
    // The first pass is set up as a full restart, and is counted as one. The loop comes to an end
    // because a full restart moves drawStart further into the file and a new pass uses up one of
    // the limited refits.
    Next next = Next::fullRestart;
    std::string line;
    for (;;) {
        // A plain new pass skips this block, so it keeps the scale and origin the refit has just
        // changed and the background it has painted.
        if (next == Next::fullRestart) {
            ++s_.fullRestarts;
            s_.fitScale = s_.savedScale;
            s_.fitOriginX = s_.savedOriginX;
            s_.fitOriginY = s_.savedOriginY;
            target_.picture->backColour = white;
            target_.picture->clear();
            s_.baseScaleX = s_.baseScaleY = 1;
            s_.baseOriginX = s_.baseOriginY = 0;
        }
        file_.seek(s_.drawStart);
        lineCounter_ = 0;
        // A pass can be broken off inside a skipped section or halfway through a drawing. The
        // section count, path scale, matrix, waiting moveto and carried operands must start
        // afresh, or the same lines would give other points.
        resetPostScriptSkipFlags(s_.openCount);
        s_.pathScaleX = s_.baseScaleX;
        s_.pathScaleY = s_.baseScaleY;
        s_.pathOriginX = s_.baseOriginX;
        s_.pathOriginY = s_.baseOriginY;
        s_.textMatrixActive = false;
        s_.matrix.reset();
        s_.moveWaiting = false;
        carry_ = {};
        do {
            readLine(line);
            next = drawingLine(line);
            // The end of the file is tested after the line was handled, so the last line is drawn
            // too, and a refit it asks for still takes place.
            if (next == Next::line && file_.atEnd()) next = Next::end;
        } while (next == Next::line);
        if (next == Next::end) break;
    }
    target_.picture->refresh();
}

PreviewRun::Next PreviewRun::drawingLine(const std::string& line) {
    const auto restartAfterSetup = [&] {
        target_.picture->clear();
        // The position already lies behind the set-up line, so the next pass does not meet it
        // again and restart once more.
        s_.drawStart = file_.position();
        return Next::fullRestart;
    };
    // Inside a skipped section nothing is drawn; the lines are searched just for the section's end
    // and for the end of a set-up, which restarts the drawing even from in here.
    if (s_.openCount > 0) {
        if (contains(line, "%EndSetup")) return restartAfterSetup();
        matchPostScriptSectionEnd(line, s_.openCount);
        return Next::line;
    }
    if (!line.empty() && line[0] == '%') {
        if (contains(line, "%EndSetup")) return restartAfterSetup();
        for (std::string_view data : {"%%BeginData", "%BeginPhotoshop"})
            if (contains(line, data)) {
                // "%%BeginData: 5000 Hex Bytes" gives 5000, and that many bytes are passed over
                // unread. With a count of zero or less the line goes on to the tests below;
                // without a blank it raises an error that ends the preview.
                if (const double n = countAfterBlank(line); n > 0) {
                    file_.skipBytesAfterLine(n);
                    return Next::line;
                }
                break;
            }
        if (contains(line, "%%Trailer")) return Next::end;
    }
    if (matchPostScriptSectionBegin(file_, line, s_.openCount)) return Next::line;
    if (splitOperatorLine(line, pieces_, carry_) == OperatorLine::whole) return operatorLine(line);
    // The first piece that asks for a new pass or the end drops the pieces after it, since the
    // line will be read again or not needed.
    for (const std::string& piece : pieces_)
        if (const Next next = operatorLine(piece); next != Next::line) return next;
    return Next::line;
}

PreviewRun::Next PreviewRun::operatorLine(const std::string& line) {
    if (const int16_t kind = pathKindOf(line); kind != noPath) return pathLine(line, kind);
    if (s_.matrix.takeLine(line)) return Next::line;
    // A closing line that draws without a refit still goes on to the text tests.
    if (isClosingLine(line, s_.illustratorProcSet) || endsWithWord(line, "CLOSEPATH"))
        if (const Next next = closeSubpath(); next != Next::line) return next;
    textTests(line);
    return Next::line;
}

void PreviewRun::mapPoint(float x, float y, float& X, float& Y) const {
    // x and y are copies, so the caller's current point stays in the file's own coordinates, as
    // relative operators need it.
    s_.matrix.apply(x, y);
    X = (x - s_.pathOriginX) * s_.pathScaleX;
    Y = (y - s_.pathOriginY) * s_.pathScaleY;
    // The origin is taken off before scaling: with origin 9 and scale 0.9, a point at 109 lands at
    // (109 - 9) * 0.9 = 90. plot relies on this order when it turns a distance back into an origin
    // shift.
    X = (X - s_.fitOriginX) * s_.fitScale;
    Y = (Y - s_.fitOriginY) * s_.fitScale;
    // A point beyond a Single is an overflow, as in the import.
    if (!std::isfinite(X) || !std::isfinite(Y)) platform::raiseError(platform::errOverflow);
}

PreviewRun::Next PreviewRun::closeSubpath() {
    // A moveto still waiting: nothing was drawn since the subpath began.
    const bool drawn = !s_.moveWaiting && (s_.currentX != s_.subpathX || s_.currentY != s_.subpathY);
    // The current point returns to the subpath's start even if no line is drawn, so a relative
    // operator after the closing counts from there.
    s_.currentX = s_.subpathX;
    s_.currentY = s_.subpathY;
    if (!drawn) return Next::line;
    float X = 0, Y = 0;
    mapPoint(s_.subpathX, s_.subpathY, X, Y);
    s_.lastPointX = X;
    s_.lastPointY = Y;
    return plot(X, Y, false);
}

PreviewRun::Next PreviewRun::pathLine(const std::string& line, int16_t kind) {
    parseOperands(operandsLineOf(line), operands_);
    const int16_t count = operands_.count;
    // Lines without a pair, or with more than three, are passed over and leave the current point
    // alone.
    if (count < 1 || count > 3) return Next::line;
    // rmoveto, rlineto and rcurveto count every pair from the current point before the line.
    const bool relative = relativeOperatorLength(line) > 0;
    // Taken before the loop, because the loop moves currentX and currentY. From 100, 100 the line
    // "10 0 10 10 0 10 rcurveto" gives 110, 100, then 110, 110, then 100, 110.
    const float fromX = relative ? s_.currentX : 0, fromY = relative ? s_.currentY : 0;
    const float xs[3] = {operands_.x1, operands_.x2, operands_.x3};
    const float ys[3] = {operands_.y1, operands_.y2, operands_.y3};
    for (int i = 0; i < count; ++i) {
        const float x = relative ? vb::CSng(static_cast<double>(fromX) + xs[i]) : xs[i];
        const float y = relative ? vb::CSng(static_cast<double>(fromY) + ys[i]) : ys[i];
        s_.currentX = x;
        s_.currentY = y;
        if (kind == movetoLine) {
            s_.subpathX = x;
            s_.subpathY = y;
        }
        float X = 0, Y = 0;
        mapPoint(x, y, X, Y);
        s_.lastPointX = X;
        s_.lastPointY = Y;
        if (kind == movetoLine) {
            // A moveto is held back until a line follows it. A moveto that draws nothing thus
            // leaves no dot and cannot force a refit, and of several in a row the last one counts.
            s_.moveWaiting = true;
            s_.waitingX = X;
            s_.waitingY = Y;
            continue;
        }
        if (s_.moveWaiting) {
            if (const Next next = plot(s_.waitingX, s_.waitingY, true); next != Next::line) return next;
            s_.moveWaiting = false;
        }
        if (const Next next = plot(X, Y, false); next != Next::line) return next;
    }
    return Next::line;
}

PreviewRun::Next PreviewRun::plot(float X, float Y, bool move) {
    // Coordinates count from the area's corner, so width and height are the limits. This test
    // comes first: a point beyond the far edge shrinks the scale, even if it also lies too far
    // left or low.
    if (X >= static_cast<float>(s_.areaRight - s_.areaLeft) ||
        Y >= static_cast<float>(s_.areaBottom - s_.areaTop))
        return refitBeyondEdge();
    if (X > hiddenBelow && Y > hiddenBelow) {
        if (move)
            picture_.dot(X, Y);
        else
            picture_.lineTo(X, Y, platform::systemWindowTextColour());
        return Next::line;
    }
    // Once the refits are used up the preview ends, leaving what this pass has drawn so far.
    if (s_.refits >= mostPreviewRefits) return Next::end;
    ++s_.refits;
    // Dividing by the scale turns the distance back into origin units: X = -45 at scale 0.9 moves
    // the origin by -50, and the point lands on 0 in the next pass. The other axis is moved as
    // well if it is negative at all.
    if (X < 0) s_.fitOriginX = vb::CSng(s_.fitOriginX + static_cast<double>(X) / s_.fitScale);
    if (Y < 0) s_.fitOriginY = vb::CSng(s_.fitOriginY + static_cast<double>(Y) / s_.fitScale);
    fill(refitBlue);
    return Next::newPass;
}

PreviewRun::Next PreviewRun::refitBeyondEdge() {
    if (s_.refits >= mostPreviewRefits) return Next::end;
    ++s_.refits;
    fill(refitBlue);
    // This holds for a plain new pass; a full restart below puts the saved scale back.
    s_.fitScale *= shrink;
    if (!s_.endSetupTried) {
        // The search for a later set-up end is made once per preview; further refits beyond the
        // edge just shrink the scale.
        s_.endSetupTried = true;
        int16_t found = 0;
        int64_t position = 0;
        seekPastEndSetup(file_, found, position, target_);
        ticket_.check();
        if (found == 1) {
            s_.drawStart = position;
            // Points drawn before a set-up's end may have caused the overrun, so the drawing is
            // tried again from behind it with the header's fit.
            return Next::fullRestart;
        }
    }
    return Next::newPass;
}

// ---- The calls

void seekPastEndSetup(ImportFile& file, int16_t& found, int64_t& position, const PostScriptPreviewTarget& target) {
    // Searches forward from the file's present position. found and position are written on a match
    // alone, so the caller must preset them, and the file is left wherever the reading stopped;
    // the next pass seeks for itself.
    const auto setPointer = [&](commands::CanvasPointer p) {
        if (target.pointer) *target.pointer = p;
        if (target.showDialogState) target.showDialogState();
    };
    setPointer(commands::CanvasPointer::hourglass);
    std::string line;
    try {
        while (!file.atEnd()) {
            readFileLine(file, line);
            if (startsWith(line, "%%EndSetup")) {
                position = file.position();
                found = 1;
                break;
            }
        }
    } catch (const platform::RuntimeError&) {
        // A read error ends the search: no set-up end was found.
    }
    setPointer(commands::CanvasPointer::arrow);
}

// Mind the order right, left, bottom, top: swapped arguments would compile. Without a picture
// nothing happens and the last state stays.
void previewPostScriptFile(const std::string& path, int32_t right, int32_t left, int32_t bottom, int32_t top,
                           const PostScriptPreviewTarget& target) {
    if (!target.picture) return;
    PostScriptPreviewState state;
    state.areaRight = right;
    state.areaLeft = left;
    state.areaBottom = bottom;
    state.areaTop = top;
    try {
        PreviewRun run(path, target, state);
        // The inner try lies within the life of run, so an error is reported while the run still
        // exists, and the state reached by then is kept below.
        try {
            run.run();
        } catch (const platform::RuntimeError& e) {
            // Shows the lines drawn since the last pump, so the part before the error stays
            // visible.
            target.picture->refresh();
            reportPreviewError(e, path);
        }
    } catch (const files::PreviewClosed&) {
        // A newer preview took over: this one ends without a word.
        return;
    }
    lastPostScriptPreview = state;
}

} // namespace postscript
