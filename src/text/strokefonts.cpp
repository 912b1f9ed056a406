#include "text/strokefonts.h"

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/inputfile.h"
#include "platform/runtimeerror.h"
#include "render/pathwalker.h"
#include "render/plotmoves.h"
#include "render/segmentrenderer.h"
#include "render/textfigures.h"
#include "shared/usermessage.h"
#include "shared/view.h"
#include "store/defaulttextline.h"
#include "store/segmentbuffer.h"
#include "text/fontviewform.h"
#include "text/textengine.h"
#include "text/textfigures.h"
#include "text/textlayout.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace text {

namespace {

constexpr uint8_t eraseMode = 8;
constexpr uint8_t measureOnlyMode = 9;
constexpr uint8_t convertMode = 33;
constexpr uint8_t measureMode = 99;
constexpr uint8_t lastCanvasMode = 30; // modes up to 30 work in canvas pixels, above in drawing units
constexpr int16_t wireFrameViewMode = 1;
constexpr int16_t colourViewMode = 10;
constexpr int16_t extentsCapture = 6;
constexpr int16_t captureColour = 20;
constexpr int16_t erasePen = -1;
constexpr int16_t colourViewPen = -999;
constexpr int16_t textPen = -120;

constexpr int32_t endRecord = 255;
constexpr int32_t indexEntryBytes = 8;
constexpr int32_t recordBytes = 4;
constexpr int32_t pairCodes = strokeFontLastCode - strokeFontFirstPairCode + 1; // 143
constexpr int32_t displayNameBytes = 32, romDisplayNameBytes = 36;
constexpr size_t mostPoints = store::SegmentBuffer::lastPointSlot + 1; // 301
constexpr double centreLine = 125.0, baseline = 60.0;
constexpr uint8_t lastPreviewMode = 1;
// In the text dialog's preview the 100 units of a character's height are the 1280 units of a
// system font's em that stand between the preview's baseline and its top guide: one unit is 12.8
// em units at the preview's glyph scale.
constexpr double emUnitsPerFontUnit = 12.8;
// A font file is read whole into memory once and kept while it stays unchanged; a file larger
// than any font (144 characters of at most 32767 records each, and the tables) is not read.
constexpr int64_t largestFontBytes = 32 * 1024 * 1024;
constexpr size_t fontsKept = 4;

// ---- The font files

struct FontFile {
    std::string file; // on this machine
    platform::FileStamp stamp;
    std::string bytes;
};
std::vector<FontFile> fontFiles; // the most recent last
std::set<std::string> faultsShown;

char lowerAscii(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool startsWithFolder(const std::string& path, const std::string& folder) {
    if (path.size() <= folder.size()) return false;
    for (size_t i = 0; i < folder.size(); ++i) {
        const char c = path[i] == '/' ? '\\' : lowerAscii(path[i]);
        if (c != folder[i]) return false;
    }
    return true;
}

// The name of a record's font folder (qlofonts for "c:\qlofonts\").
std::string folderName(const std::string& recordFolder) {
    return recordFolder.substr(3, recordFolder.size() - 4);
}

// Where a record's font folder lies on this machine, in the order its fonts are looked for: the
// folder the program keeps them in, then where the record's path itself leads (~/qlofonts),
// where fonts were kept before.
std::vector<std::string> folderPlaces(const std::string& recordFolder) {
    std::vector<std::string> places;
    if (!platform::programFolder.empty()) places.push_back(programFontFolder(recordFolder));
    const std::string mapped = platform::withoutClosingSlash(platform::mapWindowsPath(recordFolder));
    if (places.empty() || places.front() != mapped) places.push_back(mapped);
    return places;
}

// The font file a record's font path names: nothing when the path's shape is not allowed (a plain
// name directly inside one of the two folders); else the first place holding the name as a
// regular file, or, when none does, the name in the folder the program keeps its fonts in.
struct FoundFont {
    std::string file; // on this machine
    platform::FileStamp stamp;
};
FoundFont findFontFile(const std::string& fontPath) {
    for (const std::string& folder : {qloFontsFolder, romFontsFolder}) {
        if (!startsWithFolder(fontPath, folder)) continue;
        const std::string name = fontPath.substr(folder.size());
        if (name == "." || name == ".." || name.find_first_of(std::string("\\/\0", 3)) != std::string::npos)
            return {};
        FoundFont first;
        for (const std::string& place : folderPlaces(folder)) {
            FoundFont found{platform::joinPath(place, name), {}};
            found.stamp = platform::fileStamp(found.file);
            if (found.stamp.regular) return found;
            if (first.file.empty()) first = found;
        }
        return first;
    }
    return {};
}

// The font the running text has looked up (see StrokeFontLook).
struct TextLook {
    int depth = 0;
    bool taken = false;
    std::string fontPath{};
    const FontFile* font = nullptr;
};
TextLook textLook;

const FontFile* lookUpFontFile(const std::string& fontPath);

// The bytes of the font file, read once while the file stays as it was; null when the path is
// not allowed or the file cannot be read. Within a text, looked up once for each path.
const FontFile* fontFile(const std::string& fontPath) {
    if (textLook.depth == 0) return lookUpFontFile(fontPath);
    if (!textLook.taken || textLook.fontPath != fontPath) {
        // A look-up may move the kept fonts, so only the latest one found is held.
        textLook.font = lookUpFontFile(fontPath);
        textLook.fontPath = fontPath;
        textLook.taken = true;
    }
    return textLook.font;
}

const FontFile* lookUpFontFile(const std::string& fontPath) {
    const auto [file, stamp] = findFontFile(fontPath);
    if (!stamp.regular || stamp.length > largestFontBytes) return nullptr;
    const auto known = std::find_if(fontFiles.begin(), fontFiles.end(),
                                    [&](const FontFile& f) { return f.file == file && f.stamp == stamp; });
    if (known != fontFiles.end()) {
        std::rotate(known, known + 1, fontFiles.end());
        return &fontFiles.back();
    }
    FontFile f{file, stamp, {}};
    try {
        f.bytes = platform::readWholeFile(file);
    } catch (const platform::RuntimeError&) {
        return nullptr;
    }
    std::erase_if(fontFiles, [&](const FontFile& g) { return g.file == file; });
    if (fontFiles.size() == fontsKept) fontFiles.erase(fontFiles.begin());
    fontFiles.push_back(std::move(f));
    return &fontFiles.back();
}

// Little-endian values at a 0-based offset; nothing when they run past the end.
std::optional<int32_t> readValue(const std::string& bytes, int64_t offset, int size) {
    if (offset < 0 || offset + size > static_cast<int64_t>(bytes.size())) return std::nullopt;
    uint32_t v = 0;
    for (int k = 0; k < size; ++k)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[static_cast<size_t>(offset + k)])) << (8 * k);
    if (size == 2) return static_cast<int16_t>(v);
    return static_cast<int32_t>(v);
}

// A beep for every fault; the message once per font until the next command.
void reportFault() {
    platform::beep();
    if (!faultsShown.insert(ownFontPath).second) return;
    std::string button1, button2;
    startup::showUserMessage(strokeFontFaultMessage, startup::messageNote, "", button1, button2, 0);
}

// ---- One character's strokes

struct IndexEntry {
    int32_t position = 0; // 1-based
    int32_t halfAdvance = 0;
    int32_t records = 0;
};

std::optional<IndexEntry> readIndexEntry(const std::string& bytes, int32_t code) {
    const int64_t at = strokeFontIndexOffset + static_cast<int64_t>(indexEntryBytes) * (code - strokeFontFirstCode);
    const auto p = readValue(bytes, at, 4), h = readValue(bytes, at + 4, 2), n = readValue(bytes, at + 6, 2);
    if (!p || !h || !n) return std::nullopt;
    return IndexEntry{*p, *h, *n};
}

struct FontPoint {
    double u = 0, v = 0;
};
// A stroke as it is sent out: its segment code and points, the first of a continuing stroke
// being the last point before it.
struct Stroke {
    int16_t kind = 0;
    std::vector<FontPoint> points;
};

bool knownKind(int32_t b) {
    return b == 0 || b == 1 || b == -8 || (b <= -1 && b >= -10);
}

// The strokes of the records from the 0-based offset; nothing when a record lies past the end of
// the file, a stroke passes the buffer's 301 points or a stroke kind is no segment code.
std::optional<std::vector<Stroke>> readStrokes(const std::string& bytes, int64_t offset, int32_t count) {
    std::vector<Stroke> strokes;
    int16_t kind = 0; // none yet
    std::vector<FontPoint> points;
    // Before the first point: the character's centre on the baseline.
    FontPoint last{centreLine, baseline};
    const int32_t records = std::max(count, 0);
    for (int32_t i = 0; i <= records; ++i) {
        int32_t a = endRecord, b = 0; // the end record after the last
        if (i < records) {
            const auto ra = readValue(bytes, offset + static_cast<int64_t>(recordBytes) * i, 2);
            const auto rb = readValue(bytes, offset + static_cast<int64_t>(recordBytes) * i + 2, 2);
            if (!ra || !rb) return std::nullopt;
            a = *ra;
            b = *rb;
        }
        if (a != endRecord) {
            if (points.size() == mostPoints) return std::nullopt;
            last = {a / 256.0 + 128, b / 256.0 + 128};
            points.push_back(last);
            continue;
        }
        if (kind == -9) {
            // The four points start, control, control, end in the five-point form: the second
            // control also stands as the middle point.
            if (points.size() >= 3) points.insert(points.begin() + 3, points[2]);
            if (points.size() > mostPoints) return std::nullopt;
            kind = -3;
        }
        if (kind != 0 && points.size() >= 2) strokes.push_back({kind, points});
        if (!knownKind(b)) return std::nullopt;
        points.clear();
        if (b == 0) {
            kind = -2;
            continue;
        }
        kind = static_cast<int16_t>(b == 1 ? -2 : b == -8 ? -3 : b);
        points.push_back(last);
    }
    return strokes;
}

// Puts the view, the capture and the view mode in place for one character and back however it
// ends.
class StrokeOutputState {
public:
    explicit StrokeOutputState(uint8_t mode) : mode_(mode), viewModeBefore_(render::viewMode) {
        if (mode_ == measureMode || mode_ == convertMode) view_ = render::setIdentityView();
        if (mode_ == measureMode) {
            plot::captureMode = extentsCapture;
            plot::plottingActive = 1;
        }
        if (render::viewMode == wireFrameViewMode) render::viewMode = colourViewMode;
    }
    ~StrokeOutputState() {
        if (mode_ == measureMode || mode_ == convertMode) {
            render::restoreView(view_);
            plot::captureMode = 0;
            plot::plottingActive = 0;
        }
        render::viewMode = viewModeBefore_;
    }
    StrokeOutputState(const StrokeOutputState&) = delete;
    StrokeOutputState& operator=(const StrokeOutputState&) = delete;

private:
    uint8_t mode_;
    int16_t viewModeBefore_;
    render::SavedView view_{};
};

// A stroke in the text dialog's preview (y downward): a five-point Bezier as the preview draws
// one, any other stroke through its points.
void previewStroke(const Stroke& stroke, double x, double y, double sx, double sy) {
    const double c = rotationCos, s = rotationSin;
    for (size_t k = 0; k < stroke.points.size(); ++k) {
        const double gx = sx * (stroke.points[k].u - centreLine), gy = sy * (stroke.points[k].v - baseline);
        store::segmentBuf[static_cast<int>(k)] = {static_cast<float>(x + c * gx - s * gy),
                                                  static_cast<float>(y - (s * gx + c * gy))};
    }
    if (stroke.kind == -3 && stroke.points.size() == 5) {
        previewBezier();
        return;
    }
    fontviewform::outpicturePset(store::segmentBuf[0].x, store::segmentBuf[0].y);
    for (size_t k = 1; k < stroke.points.size(); ++k)
        fontviewform::outpictureLineTo(store::segmentBuf[static_cast<int>(k)].x, store::segmentBuf[static_cast<int>(k)].y);
}

// Sends the strokes out from the character's centre line at (x, y); stops when the drawing has
// no room for a new figure.
void emitStrokes(const std::vector<Stroke>& strokes, double x, double y, double sx, double sy, uint8_t mode,
                 int16_t pen) {
    const double c = rotationCos, s = rotationSin;
    for (const Stroke& stroke : strokes) {
        if (mode <= lastPreviewMode) {
            previewStroke(stroke, x, y, sx, sy);
            continue;
        }
        for (size_t k = 0; k < stroke.points.size(); ++k) {
            const double gx = sx * (stroke.points[k].u - centreLine), gy = sy * (stroke.points[k].v - baseline);
            const double wx = x + c * gx - s * gy, wy = y + s * gx + c * gy;
            store::Row& slot = store::segmentBuf[static_cast<int>(k)];
            if (mode > lastCanvasMode)
                slot = {static_cast<float>(wx), static_cast<float>(-wy)};
            else
                slot = {static_cast<float>(wx * render::zoom + render::offX),
                        static_cast<float>(render::offY - wy * render::zoom)};
        }
        store::curType = stroke.kind;
        store::curCount = static_cast<int16_t>(stroke.points.size() - 1);
        if (mode == measureMode) {
            // The capture passes over pen-up moves, and an open stroke's start is no end of
            // another piece as it is in a closed outline: it goes in as a point of its own.
            plot::PlotCommand word = "PDD";
            plot::emitMove(word, store::segmentBuf[0].x, -store::segmentBuf[0].y);
            int16_t code = captureColour;
            render::traceSegment(code);
        } else if (mode > lastCanvasMode) {
            if (!store::writeCurrentSegment()) return;
        } else if (plot::plottingActive == 1) {
            // A running plot cuts the strokes, as it cuts the outlines of system fonts.
            int16_t code = pen;
            render::traceSegment(code);
        } else {
            int16_t code = pen;
            render::drawBufferedSegment(code);
        }
    }
}

} // namespace

void resetStrokeFonts() {
    fontFiles.clear();
    textLook = TextLook{textLook.depth};
    faultsShown.clear();
}

void forgetStrokeFontFaults() {
    faultsShown.clear();
}

StrokeFontLook::StrokeFontLook() {
    ++textLook.depth;
}

StrokeFontLook::~StrokeFontLook() {
    if (--textLook.depth == 0) textLook = TextLook{};
}

std::string programFontFolder(const std::string& recordFolder) {
    return platform::joinPath(platform::programFolder, folderName(recordFolder));
}

std::string strokeFontFile(const std::string& fontPath) {
    const FoundFont found = findFontFile(fontPath);
    return found.stamp.regular ? found.file : std::string();
}

std::string shownStrokeFontPath(const std::string& fontPath) {
    const FoundFont found = findFontFile(fontPath);
    return platform::shownPath(found.file.empty() ? fontPath : found.file);
}

std::vector<std::string> strokeFontNames(const std::string& recordFolder) {
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (const std::string& place : folderPlaces(recordFolder))
        for (const std::string& name : platform::listFolder(place, "*.*")) {
            std::string key = name;
            std::transform(key.begin(), key.end(), key.begin(), lowerAscii);
            if (taken.insert(key).second) names.push_back(name);
        }
    std::sort(names.begin(), names.end());
    return names;
}

void ownFontKerning(int32_t previous, int32_t current, int16_t& amount) {
    amount = 0;
    const auto inTable = [](int32_t code) { return code >= strokeFontFirstPairCode && code <= strokeFontLastCode; };
    if (!inTable(previous) || !inTable(current)) return;
    const FontFile* font = fontFile(ownFontPath);
    if (!font) return; // the characters report it
    const int64_t at = strokeFontKerningOffset + static_cast<int64_t>(pairCodes) * (previous - strokeFontFirstPairCode) +
                       (current - strokeFontFirstPairCode);
    const auto byte = readValue(font->bytes, at, 1);
    if (!byte) {
        reportFault();
        return;
    }
    amount = static_cast<int16_t>(*byte & 63);
}

namespace {

// One character in the view, capture and view mode its mode needs; false for a fault.
bool renderCharacter(int32_t code, double& x, double& y, int32_t kern) {
    const uint8_t mode = textOutputMode;
    const double sy = layingOutPreview() ? glyphScale * emUnitsPerFontUnit : 0.01 * currentTextLine.height;
    const double sx = widthFactor * sy;
    const double k = kern * sy;

    const StrokeOutputState state(mode);
    // After the wire-frame view became colour view, whose text pen would be white.
    const int16_t pen = mode == eraseMode                      ? erasePen
                        : render::viewMode == colourViewMode ? colourViewPen
                                                              : textPen;
    const FontFile* font = fontFile(ownFontPath);
    if (!font) return false;
    const std::optional<IndexEntry> entry = readIndexEntry(font->bytes, code);
    if (!entry || entry->position < 0) return false;
    const double b = 2.0 * entry->halfAdvance;
    if (entry->position > strokeFontStrokesAbove) {
        if (mode == measureOnlyMode) {
            x += sx * b - k;
            return true;
        }
        if (entry->position > static_cast<int64_t>(font->bytes.size())) return false;
        const auto strokes = readStrokes(font->bytes, static_cast<int64_t>(entry->position) - 1, entry->records);
        if (!strokes) return false;
        // To the character's centre line.
        x += rotationCos * (sx * b / 2 - k);
        y += rotationSin * (sx * b / 2 - k);
        emitStrokes(*strokes, x, y, sx, sy, mode, pen);
    }
    x += rotationCos * sx * b / 2;
    y += rotationSin * sx * b / 2;
    return true;
}

} // namespace

void renderOwnFontGlyph(int32_t code, double& x, double& y, int32_t kern) {
    widthFactor = static_cast<float>(currentTextLine.widthPercent / 100.0);
    // Other codes would read the tables as index entries.
    if (code < strokeFontFirstCode || code > strokeFontLastCode) return;
    // Reported once view, capture and view mode stand as before.
    if (!renderCharacter(code, x, y, kern)) reportFault();
}

namespace {

std::string readDisplayName(const std::string& folder, const std::string& fileName, int32_t size) {
    std::string name(static_cast<size_t>(size), ' ');
    const std::string file = strokeFontFile(folder + fileName);
    if (!file.empty()) {
        try {
            platform::PositionedInputFile in;
            in.open(file);
            const int64_t available = std::clamp<int64_t>(in.length() - strokeFontNameOffset, 0, size);
            if (available > 0) name.replace(0, static_cast<size_t>(available), in.read(strokeFontNameOffset, static_cast<size_t>(available)));
        } catch (const platform::RuntimeError&) {
        }
    }
    return name + std::string(9, ' ') + folder + fileName;
}

} // namespace

std::string readOwnFontName(const std::string& fileName) {
    return readDisplayName(qloFontsFolder, fileName, displayNameBytes);
}

std::string readRomFontName(const std::string& fileName) {
    return readDisplayName(romFontsFolder, fileName, romDisplayNameBytes);
}

} // namespace text
