#include "platform/fonts.h"

#include "platform/textcodec.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace platform {

std::string fontConfigurationFile;

namespace {

// Outlines are worked on in design units times this, so that a synthesised slant and bold keep
// their fractions until the points are written.
constexpr double subUnits = 1024;

struct Library {
    FT_Library handle = nullptr;
    Library() {
        if (FT_Init_FreeType(&handle) != 0) handle = nullptr;
    }
    ~Library() {
        if (handle) FT_Done_FreeType(handle);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

// One face of the table: what the lists show, and what making a font from it needs.
struct FaceEntry {
    FontStyleInfo info;
    int index = 0;
    int32_t winAscent = 0;
    int32_t winDescent = 0;
};

struct MadeEntry {
    std::shared_ptr<FontData> data;
    MadeFontInfo info;
};

} // namespace

struct GlyphEntry {
    int8_t state = 0; // 0 not read yet, 1 read, -1 no glyph
    std::vector<uint8_t> outline;
    CharWidths widths;
};

struct FontData {
    std::shared_ptr<Library> library; // outlives the face
    FT_Face face = nullptr;
    int32_t unitsPerEm = 0;
    bool symbol = false;
    bool embolden = false;
    bool transformed = false;
    double xx = 1, xy = 0, yx = 0, yy = 1; // the synthesised slant (or other transform)
    std::array<GlyphEntry, 256> glyphs;
    bool pairsRead = false;
    std::vector<KerningPair> pairs;

    FontData() = default;
    FontData(const FontData&) = delete;
    FontData& operator=(const FontData&) = delete;
    ~FontData() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

struct State {
    bool loaded = false;
    FcConfig* config = nullptr;
    std::shared_ptr<Library> library;
    std::vector<FaceEntry> faces;                         // in list order
    std::map<std::pair<std::string, int>, size_t> byFile; // every readable face, duplicates to the one kept
    std::map<std::string, std::shared_ptr<FontData>> opened;
    std::map<std::tuple<std::string, int32_t, uint8_t, uint8_t>, MadeEntry> made;
};
State state;

std::string lowered(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// ---- Reading a face

// A name record as Windows-1252 text, cut at a NUL.
std::string decodeName(const FT_SfntName& name) {
    std::string out;
    if (name.platform_id == TT_PLATFORM_MICROSOFT) {
        for (FT_UInt i = 0; i + 1 < name.string_len; i += 2) {
            char32_t unit = static_cast<char32_t>(name.string[i] << 8 | name.string[i + 1]);
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < name.string_len) {
                const char32_t low = static_cast<char32_t>(name.string[i + 2] << 8 | name.string[i + 3]);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            if (unit == 0) break;
            out += cp1252Byte(unit);
        }
    } else {
        for (FT_UInt i = 0; i < name.string_len; ++i) {
            if (name.string[i] == 0) break;
            out += name.string[i] < 0x80 ? static_cast<char>(name.string[i]) : '?';
        }
    }
    return out;
}

// The face's name of that number: the English one of the Windows names, else one of the
// Macintosh's Roman names, else a Windows name of any language. FreeType drops a record whose
// text runs past the table's data, so such a record gives no name.
std::string englishName(FT_Face face, FT_UShort nameId) {
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    int bestRank = INT_MAX;
    FT_SfntName best{};
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0 || name.name_id != nameId || name.string_len == 0) continue;
        int rank = INT_MAX;
        const bool windowsUnicode = name.platform_id == TT_PLATFORM_MICROSOFT &&
                                    (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_SYMBOL_CS ||
                                     name.encoding_id == TT_MS_ID_UCS_4);
        if (windowsUnicode && name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES) rank = 0;
        else if (windowsUnicode && (name.language_id & 0x3FF) == 0x09) rank = 1;
        else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN &&
                 name.language_id == TT_MAC_LANGID_ENGLISH) rank = 2;
        else if (windowsUnicode) rank = 3;
        if (rank < bestRank) bestRank = rank, best = name;
    }
    return bestRank == INT_MAX ? std::string() : decodeName(best);
}

std::string cut(std::string s, size_t length) {
    if (s.size() > length) s.resize(length);
    return s;
}

// The family nibble from the face's PANOSE classification.
uint8_t familyNibble(const FT_Byte panose[10]) {
    switch (panose[0]) {
    case 2: // Latin text
        if (panose[3] == 9) return 0x30; // monospaced
        if (panose[1] >= 11 && panose[1] <= 13) return 0x20; // sans serif
        return 0x10;
    case 3: return 0x40; // hand written
    case 4: return 0x50; // decorative
    default: return 0;
    }
}

std::optional<FaceEntry> readFace(FT_Library library, const std::string& file, int index) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.c_str(), index, &face) != 0) return std::nullopt;
    std::optional<FaceEntry> entry;
    const char* format = FT_Get_Font_Format(face);
    const bool outlines = format && (std::strcmp(format, "TrueType") == 0 || std::strcmp(format, "CFF") == 0);
    if (outlines && FT_IS_SFNT(face) && FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
        FaceEntry e;
        e.info.face = cut(englishName(face, TT_NAME_ID_FONT_FAMILY), 31);
        if (!e.info.face.empty()) {
            e.info.style = cut(englishName(face, TT_NAME_ID_FONT_SUBFAMILY), 31);
            e.info.fullName = cut(englishName(face, TT_NAME_ID_FULL_NAME), 63);
            e.info.file = file;
            e.index = index;
            e.info.emSize = face->units_per_EM;
            const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
            const bool haveOs2 = os2 && os2->version != 0xFFFF;
            bool italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
            uint8_t nibble = 0;
            if (haveOs2) {
                e.info.weight = os2->usWeightClass;
                e.winAscent = os2->usWinAscent;
                e.winDescent = os2->usWinDescent;
                italic = italic || (os2->fsSelection & 0x200) != 0; // oblique
                nibble = familyNibble(os2->panose);
            } else {
                e.info.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;
                e.winAscent = face->ascender;
                e.winDescent = -face->descender;
            }
            e.info.cellHeight = e.winAscent + e.winDescent;
            e.info.italic = italic ? 255 : 0;
            const bool fixed = FT_IS_FIXED_WIDTH(face);
            e.info.pitchAndFamily = static_cast<uint8_t>(nibble + (fixed ? 1 : 2));
            e.info.metricsPitchAndFamily = static_cast<uint8_t>(nibble + 6 + (fixed ? 0 : 1));
            entry = e;
        }
    }
    FT_Done_Face(face);
    return entry;
}

bool listedBefore(const FaceEntry& a, const FaceEntry& b) {
    const std::string fa = lowered(a.info.face), fb = lowered(b.info.face);
    if (fa != fb) return fa < fb;
    if (a.info.weight != b.info.weight) return a.info.weight < b.info.weight;
    if (a.info.italic != b.info.italic) return a.info.italic < b.info.italic;
    const std::string sa = lowered(a.info.style), sb = lowered(b.info.style);
    if (sa != sb) return sa < sb;
    return std::tie(a.info.file, a.index) < std::tie(b.info.file, b.index);
}

FcConfig* loadConfiguration() {
    if (fontConfigurationFile.empty()) return FcInitLoadConfigAndFonts();
    FcConfig* config = FcConfigCreate();
    if (config &&
        FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(fontConfigurationFile.c_str()), FcTrue) &&
        FcConfigBuildFonts(config))
        return config;
    if (config) FcConfigDestroy(config);
    return nullptr;
}

// Reads the configuration and every TrueType and CFF face it lists, once.
void ensureLoaded() {
    if (state.loaded) return;
    state.loaded = true;
    state.library = std::make_shared<Library>();
    if (!state.library->handle) return;
    state.config = loadConfiguration();
    if (!state.config) return;

    std::vector<std::pair<std::string, int>> files;
    FcPattern* all = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FONTFORMAT, nullptr);
    if (FcFontSet* set = FcFontList(state.config, all, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            FcChar8* format = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
            if (FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch) continue;
            if (std::strcmp(reinterpret_cast<const char*>(format), "TrueType") != 0 &&
                std::strcmp(reinterpret_cast<const char*>(format), "CFF") != 0)
                continue;
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            if (index >> 16) continue; // a named instance of a variable face: the face itself is listed
            files.emplace_back(reinterpret_cast<const char*>(file), index);
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());

    // Each face once: a face and style met again (another copy, another format) points at the
    // first one read.
    std::vector<FaceEntry> read;
    std::map<std::pair<std::string, std::string>, size_t> seen;
    std::vector<std::pair<std::pair<std::string, int>, size_t>> fileToRead;
    for (const auto& [file, index] : files) {
        std::optional<FaceEntry> e = readFace(state.library->handle, file, index);
        if (!e) continue; // FreeType refuses it, or it has no outlines or no name
        const auto key = std::make_pair(lowered(e->info.face), lowered(e->info.style));
        auto [at, added] = seen.emplace(key, read.size());
        if (added) read.push_back(*e);
        fileToRead.push_back({{file, index}, at->second});
    }
    std::vector<size_t> order(read.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return listedBefore(read[a], read[b]); });
    std::vector<size_t> placeOf(read.size());
    for (size_t i = 0; i < order.size(); ++i) {
        placeOf[order[i]] = i;
        state.faces.push_back(read[order[i]]);
    }
    for (const auto& [file, r] : fileToRead) state.byFile[file] = placeOf[r];
}

void dropEverything() {
    state.made.clear();
    state.opened.clear();
    if (state.config) FcConfigDestroy(state.config);
    state = State{};
}

// ---- Making a font

// The generic family a request's family nibble stands for, tried after the face asked for.
const char* genericFamily(uint8_t pitchAndFamily) {
    switch (pitchAndFamily & 0xF0) {
    case 0x10: return "serif";
    case 0x20: return "sans-serif";
    case 0x30: return "monospace";
    case 0x40: return "cursive";
    case 0x50: return "fantasy";
    default: return nullptr;
    }
}

std::shared_ptr<FontData> openFace(const FaceEntry& entry, bool embolden, const FcMatrix& m) {
    const bool transformed = m.xx != 1 || m.xy != 0 || m.yx != 0 || m.yy != 1;
    std::string key = entry.info.file + '\n' + std::to_string(entry.index) + (embolden ? "\nbold" : "");
    if (transformed)
        for (const double v : {m.xx, m.xy, m.yx, m.yy}) {
            // The shortest text that gives the value back, in no locale's form.
            char text[32];
            key += ' ';
            key.append(text, std::to_chars(text, text + sizeof text, v).ptr);
        }
    if (auto it = state.opened.find(key); it != state.opened.end()) return it->second;

    auto data = std::make_shared<FontData>();
    data->library = state.library;
    if (FT_New_Face(state.library->handle, entry.info.file.c_str(), entry.index, &data->face) != 0) {
        data->face = nullptr;
        return nullptr;
    }
    if (FT_Select_Charmap(data->face, FT_ENCODING_UNICODE) != 0) {
        if (FT_Select_Charmap(data->face, FT_ENCODING_MS_SYMBOL) != 0) return nullptr;
        data->symbol = true;
    }
    data->unitsPerEm = data->face->units_per_EM;
    data->embolden = embolden;
    data->transformed = transformed;
    data->xx = m.xx, data->xy = m.xy, data->yx = m.yx, data->yy = m.yy;
    state.opened[key] = data;
    return data;
}

std::optional<MadeEntry> resolve(const FontRequest& request) {
    FcPattern* pattern = FcPatternCreate();
    // The face goes in as a value: a name such as "Helvetica-Bold" is one family name.
    const std::string face = cp1252ToUtf8(request.face);
    if (!face.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    if (const char* generic = genericFamily(request.pitchAndFamily))
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
    if ((request.pitchAndFamily & 3) == 1) FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    if (request.weight > 0)
        FcPatternAddDouble(pattern, FC_WEIGHT, FcWeightFromOpenTypeDouble(std::min(request.weight, 1000)));
    FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(state.config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    std::optional<MadeEntry> made;
    FcResult result = FcResultNoMatch;
    // Untrimmed: a Type 1 copy of a face must not hide its TrueType or CFF copy.
    if (FcFontSet* sorted = FcFontSort(state.config, pattern, FcFalse, nullptr, &result)) {
        for (int i = 0; i < sorted->nfont && !made; ++i) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
            FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
            const auto at = state.byFile.find({reinterpret_cast<const char*>(file), index});
            if (at == state.byFile.end()) continue;
            const FaceEntry& entry = state.faces[at->second];
            // The configuration's rules for this face and request: a synthesised bold or slant.
            FcBool embolden = FcFalse;
            FcMatrix matrix;
            FcMatrixInit(&matrix);
            if (FcPattern* prepared = FcFontRenderPrepare(state.config, pattern, sorted->fonts[i])) {
                FcPatternGetBool(prepared, FC_EMBOLDEN, 0, &embolden);
                FcMatrix* m = nullptr;
                if (FcPatternGetMatrix(prepared, FC_MATRIX, 0, &m) == FcResultMatch && m) matrix = *m;
                FcPatternDestroy(prepared);
            }
            std::shared_ptr<FontData> data = openFace(entry, embolden == FcTrue, matrix);
            if (!data) continue;
            MadeEntry e;
            e.data = data;
            MadeFontInfo& info = e.info;
            info.face = entry.info.face;
            info.style = entry.info.style;
            info.boldSynthesised = data->embolden;
            info.italicSynthesised = data->transformed;
            info.weight = data->embolden ? std::max(request.weight, entry.info.weight) : entry.info.weight;
            info.italic = (entry.info.italic || data->transformed) ? 255 : 0;
            info.pitchAndFamily = entry.info.metricsPitchAndFamily;
            info.emSize = entry.info.emSize;
            info.cellHeight = entry.info.cellHeight;
            info.ascent = static_cast<int32_t>(std::lround(entry.winAscent * 2048.0 / entry.info.emSize));
            info.descent = static_cast<int32_t>(std::lround(entry.winDescent * 2048.0 / entry.info.emSize));
            made = e;
        }
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    return made;
}

// ---- Glyphs

struct Pt {
    double x = 0, y = 0;
    bool operator==(const Pt& o) const { return x == o.x && y == o.y; }
};

Pt midpoint(const Pt& a, const Pt& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// A stretch of a contour ending on the curve: one line point, the controls and end of a
// qspline, or the two controls and end of a cubic.
struct Piece {
    uint16_t type = outlineLineRecord;
    std::vector<Pt> points;
};

void putU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    putU16(out, v & 0xFFFF);
    putU16(out, v >> 16);
}

// A 16.16 fixed value; beyond the 16-bit range it stays at the range's end.
void putFixed(std::vector<uint8_t>& out, double v) {
    const double f = std::round(v * 65536.0);
    const int32_t n = f >= 2147483647.0 ? INT32_MAX : f <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(f);
    putU32(out, static_cast<uint32_t>(n));
}

void putPoint(std::vector<uint8_t>& out, const Pt& p) {
    putFixed(out, p.x);
    putFixed(out, p.y);
}

void putRecord(std::vector<uint8_t>& out, uint16_t type, const Pt* points, size_t count) {
    putU16(out, type);
    putU16(out, static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) putPoint(out, points[i]);
}

// The same contour run the other way round, from the same start; its closing line stays implicit.
std::vector<Piece> reversedContour(const Pt& start, std::vector<Piece> pieces) {
    if (!(pieces.back().points.back() == start)) pieces.push_back({outlineLineRecord, {start}});
    std::vector<Piece> out;
    for (size_t i = pieces.size(); i-- > 0;) {
        const Pt from = i == 0 ? start : pieces[i - 1].points.back();
        Piece r{pieces[i].type, {}};
        for (size_t k = pieces[i].points.size() - 1; k-- > 0;) r.points.push_back(pieces[i].points[k]);
        r.points.push_back(from);
        out.push_back(std::move(r));
    }
    if (out.back().type == outlineLineRecord) out.pop_back();
    return out;
}

// Writes one contour: its header, then its pieces joined into records (lines with lines,
// cubics with cubics; a qspline ends at its on-curve point) and cut to the records' limits.
void putContour(std::vector<uint8_t>& out, const Pt& start, const std::vector<Piece>& pieces) {
    const size_t header = out.size();
    putU32(out, 0);
    putU32(out, outlinePolygonType);
    putPoint(out, start);
    size_t i = 0;
    while (i < pieces.size()) {
        const uint16_t type = pieces[i].type;
        std::vector<Pt> run = pieces[i].points;
        ++i;
        if (type != outlineQSplineRecord)
            for (; i < pieces.size() && pieces[i].type == type; ++i)
                run.insert(run.end(), pieces[i].points.begin(), pieces[i].points.end());
        if (type == outlineQSplineRecord) {
            // Cut at the implied on-curve point between two controls: the same curve.
            size_t at = 0;
            while (run.size() - at > static_cast<size_t>(maxOutlineQSplinePoints)) {
                std::vector<Pt> part(run.begin() + static_cast<ptrdiff_t>(at),
                                     run.begin() + static_cast<ptrdiff_t>(at + maxOutlineQSplinePoints - 1));
                part.push_back(midpoint(run[at + maxOutlineQSplinePoints - 2], run[at + maxOutlineQSplinePoints - 1]));
                putRecord(out, type, part.data(), part.size());
                at += maxOutlineQSplinePoints - 1;
            }
            putRecord(out, type, run.data() + at, run.size() - at);
        } else {
            const size_t most = type == outlineLineRecord ? maxOutlineLinePoints : 3 * maxOutlineCubicCurves;
            for (size_t at = 0; at < run.size(); at += most)
                putRecord(out, type, run.data() + at, std::min(most, run.size() - at));
        }
    }
    const uint32_t size = static_cast<uint32_t>(out.size() - header);
    for (int k = 0; k < 4; ++k) out[header + static_cast<size_t>(k)] = static_cast<uint8_t>(size >> (8 * k));
}

// Converts one contour of points scale × (design units × subUnits); a contour FreeType would
// not draw either (a lone point, a cubic control out of place) is left out.
void convertContour(const FT_Outline& o, int first, int last, double scale, bool reverse, std::vector<uint8_t>& out) {
    if (last - first < 1) return;
    auto point = [&](int i) { return Pt{static_cast<double>(o.points[i].x) * scale, static_cast<double>(o.points[i].y) * scale}; };
    auto tag = [&](int i) { return FT_CURVE_TAG(o.tags[i]); };
    Pt start;
    int i = first, end = last;
    if (tag(first) == FT_CURVE_TAG_ON) {
        start = point(first);
        ++i;
    } else if (tag(last) == FT_CURVE_TAG_ON) {
        start = point(last);
        --end;
    } else if (tag(first) == FT_CURVE_TAG_CONIC && tag(last) == FT_CURVE_TAG_CONIC) {
        start = midpoint(point(first), point(last));
    } else {
        return;
    }
    std::vector<Piece> pieces;
    Piece pending{outlineLineRecord, {}};
    auto reachOnCurve = [&](const Pt& p) {
        if (pending.points.empty()) {
            pieces.push_back({outlineLineRecord, {p}});
            return true;
        }
        if (pending.type == outlineCubicRecord && pending.points.size() != 2) return false;
        pending.points.push_back(p);
        pieces.push_back(pending);
        pending.points.clear();
        return true;
    };
    for (; i <= end; ++i) {
        const int t = tag(i);
        if (t == FT_CURVE_TAG_ON) {
            if (!reachOnCurve(point(i))) return;
            continue;
        }
        const uint16_t type = t == FT_CURVE_TAG_CONIC ? outlineQSplineRecord : outlineCubicRecord;
        if (!pending.points.empty() && pending.type != type) return;
        if (type == outlineCubicRecord && pending.points.size() == 2) return;
        pending.type = type;
        pending.points.push_back(point(i));
    }
    if (!pending.points.empty() && !reachOnCurve(start)) return;
    if (pieces.empty()) return;
    putContour(out, start, reverse ? reversedContour(start, std::move(pieces)) : pieces);
}

FT_UInt glyphIndex(const FontData& d, int32_t code) {
    return FT_Get_Char_Index(d.face, d.symbol ? 0xF000u + static_cast<FT_ULong>(code)
                                              : static_cast<FT_ULong>(cp1252CodePoint(static_cast<unsigned char>(code))));
}

// Reads the glyph of a code once: its outline buffer and widths.
bool readGlyph(FontData& d, int32_t code) {
    GlyphEntry& g = d.glyphs[static_cast<size_t>(code)];
    if (g.state != 0) return g.state > 0;
    g.state = -1;
    const FT_UInt index = glyphIndex(d, code);
    if (index == 0) return false;
    if (FT_Load_Glyph(d.face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM) != 0) return false;
    const FT_GlyphSlot slot = d.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    // The slot's outline is ours until the next load: it is worked on in place.
    FT_Outline& o = slot->outline;
    for (int k = 0; k < o.n_points; ++k) {
        const double x = static_cast<double>(o.points[k].x) * subUnits, y = static_cast<double>(o.points[k].y) * subUnits;
        o.points[k].x = std::lround(d.xx * x + d.xy * y);
        o.points[k].y = std::lround(d.yx * x + d.yy * y);
    }
    // A synthesised bold as FreeType's own emboldening makes it: a 24th of the em wider and
    // higher, the advance a 24th of the em longer.
    const double boldening = d.embolden ? d.unitsPerEm / 24.0 : 0;
    if (d.embolden) {
        const FT_Pos strength = std::lround(boldening * subUnits);
        FT_Outline_EmboldenXY(&o, strength, strength);
    }
    const double toEm = 2048.0 / d.unitsPerEm;
    const double advance = (static_cast<double>(slot->metrics.horiAdvance) + boldening) * toEm;
    g.widths = CharWidths{};
    const auto whole = [](double v) { return static_cast<int32_t>(std::lround(v)); };
    if (o.n_points > 0) {
        FT_BBox box;
        FT_Outline_Get_BBox(&o, &box);
        g.widths.a = whole(static_cast<double>(box.xMin) / subUnits * toEm);
        g.widths.b = whole(static_cast<double>(box.xMax - box.xMin) / subUnits * toEm);
    }
    g.widths.c = whole(advance) - g.widths.a - g.widths.b;
    g.outline.clear();
    const bool reverse = (o.flags & FT_OUTLINE_REVERSE_FILL) != 0; // counter-clockwise, as CFF draws
    int first = 0;
    for (int c = 0; c < o.n_contours; ++c) {
        const int last = o.contours[c];
        if (last < first || last >= o.n_points) break;
        convertContour(o, first, last, toEm / subUnits, reverse, g.outline);
        first = last + 1;
    }
    g.state = 1;
    return true;
}

uint32_t bigU16(const std::vector<uint8_t>& t, size_t at) { return static_cast<uint32_t>(t[at] << 8 | t[at + 1]); }

// The pairs of the kern table's horizontal format-0 subtables, in table order. A subtable
// running past the table's data gives no pairs at all.
std::vector<KerningPair> readKerningPairs(const FontData& d) {
    std::vector<KerningPair> pairs;
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(d.face, TTAG_kern, 0, nullptr, &length) != 0 || length < 4) return pairs;
    std::vector<uint8_t> t(length);
    if (FT_Load_Sfnt_Table(d.face, TTAG_kern, 0, t.data(), &length) != 0) return pairs;
    if (bigU16(t, 0) != 0) return pairs; // only the Windows form of the table is read

    // The codes of each glyph.
    std::unordered_map<FT_UInt, std::vector<uint16_t>> codes;
    for (int32_t code = 1; code <= 255; ++code)
        if (const FT_UInt g = glyphIndex(d, code)) codes[g].push_back(static_cast<uint16_t>(code));
    const double toEm = 2048.0 / d.unitsPerEm;

    const uint32_t tables = bigU16(t, 2);
    size_t at = 4;
    for (uint32_t n = 0; n < tables; ++n) {
        if (at + 6 > t.size()) break;
        const uint32_t declared = bigU16(t, at + 2), coverage = bigU16(t, at + 4);
        if ((coverage >> 8) != 0) {
            if (declared < 6) break;
            at += declared;
            continue;
        }
        if (at + 14 > t.size()) return {};
        const size_t count = bigU16(t, at + 6);
        const size_t end = at + 14 + 6 * count;
        if (end > t.size()) return {};
        // Horizontal kerning only: not minimum values, not across the line.
        if ((coverage & 0x7) == 0x1) {
            for (size_t p = at + 14; p < end; p += 6) {
                const auto left = codes.find(bigU16(t, p)), right = codes.find(bigU16(t, p + 2));
                if (left == codes.end() || right == codes.end()) continue;
                const auto value = static_cast<int16_t>(bigU16(t, p + 4));
                const auto amount = static_cast<int32_t>(std::lround(value * toEm));
                for (uint16_t a : left->second)
                    for (uint16_t b : right->second) pairs.push_back({a, b, amount});
            }
        }
        // The stored length is 16 bits and wraps in large tables: the pairs' own length counts.
        at = end;
    }
    return pairs;
}

bool hasKernTable(const FontData& d) {
    FT_ULong length = 0;
    return FT_Load_Sfnt_Table(d.face, TTAG_kern, 0, nullptr, &length) == 0;
}

// HarfBuzz objects, destroyed with their owner.
template <typename T, void (*destroy)(T*)> struct HbDestroy {
    void operator()(T* p) const { destroy(p); }
};
template <typename T, void (*destroy)(T*)> using HbOwned = std::unique_ptr<T, HbDestroy<T, destroy>>;

// Sets two characters with HarfBuzz (codes, not glyphs; shaping with the plan given) and gives
// where the second glyph stands from the first one's origin, in design units; false when the
// glyphs set are not the two characters' own.
bool secondGlyphPlace(hb_shape_plan_t* plan, hb_font_t* font, hb_buffer_t* buffer,
                      const hb_feature_t* features, unsigned featureCount, const hb_codepoint_t (&codes)[2],
                      const FT_UInt (&glyphs)[2], hb_position_t& place) {
    hb_buffer_clear_contents(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_COMMON);
    hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_PRESERVE_DEFAULT_IGNORABLES);
    hb_buffer_add_codepoints(buffer, codes, 2, 0, 2);
    if (!hb_shape_plan_execute(plan, font, buffer, features, featureCount)) return false;
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, nullptr);
    if (count != 2 || info[0].codepoint != glyphs[0] || info[1].codepoint != glyphs[1]) return false;
    place = pos[0].x_advance + pos[1].x_offset - pos[0].x_offset;
    return true;
}

bool hasGposKerning(hb_face_t* face) {
    std::array<hb_tag_t, 64> tags{};
    unsigned start = 0, count = 0;
    do {
        count = static_cast<unsigned>(tags.size());
        hb_ot_layout_table_get_feature_tags(face, HB_OT_TAG_GPOS, start, &count, tags.data());
        for (unsigned i = 0; i < count; ++i)
            if (tags[i] == HB_TAG('k', 'e', 'r', 'n')) return true;
        start += count;
    } while (count == tags.size());
    return false;
}

// A face without a kern table keeps its pair kerning in the GPOS table, as pair adjustments of
// its 'kern' feature. HarfBuzz sets every two of the characters the font has (Windows-1252
// codes 32 to 255) in the default script and language with that feature and without it, every
// other feature off; the second glyph stands the pair's amount farther on. Pairs in code order.
std::vector<KerningPair> readGposPairs(const FontData& d) {
    std::vector<KerningPair> pairs;
    const HbOwned<hb_face_t, hb_face_destroy> face(hb_ft_face_create_referenced(d.face));
    if (!hasGposKerning(face.get())) return pairs;
    const HbOwned<hb_font_t, hb_font_destroy> font(hb_font_create(face.get()));
    hb_font_set_scale(font.get(), d.unitsPerEm, d.unitsPerEm);
    const HbOwned<hb_buffer_t, hb_buffer_destroy> buffer(hb_buffer_create());

    static constexpr const char* others[] = {"abvm", "blwm", "calt", "ccmp", "clig", "curs", "dist",
                                             "dnom", "frac", "liga", "locl", "ltra", "ltrm", "mark",
                                             "mkmk", "numr", "rclt", "rlig", "rvrn"};
    std::vector<hb_feature_t> features;
    for (const char* tag : others)
        features.push_back({hb_tag_from_string(tag, 4), 0, 0, HB_FEATURE_GLOBAL_END});
    std::vector<hb_feature_t> kerned = features, unkerned = features;
    kerned.push_back({HB_TAG('k', 'e', 'r', 'n'), 1, 0, HB_FEATURE_GLOBAL_END});
    unkerned.push_back({HB_TAG('k', 'e', 'r', 'n'), 0, 0, HB_FEATURE_GLOBAL_END});
    hb_segment_properties_t properties = HB_SEGMENT_PROPERTIES_DEFAULT;
    properties.direction = HB_DIRECTION_LTR;
    properties.script = HB_SCRIPT_COMMON;
    const auto planFor = [&](const std::vector<hb_feature_t>& f) {
        return HbOwned<hb_shape_plan_t, hb_shape_plan_destroy>(hb_shape_plan_create_cached2(
            face.get(), &properties, f.data(), static_cast<unsigned>(f.size()), nullptr, 0, nullptr));
    };
    const auto kernPlan = planFor(kerned), plainPlan = planFor(unkerned);

    struct Character {
        uint16_t code;
        hb_codepoint_t unicode;
        FT_UInt glyph;
        hb_position_t advance;
    };
    std::vector<Character> set;
    for (int32_t code = 32; code <= 255; ++code)
        if (const FT_UInt g = glyphIndex(d, code))
            set.push_back(
                {static_cast<uint16_t>(code),
                 d.symbol ? 0xF000u + static_cast<hb_codepoint_t>(code)
                          : static_cast<hb_codepoint_t>(cp1252CodePoint(static_cast<unsigned char>(code))),
                 g, hb_font_get_glyph_h_advance(font.get(), g)});
    const double toEm = 2048.0 / d.unitsPerEm;
    for (const Character& a : set)
        for (const Character& b : set) {
            const hb_codepoint_t codes[2] = {a.unicode, b.unicode};
            const FT_UInt glyphs[2] = {a.glyph, b.glyph};
            hb_position_t withKerning = 0, without = a.advance;
            if (!secondGlyphPlace(kernPlan.get(), font.get(), buffer.get(), kerned.data(),
                                  static_cast<unsigned>(kerned.size()), codes, glyphs, withKerning))
                continue;
            // Only a place off the plain advance can hold kerning; set once more without it to
            // tell kerning from any other move.
            if (withKerning == a.advance ||
                !secondGlyphPlace(plainPlan.get(), font.get(), buffer.get(), unkerned.data(),
                                  static_cast<unsigned>(unkerned.size()), codes, glyphs, without))
                continue;
            if (withKerning != without)
                pairs.push_back(
                    {a.code, b.code, static_cast<int32_t>(std::lround((withKerning - without) * toEm))});
        }
    return pairs;
}

} // namespace

// ---- The interface

void useFontConfiguration(const std::string& file) {
    dropEverything();
    fontConfigurationFile = file;
}

void resetFonts() { useFontConfiguration(""); }

void clearFontCaches() {
    state.made.clear();
    state.opened.clear();
}

std::vector<FontStyleInfo> listFontFamilies(bool trueTypeOnly) {
    ensureLoaded();
    std::vector<FontStyleInfo> out;
    std::string last;
    for (const FaceEntry& e : state.faces) {
        if (trueTypeOnly && !(e.info.fontType & trueTypeFontType)) continue;
        const std::string name = lowered(e.info.face);
        if (!out.empty() && name == last) continue;
        out.push_back(e.info);
        last = name;
    }
    return out;
}

std::vector<FontStyleInfo> listFontStyles(const std::string& family) {
    ensureLoaded();
    std::vector<FontStyleInfo> out;
    const std::string wanted = lowered(family);
    for (const FaceEntry& e : state.faces)
        if (lowered(e.info.face) == wanted) out.push_back(e.info);
    return out;
}

Font makeFont(const FontRequest& request) {
    ensureLoaded();
    Font font;
    if (!state.config || state.faces.empty()) return font;
    const auto key = std::make_tuple(request.face, request.weight, request.italic, request.pitchAndFamily);
    auto it = state.made.find(key);
    if (it == state.made.end()) {
        std::optional<MadeEntry> made = resolve(request);
        if (!made) return font;
        it = state.made.emplace(key, *made).first;
    }
    font.data_ = it->second.data;
    font.info_ = it->second.info;
    font.info_.underline = request.underline;
    font.info_.strikeOut = request.strikeOut;
    return font;
}

int32_t Font::glyphOutline(int32_t code, std::vector<uint8_t>& buffer) const {
    buffer.clear();
    if (!data_ || code < 0 || code > 255 || !readGlyph(*data_, code)) return -1;
    buffer = data_->glyphs[static_cast<size_t>(code)].outline;
    return static_cast<int32_t>(buffer.size());
}

bool Font::charWidths(int32_t code, CharWidths& widths) const {
    if (!data_ || code < 0 || code > 255 || !readGlyph(*data_, code)) return false;
    widths = data_->glyphs[static_cast<size_t>(code)].widths;
    return true;
}

const std::vector<KerningPair>& Font::kerningPairs() const {
    static const std::vector<KerningPair> none;
    if (!data_) return none;
    if (!data_->pairsRead) {
        data_->pairs = hasKernTable(*data_) ? readKerningPairs(*data_) : readGposPairs(*data_);
        data_->pairsRead = true;
    }
    return data_->pairs;
}

} // namespace platform
