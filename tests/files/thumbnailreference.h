// What the drawing-file previews' tests share: the thumbnail a file's rows should give, drawn
// call by call as a test writes them out, the file time the size line shows, a polyline's rows,
// the files the process holds open, and the check of the Info text's lines.
#pragma once

#include "files/drawingfilebuilder.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/systemcolours.h"
#include "store/drawinginfo.h"
#include "store/rowhelpers.h"
#include "store/drawingrows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>

namespace qmtest {

// The time setPreviewFileTime gives a file, as the size line shows it on this desktop.
inline std::string previewFileTimeText() {
    return platform::shownDateTimeText({2024, 3, 9, 14, 5, 6});
}

inline void setPreviewFileTime(const std::string& path) {
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 9;
    t.tm_hour = 14;
    t.tm_min = 5;
    t.tm_sec = 6;
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

inline std::vector<store::Row> polylineOf(std::initializer_list<store::Row> points) {
    std::vector<store::Row> rows{{-2.0f, static_cast<float>(points.size())}};
    rows.insert(rows.end(), points);
    return rows;
}

// Where a dialog's thumbnail lies: its picture's size and back colour, and the thumbnail's area
// in units (unitsPerPixel of them to a pixel), of which the fit leaves fitInset unused.
struct ThumbnailFrame {
    int32_t pictureWidth, pictureHeight;
    float left, top, right, bottom;
    double unitsPerPixel;
    float fitInset;
    int32_t backColour = 0xFFFFFF;
};

// The cleared picture, the area filled 2 units around in the window colour and the pen on the
// fill's lower right corner; a point (x, y) lies at (left + x * s, bottom - y * s) units.
class ThumbnailReference {
  public:
    ThumbnailReference(const ThumbnailFrame& f, float width, float height)
        : picture(f.pictureWidth, f.pictureHeight), f_(f) {
        if (width != 0 && height != 0)
            scale_ = static_cast<float>(std::min((f.right - f.left - f.fitInset) / static_cast<double>(width),
                                                 (f.bottom - f.top - f.fitInset) / static_cast<double>(height)));
        picture.backColour = f.backColour;
        picture.clear();
        picture.filledBox(px(f.left - 2), px(f.top - 2), px(f.right + 2), px(f.bottom + 2),
                          platform::systemWindowColour());
        penX_ = f.right + 2;
        penY_ = f.bottom + 2;
    }
    // A scale of the caller's instead of the fit.
    ThumbnailReference& scaled(float scale) {
        scale_ = scale;
        return *this;
    }
    // A figure's first point.
    ThumbnailReference& dot(float x, float y) {
        picture.pset(px(placeX(x)), px(placeY(y)), platform::systemWindowTextColour());
        penX_ = firstX_ = placeX(x);
        penY_ = firstY_ = placeY(y);
        return *this;
    }
    ThumbnailReference& line(float x, float y, int32_t colour = platform::systemWindowTextColour()) {
        picture.line(px(penX_), px(penY_), px(placeX(x)), px(placeY(y)), colour);
        penX_ = placeX(x);
        penY_ = placeY(y);
        return *this;
    }
    // A text block with corners c1 (its dot) .. c4: the box closed and both diagonals in blue.
    ThumbnailReference& textCross(store::Row c1, store::Row c2, store::Row c3, store::Row c4) {
        const int32_t blue = platform::rgb(0, 0, 255);
        return line(c1.x, c1.y, blue).line(c3.x, c3.y, blue).line(c2.x, c2.y, blue).line(c4.x, c4.y, blue);
    }

    platform::Canvas picture;

  private:
    float placeX(float x) const { return f_.left + x * scale_; }
    float placeY(float y) const { return f_.bottom - y * scale_; }
    int32_t px(double units) const { return static_cast<int32_t>(std::nearbyint(units / f_.unitsPerPixel)); }
    ThumbnailFrame f_;
    float scale_ = 0;
    float penX_, penY_, firstX_ = 0, firstY_ = 0;
};

// Pixels of the picture that differ from the reference; -1 for another size.
inline int pixelDifferences(const platform::Canvas& picture, const platform::Canvas& reference) {
    if (picture.width() != reference.width() || picture.height() != reference.height()) return -1;
    int n = 0;
    for (int32_t y = 0; y < reference.height(); ++y)
        for (int32_t x = 0; x < reference.width(); ++x)
            if (picture.getPixel(x, y) != reference.getPixel(x, y)) ++n;
    return n;
}

// Files of this process open on a path ending in name.
inline int openFilesNamed(const std::string& name) {
    int n = 0;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const std::string target = std::filesystem::read_symlink(e.path(), ec).string();
        if (!ec && target.ends_with(name)) ++n;
    }
    return n;
}

// The program saves "sign.qlo" (the outline, a polyline of two points, the comment "Shop front")
// in the folder, which is the current one, with the preview file time.
inline void saveSignDrawing(const std::string& folder) {
    layOutline();
    putRows(7, {{-2, 2}, {10, 10}, {60, 80}});
    store::recountUsedRows();
    store::drawingComment = {"Shop front", ""};
    std::string path = "sign.qlo";
    ASSERT_EQ(files::writeDrawingFile(path), files::DrawingWriteResult::written);
    setPreviewFileTime(folder + "/sign.qlo");
}

// A file of 122 free rows in the folder (drive C:'s root) and in its "floppy" folder as drive
// A:, each previewed: 61 rows between event pumps, 11 on the floppy.
inline void expectFewerRowsBetweenPumpsOnAFloppy(const std::string& folder,
                                                 const std::function<void(const std::string&)>& preview) {
    platform::driveFolders['A'] = folder + "/floppy";
    std::filesystem::create_directories(folder + "/floppy");
    DrawingFileParts s;
    s.layout = FileLayout::noHeader;
    s.foreground.assign(122, store::Row{0, 0});
    const std::string bytes = buildDrawingFile(s);
    for (const std::string& file : {folder + "/free.qlo", folder + "/floppy/free.qlo"})
        std::ofstream(file, std::ios::binary) << bytes;
    for (const auto& [path, pumps] : {std::pair{"c:\\free.qlo", 2L}, std::pair{"A:\\free.qlo", 12L}}) {
        const long before = platform::eventPumpCount;
        preview(path);
        EXPECT_EQ(platform::eventPumpCount - before, pumps) << path;
    }
}

// A drawing file that differs from the plain one (the outline and a polyline of two points) as
// make says, with the texts its preview shows and those it must not.
struct InfoLinesCase {
    const char* what;
    std::function<void(DrawingFileParts&)> make;
    std::vector<std::string> shown, notShown;
};

// Previews the case's file and checks its size line, its nine points and the case's texts.
inline void expectInfoLines(const InfoLinesCase& c, const std::function<std::string(const DrawingFileParts&)>& preview,
                            const std::function<std::string(const DrawingFileParts&)>& sizeLine) {
    SCOPED_TRACE(c.what);
    DrawingFileParts s;
    s.foreground = outlineRows(786, 563);
    append(s.foreground, polylineOf({{10, 10}, {20, 30}}));
    c.make(s);
    const std::string info = preview(s);
    EXPECT_NE(info.find(sizeLine(s)), std::string::npos) << info;
    EXPECT_NE(info.find("drawing 9 pnt.\r\n"), std::string::npos) << info;
    for (const std::string& text : c.shown)
        EXPECT_NE(info.find(text), std::string::npos) << text << " in " << info;
    for (const std::string& text : c.notShown)
        EXPECT_EQ(info.find(text), std::string::npos) << text << " in " << info;
}

} // namespace qmtest
