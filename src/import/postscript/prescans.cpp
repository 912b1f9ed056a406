#include "import/postscript/prescans.h"

#include "import/postscript/graphicsmatrix.h"
#include "import/postscript/importfile.h"
#include "import/postscript/importlog.h"
#include "import/postscript/operandrecord.h"
#include "import/postscript/operands.h"
#include "import/postscript/operatorline.h"
#include "import/postscript/sectionskipper.h"
#include "import/postscript/textmatrix.h"
#include "platform/dialogs.h"
#include "platform/runtimeerror.h"
#include "platform/vbrules.h"
#include "shared/inputstate.h"
#include "shared/languagetexts.h"
#include "shared/usermessage.h"
#include "store/figureplacing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace postscript {

namespace {

constexpr int16_t keyEsc = 27;
constexpr int16_t textGoOnQuestion = 38, textNoPostScriptStart = 760;
constexpr int16_t textNoDrawingStart[] = {233, 234, 235};
// Layout 4 (language texts 50 and 51 on the buttons), with the first or the second button as
// the default.
constexpr int32_t continueOrStop = 4 + 256, continueOrStopSecondDefault = 4 + 2 * 256;
const char* const questionCaption = "Import PostScript";

bool contains(std::string_view line, std::string_view marker) {
    return line.find(marker) != std::string_view::npos;
}

bool endsWith(std::string_view line, std::string_view ending) {
    return line.size() >= ending.size() && line.compare(line.size() - ending.size(), ending.size(), ending) == 0;
}

bool startsWith(std::string_view line, std::string_view beginning) {
    return line.compare(0, beginning.size(), beginning) == 0;
}

// The line's last characters, in upper case, are the ending (given in upper case).
bool endsWithUpper(std::string_view line, std::string_view ending) {
    if (line.size() < ending.size()) return false;
    const std::string_view last = line.substr(line.size() - ending.size());
    return std::equal(last.begin(), last.end(), ending.begin(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
}

// The line's last word, in upper case, is the word (given in upper case).
bool endsWithWord(std::string_view line, std::string_view word) {
    return endsWithUpper(line, word) && (line.size() == word.size() || line[line.size() - word.size() - 1] == ' ');
}

// The length of the line's last word when it is rmoveto, rlineto or rcurveto, else 0.
size_t relativeOperator(std::string_view line) {
    for (std::string_view word : {"RMOVETO", "RLINETO", "RCURVETO"})
        if (endsWithWord(line, word)) return word.size();
    return 0;
}

// Esc typed into the log window: asks whether to go on. True when the user stops.
bool userStopsAfterEsc() {
    if (commands::lastKeyCode != keyEsc) return false;
    std::string button1, button2;
    const int16_t answer =
        startup::showUserMessage(startup::languageText(textGoOnQuestion), continueOrStop, questionCaption, button1,
                                 button2, 0);
    commands::lastKeyCode = 0;
    return answer == startup::answerSecondButton || answer == startup::answerCancelled;
}

void twoBeeps() {
    platform::beep();
    platform::beep();
}

// ---- Files of other writers

// The plain bodies of the letters the import reads as path operators.
struct PlainDefinition {
    char name;
    std::string_view body;
};
constexpr PlainDefinition plainDefinitions[] = {
    {'m', "moveto"},
    {'l', "lineto"},
    {'L', "lineto"},
    {'c', "curveto"},
    {'C', "curveto"},
    {'v', "currentpoint 6 2 roll curveto"},
    {'V', "currentpoint 6 2 roll curveto"},
    {'y', "2 copy curveto"},
    {'Y', "2 copy curveto"},
};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The words of the text, one blank between them.
std::string collapsed(std::string_view text) {
    std::string words;
    forEachToken(text, [&](std::string_view word, size_t) {
        if (!words.empty()) words += ' ';
        words.append(word);
        return true;
    });
    return words;
}

// The body defined after a name: the text inside balanced braces on the line, or the operator of
// "/op load"; false when the line does not hold it.
bool definedBody(std::string_view rest, std::string& body) {
    size_t at = 0;
    while (at < rest.size() && isBlank(rest[at]))
        ++at;
    if (at < rest.size() && rest[at] == '{') {
        int depth = 0;
        for (size_t i = at; i < rest.size(); ++i) {
            if (rest[i] == '{') ++depth;
            if (rest[i] == '}' && --depth == 0) {
                body = collapsed(rest.substr(at + 1, i - at - 1));
                return true;
            }
        }
        return false;
    }
    if (at < rest.size() && rest[at] == '/') {
        const std::string words = collapsed(rest.substr(at + 1));
        const size_t blank = words.find(' ');
        if (blank == std::string::npos || words.compare(blank + 1, 4, "load") != 0) return false;
        body = words.substr(0, blank);
        return true;
    }
    return false;
}

// ---- The PostScript start

struct StartMarker {
    const char* text;
    int64_t allowance; // how far the estimate of its byte may lie behind it
};
constexpr StartMarker programStart{"%!P", 4}, commentStart{"%%", 3};

// Confirms the byte of the marker that the start line holds: the line's place is estimated back
// from the read position after it (its line end and trailing blanks make that uncertain), and
// the line there, or the one after it, must hold the marker.
void confirmStart(ImportFile& file, const std::string& line, size_t markerAt, const StartMarker& marker,
                  PostScriptStart& start) {
    const int64_t estimate = std::max<int64_t>(
        1, file.position() - static_cast<int64_t>(line.size()) + static_cast<int64_t>(markerAt) + 1 - marker.allowance);
    file.seek(estimate);
    std::string again;
    readFileLine(file, again);
    if (const size_t at = again.find(marker.text); at != std::string::npos) {
        start.position = estimate + static_cast<int64_t>(at);
        return;
    }
    start.position = file.position();
    readFileLine(file, again);
    if (const size_t at = again.find(marker.text); at != std::string::npos)
        start.position += static_cast<int64_t>(at);
    else
        start.status = startUnconfirmed;
}

// ---- The extents pre-scan

class ExtentsScan {
  public:
    ExtentsScan(ImportFile& file, PathExtents& extents, OperandRecord* record, MeasuredFloor floor)
        : file_(file), extents_(extents), record_(record), floor_(floor) {}

    void run(int64_t& startPosition);

  private:
    // Measures or notes what one operator's line holds.
    void scanLine(const std::string& line);
    // What a line is to the scan, by its ending.
    enum class PathLine { none, moveTo, lineTo, curveTo, currentPointCurve, closePath };

    void startAfresh(int64_t startPosition);
    // Reads the line's operands and measures its points (curves with their control points);
    // relative operators count from the current point, which every path line moves.
    void followPath(const std::string& line, PathLine kind, bool measured, bool relative);
    void measure(float x, float y);
    void showSize();
    // An "@tm" line: the text offset and scale of the points that follow.
    void textMatrix(const std::string& line);
    // Flags of a line shorter than 6 characters, and the end of a text block.
    void shortLine(const std::string& line);

    ImportFile& file_;
    PathExtents& extents_;
    OperandRecord* record_;
    MeasuredFloor floor_;
    // The position of the line being scanned (where it starts), and whether the line is read
    // whole (the record takes only whole lines).
    int64_t lineAt_ = 1;
    bool wholeLine_ = true;
    // The operators of a line that holds several, and what the lines read left open.
    std::vector<std::string> pieces_;
    LineCarry carry_;
    int16_t openCount_ = 0;
    float measureScale_ = 1, measureOffsetX_ = 0, measureOffsetY_ = 0;
    bool inText_ = false;
    // The previous "wTl" line's numbers; kept when the scan starts afresh.
    float lastTlX_ = 0, lastTlY_ = 0;
    float currentX_ = 0, currentY_ = 0, subpathX_ = 0, subpathY_ = 0;
    GraphicsMatrix matrix_;
    Operands operands_;
    std::string rewritten_;
};

void ExtentsScan::startAfresh(int64_t startPosition) {
    file_.seek(startPosition);
    if (record_) {
        record_->clear();
        record_->reserveFor(file_.length() - startPosition + 1);
    }
    OwnDefinitions definitions = std::move(extents_.definitions);
    extents_ = {};
    extents_.definitions = std::move(definitions);
    resetPostScriptSkipFlags(openCount_);
    carry_ = {};
    measureScale_ = 1;
    measureOffsetX_ = measureOffsetY_ = 0;
    inText_ = false;
    currentX_ = currentY_ = subpathX_ = subpathY_ = 0;
    matrix_.reset();
}

void ExtentsScan::showSize() {
    impcommentform.Label3.caption = "size " + vb::strSingle(extents_.minX) + vb::strSingle(extents_.maxX) +
                                    vb::strSingle(extents_.minY) + vb::strSingle(extents_.maxY);
    refreshImportLog();
}

void ExtentsScan::measure(float x, float y) {
    matrix_.apply(x, y);
    // A point beyond what a drawing holds is not measured: the import leaves its figure out as
    // too far off to place, and places the drawing by the rest. Nor is a point below the floor.
    const double dx = (static_cast<double>(x) - measureOffsetX_) * measureScale_;
    const double dy = (static_cast<double>(y) - measureOffsetY_) * measureScale_;
    if (!(std::fabs(dx) <= store::farthestPlaced) || !(std::fabs(dy) <= store::farthestPlaced)) return;
    if (dx < floor_.x || dy < floor_.y) return;
    const float X = vb::CSng(dx), Y = vb::CSng(dy);
    bool changed = false;
    if (X > extents_.maxX) extents_.maxX = X, changed = true;
    if (X < extents_.minX) extents_.minX = X, changed = true;
    if (Y > extents_.maxY) extents_.maxY = Y, changed = true;
    if (Y < extents_.minY) extents_.minY = Y, changed = true;
    if (changed) showSize();
}

void ExtentsScan::followPath(const std::string& line, PathLine kind, bool measured, bool relative) {
    if (kind == PathLine::closePath) {
        currentX_ = subpathX_;
        currentY_ = subpathY_;
        return;
    }
    parseOperands(line, operands_);
    if (record_ && wholeLine_) record_->add(lineAt_, line, operands_);
    const int16_t count = operands_.count;
    if (count < 1 || count > 3) return;
    const float xs[3] = {operands_.x1, operands_.x2, operands_.x3};
    const float ys[3] = {operands_.y1, operands_.y2, operands_.y3};
    // rmoveto, rlineto and rcurveto count every pair from the current point before the line.
    // (Taken as absolute, a relative path is measured near the origin, and the drawing is
    // placed and scaled by a box it does not fill.)
    const float fromX = relative ? currentX_ : 0, fromY = relative ? currentY_ : 0;
    float x = 0, y = 0;
    for (int i = 0; i < count; ++i) {
        // As the import adds them: a sum beyond a Single is infinite, and not measured.
        x = relative ? fromX + xs[i] : xs[i];
        y = relative ? fromY + ys[i] : ys[i];
        if (measured) measure(x, y);
    }
    currentX_ = x;
    currentY_ = y;
    if (kind == PathLine::moveTo) {
        subpathX_ = x;
        subpathY_ = y;
    }
}

void ExtentsScan::textMatrix(const std::string& line) {
    parseOperands(line, operands_);
    const Operands& o = operands_;
    // The size and origin the import places the text's points with (a quarter-turned matrix
    // takes its size from b); a matrix the import cannot use leaves the text state as it was.
    TextMatrixValues v;
    if (!applyTextMatrix({o.x1, o.y1, o.x2, o.y2, o.x3, o.y3}, TextMatrixBase{}, v)) return;
    measureScale_ = v.scaleX;
    measureOffsetX_ = v.originX;
    measureOffsetY_ = v.originY;
    inText_ = true;
}

void ExtentsScan::shortLine(const std::string& line) {
    const std::string_view first(line.data(), std::min<size_t>(2, line.size()));
    if (extents_.fillSeen == 0 && contains(first, "f")) extents_.fillSeen = 1;
    if (extents_.unpaintedSeen == 0 && contains(first, "N") && first != "Np") extents_.unpaintedSeen = 1;
    if (extents_.strokeSeen == 0 && contains(first, "s")) extents_.strokeSeen = 1;
    // "TO" and "T" end a text block as " F T" does.
    if ((line == "TO" || line == "T" || line == " F T") && inText_) {
        measureScale_ = 1;
        measureOffsetX_ = measureOffsetY_ = 0;
        inText_ = false;
    }
}

void ExtentsScan::run(int64_t& startPosition) {
    startAfresh(startPosition);
    std::string line;
    int32_t counter = 0;
    while (!file_.atEnd()) {
        lineAt_ = file_.position();
        readFileLine(file_, line);
        if (++counter % 50 == 0) {
            pumpImportEvents();
            if (file_.position() < 2) return;
            if (userStopsAfterEsc()) {
                extents_.fillSeen = scanStopped;
                return;
            }
            impcommentform.Label2.caption += "|";
            if (counter > 2500) {
                impcommentform.Label2.caption.clear();
                counter = 0;
            }
            noteImportProgress();
        }
        const bool comment = !line.empty() && line[0] == '%';
        bool restart = false;
        if (openCount_ > 0) {
            if (contains(line, "%EndSetup"))
                restart = true;
            else
                matchPostScriptSectionEnd(line, openCount_);
            if (!restart) continue;
        }
        if (comment && !restart) {
            if (contains(line, "EndSetup")) {
                restart = true;
            } else if (contains(line, "%%Trailer")) {
                return;
            } else if (contains(line, "%%BeginData") || contains(line, "%BeginPhotoshop")) {
                if (const double count = countAfterFirstBlank(line); count > 0) {
                    file_.skipBytesAfterLine(count);
                    continue;
                }
            }
        }
        if (restart) {
            // Everything before the last set-up belongs to it: the drawing starts after it.
            startPosition = file_.position();
            impcommentform.Label2.caption.clear();
            refreshImportLog();
            startAfresh(startPosition);
            continue;
        }
        if (matchPostScriptSectionBegin(file_, line, openCount_)) continue;
        extents_.definitions.take(line);
        if (splitOperatorLine(line, pieces_, carry_) != OperatorLine::whole) {
            wholeLine_ = false;
            for (const std::string& piece : pieces_)
                scanLine(piece);
            wholeLine_ = true;
        } else {
            scanLine(line);
        }
    }
}

void ExtentsScan::scanLine(const std::string& line) {
    const std::string_view l(line);
    if (endsWith(l, " l") || endsWith(l, " L")) {
        followPath(line, PathLine::lineTo, true, false);
    } else if (endsWith(l, " c") || endsWith(l, " C")) {
        followPath(line, PathLine::curveTo, true, false);
    } else if (endsWith(l, " y") || endsWith(l, " Y") || endsWith(l, " V")) {
        followPath(line, PathLine::currentPointCurve, true, false);
    } else if (endsWith(l, " M") || endsWith(l, " d") || endsWith(l, " J") || endsWith(l, " j")) {
        return;
    } else if (endsWith(l, " z") || endsWith(l, "Tf")) {
        extents_.closeOrTextSeen = 1;
    } else if (endsWith(l, " m") || endsWith(l, " v")) {
        // Not measured; the current point follows them.
        followPath(line, endsWith(l, " m") ? PathLine::moveTo : PathLine::currentPointCurve, false, false);
        if (line.size() < 6) shortLine(line);
    } else if (endsWith(l, " mo") || endsWith(l, " cv") || endsWith(l, " ln") || endsWith(l, " li")) {
        const char op = l[l.size() - 2];
        rewritten_.assign(line, 0, line.size() - 3);
        rewritten_ += op == 'm' ? " m" : op == 'c' ? " c" : " l";
        followPath(rewritten_, op == 'm' ? PathLine::moveTo : op == 'c' ? PathLine::curveTo : PathLine::lineTo,
                   true, false);
    } else if (endsWith(l, "@tm")) {
        textMatrix(line);
    } else if (endsWith(l, "wTl")) {
        parseOperands(line, operands_);
        measureOffsetX_ = vb::CSng(static_cast<double>(measureOffsetX_) + lastTlX_ - operands_.x1);
        measureOffsetY_ = vb::CSng(static_cast<double>(measureOffsetY_) + lastTlY_ - operands_.y1);
        lastTlX_ = operands_.x1;
        lastTlY_ = operands_.y1;
    } else if (endsWith(l, "wMto") || endsWith(l, "wLto") || endsWith(l, "wCto")) {
        const char op = l[l.size() - 3];
        rewritten_.assign(line, 0, line.size() - 4);
        rewritten_ += op == 'M' ? " m" : op == 'C' ? " c" : " l";
        followPath(rewritten_, op == 'M' ? PathLine::moveTo : op == 'C' ? PathLine::curveTo : PathLine::lineTo,
                   true, false);
    } else if (endsWithUpper(l, "OVETO") || endsWithUpper(l, "INETO") || endsWithUpper(l, "RVETO")) {
        const char op = static_cast<char>(std::toupper(static_cast<unsigned char>(l[l.size() - 5])));
        const PathLine kind = op == 'O' ? PathLine::moveTo : op == 'I' ? PathLine::lineTo : PathLine::curveTo;
        const char* const letter = kind == PathLine::moveTo ? "m" : kind == PathLine::lineTo ? "l" : "c";
        if (const size_t word = relativeOperator(l); word > 0) {
            // The operator word becomes its letter, so that the numbers read as those of an
            // absolute operator (rcurveto as "rcu c" would give more than three pairs).
            rewritten_.assign(line, 0, line.size() - word);
            rewritten_ += letter;
            followPath(rewritten_, kind, true, true);
        } else {
            rewritten_.assign(line, 0, line.size() - 5);
            rewritten_ += ' ';
            rewritten_ += letter;
            followPath(rewritten_, kind, true, false);
        }
    } else if (endsWithWord(l, "CLOSEPATH")) {
        followPath(line, PathLine::closePath, false, false);
    } else {
        matrix_.takeLine(line);
        if (line.size() < 6) shortLine(line);
    }
}

// A procedure-set comment that names Illustrator's procedure set: "%%BeginProcSet:
// Adobe_Illustrator_1.1 0 0", "%%DocumentProcSets: ...", "%%IncludeResource: procset
// Adobe_Illustrator_AI5 1.0 0" and the "%%+" lines that go on with such a list.
bool namesIllustratorProcSet(std::string_view line) {
    if (!startsWith(line, "%%")) return false;
    const size_t keyEnd = std::min(line.find_first_of(": \t", 2), line.size());
    const std::string_view key = line.substr(2, keyEnd - 2);
    const bool continued = key == "+";
    const bool procSets = continued || contains(key, "ProcSet");
    const bool resources = continued || contains(key, "Resource");
    if (!procSets && !resources) return false;
    bool named = false;
    std::string_view before;
    forEachToken(line.substr(std::min(keyEnd + 1, line.size())), [&](std::string_view word, size_t) {
        named = startsWith(word, "Adobe_Illustrator") && (procSets || (resources && before == "procset"));
        before = word;
        return !named;
    });
    return named;
}

} // namespace

bool runsEncodedData(std::string_view line) {
    return endsWith(line, "exec") && (line.size() == 4 || isBlank(line[line.size() - 5])) && line[0] != '%' &&
           contains(line, "currentfile") && contains(line, "filter");
}

void OwnDefinitions::take(const std::string& line) {
    if (line.empty()) return;
    if (line[0] == '%') {
        if (namesIllustratorProcSet(line)) illustrator = true;
        return;
    }
    if (runsEncodedData(line)) encoded = true;
    for (size_t at = line.find('/'); at != std::string::npos; at = line.find('/', at + 1)) {
        if (at + 1 >= line.size() ||
            (at > 0 && !isBlank(line[at - 1]) && line[at - 1] != '{' && line[at - 1] != '}'))
            continue;
        const char name = line[at + 1];
        if (at + 2 < line.size() && !isBlank(line[at + 2]) && line[at + 2] != '{' && line[at + 2] != '/')
            continue;
        const PlainDefinition* plain = nullptr;
        for (const PlainDefinition& d : plainDefinitions)
            if (d.name == name) plain = &d;
        std::string body;
        if (!plain || !definedBody(std::string_view(line).substr(at + 2), body) || body == plain->body)
            continue;
        if (names.find(name) != std::string::npos) continue;
        if (!names.empty()) names += ' ';
        names += name;
    }
}

PostScriptStart findPostScriptStart(ImportFile& file, int16_t mode) {
    PostScriptStart start;
    try {
        std::string line;
        int16_t counter = 0;
        for (;;) {
            readFileLine(file, line);
            const StartMarker* marker = &programStart;
            size_t at = line.find(programStart.text);
            if (at == std::string::npos) {
                marker = &commentStart;
                at = line.find(commentStart.text);
            }
            if (at != std::string::npos) {
                start.markerSeen = true;
                confirmStart(file, line, at, *marker, start);
                return start;
            }
            if (file.atEnd()) break;
            if (++counter == 51) {
                pumpImportEvents();
                counter = 0;
            }
        }
        if (mode != startSearchImport) return start;
        twoBeeps();
        const std::string question =
            startup::languageText(textNoPostScriptStart) + startup::crlf + startup::languageText(textGoOnQuestion);
        appendImportComment(" ");
        appendImportComment("..." + question);
        appendImportComment(" ");
        std::string button1, button2;
        const int16_t answer =
            startup::showUserMessage(question, continueOrStopSecondDefault, questionCaption, button1, button2, 1);
        if (answer == startup::answerSecondButton || answer == startup::answerCancelled) start.status = startDeclined;
    } catch (const platform::RuntimeError&) {
        start.position = startSearchFailed;
    }
    return start;
}

void findDrawingStart(ImportFile& file, int16_t mode, int64_t& position, std::string& creator,
                      OwnDefinitions* definitions) {
    const bool importing = mode == drawingSearchImport;
    creator.clear();
    int64_t prologEnd = 0; // none seen
    int16_t openCount = 0;
    resetPostScriptSkipFlags(openCount);
    int16_t lines = 0, bars = 0;
    std::string line;
    try {
        while (!file.atEnd()) {
            readFileLine(file, line);
            if (++lines == 51) {
                lines = 0;
                pumpImportEvents();
                if (file.position() < 2) return;
                if (importing) {
                    if (userStopsAfterEsc()) {
                        position = drawingSearchStopped;
                        return;
                    }
                    impcommentform.Label2.caption += "|";
                    if (++bars == 51) {
                        bars = 0;
                        impcommentform.Label2.caption.clear();
                    }
                    noteImportProgress();
                }
            }
            if (openCount > 0) {
                matchPostScriptSectionEnd(line, openCount);
                continue;
            }
            if (definitions) definitions->take(line);
            if (!line.empty() && line[0] == '%') {
                if (contains(line, "%%BeginData") || contains(line, "%BeginPhotoshop")) {
                    if (const double count = countAfterFirstBlank(line); count > 0) {
                        file.skipBytesAfterLine(count);
                        continue;
                    }
                }
                if (contains(line, "EndSetup")) {
                    position = file.position();
                    return;
                }
                if (contains(line, "%EndProlog")) prologEnd = file.position();
                if (startsWith(line, "%%Creator")) {
                    creator += line.substr(9) + " ";
                    if (importing) appendImportComment(line);
                    continue;
                }
            }
            if (matchPostScriptSectionBegin(file, line, openCount)) continue;
            if (contains(line, "Note:")) {
                position = file.position();
                return;
            }
        }
    } catch (const platform::RuntimeError&) {
        // A read error ends the search as the end of the file does.
    }
    position = prologEnd > 0 ? prologEnd : drawingStartNotFound;
    if (position == drawingStartNotFound && importing) {
        twoBeeps();
        const std::string bar(50, '!');
        appendImportComment(bar);
        for (int16_t text : textNoDrawingStart)
            appendImportComment(startup::languageText(text));
        appendImportComment(bar);
        commands::pause(2);
    }
}

void scanPathExtents(ImportFile& file, int64_t& startPosition, PathExtents& extents, OperandRecord* record,
                     MeasuredFloor floor) {
    ExtentsScan(file, extents, record, floor).run(startPosition);
}

} // namespace postscript
