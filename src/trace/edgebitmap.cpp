#include "trace/edgebitmap.h"

#include "platform/canvas.h"
#include "platform/vbrules.h"
#include "render/bitmapoverlay.h"
#include "shared/languagetexts.h"
#include "render/pixelplotstate.h"
#include "trace/scanform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace trace {

namespace {

using platform::Canvas;
namespace sf = scanform;

constexpr int32_t pureWhite = 0xFFFFFF, pureBlack = 0;
// Grey below 63 is black for the edges: (r + g + b) / 3 rounds below 63 for sums up to 187.
constexpr int32_t blackSumLimit = 187;
constexpr int16_t textEdgeRows = 53, textEdgeColumns = 58, textThickerRows = 67, textThickerColumns = 82,
                  textInverting = 117;
constexpr int16_t bitmapChangedNotShown = 2;

bool blackForEdges(int32_t colour) {
    return (colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF) <= blackSumLimit;
}

// Display-box pixel of a bitmap position: nearest(v / displayScale). The quotient comes from a
// product with the reciprocal, and from the division itself where the two could round apart.
class DisplayMap {
  public:
    DisplayMap() : scale_(displayScale), inverse_(displayScale != 0.0f ? 1.0 / static_cast<double>(displayScale) : 0.0) {}
    int32_t operator()(int64_t v) const {
        if (inverse_ == 0.0) return 0;
        double q = static_cast<double>(v) * inverse_;
        if (std::fabs(q - std::floor(q) - 0.5) < 1e-6) q = static_cast<double>(v) / static_cast<double>(scale_);
        const double r = vb::roundHalfEven(q);
        return r > 2147483647.0 ? 2147483647 : static_cast<int32_t>(r);
    }

  private:
    float scale_;
    double inverse_;
};

void setCommLabel(int16_t text) {
    sf::commlabel.caption = startup::languageText(text);
    sf::showState(true);
}

// The bitmap overlay's draw mode for a hold on its pixels: the plain copy, put back at the end.
class CopyPen {
  public:
    explicit CopyPen(Canvas& c) : canvas_(c), mode_(c.drawMode) { c.drawMode = platform::drawModeCopyPen; }
    ~CopyPen() { canvas_.drawMode = mode_; }
    CopyPen(const CopyPen&) = delete;
    CopyPen& operator=(const CopyPen&) = delete;

  private:
    Canvas& canvas_;
    int16_t mode_;
};

// The scan bitmap as working space of a pass over the whole picture: sized to it.
uint8_t* workRows(int32_t w, int32_t h) {
    if (scanBitmap.width != w || scanBitmap.height != h) scanBitmap.resize(w, h);
    return scanBitmap.pixels.data();
}

void paintWhiteFrame(Canvas& pic) {
    const int32_t w = pic.width(), h = pic.height();
    for (int32_t x = 0; x < w; ++x) {
        pic.setPixel(x, 0, pureWhite);
        pic.setPixel(x, h - 1, pureWhite);
    }
    for (int32_t y = 0; y < h; ++y) {
        pic.setPixel(0, y, pureWhite);
        pic.setPixel(w - 1, y, pureWhite);
    }
}

void editedAndShown() {
    sf::clearProgress(sf::scanprogress);
    bitmapEdited = bitmapChangedNotShown;
    sf::reloadbutton.enabled = true;
    sf::commlabel.caption = " ";
    sf::showState(true);
}

} // namespace

ScanBitmap scanBitmap;

void ScanBitmap::resize(int32_t w, int32_t h) {
    if (w < 0 || h < 0) w = h = 0;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    width = w;
    height = h;
    pixels.assign(n, scanWhite);
}

void ScanBitmap::clear() {
    std::memset(pixels.data(), scanWhite, pixels.size());
}

void ScanBitmap::release() {
    width = height = 0;
    std::vector<uint8_t>().swap(pixels);
}

void resetEdgeBitmap() {
    scanBitmap.release();
}

int32_t greyAt(int32_t x, int32_t y) {
    const int32_t c = render::Masterpicture.getPixel(x, y);
    return c == -1 ? noGrey : greyOfColour(c);
}

void buildEdgeBitmap() {
    Canvas& pic = render::Masterpicture;
    const int32_t w = pic.width(), h = pic.height();
    uint8_t* scan = workRows(w, h);
    scanBitmap.clear();
    sf::displaybox.picture.refresh();
    setCommLabel(textEdgeRows);
    paintWhiteFrame(pic);

    // Row pass, one read of every pixel: bit 0 of a byte is the pixel's black, bit 1 the mark of
    // the first or last pixel of a black run along its row (a run has white before its first
    // pixel, the row's start counting as white, and a white pixel after its last).
    constexpr uint8_t black = 1, marked = 2;
    const DisplayMap toDisplay;
    Canvas& display = sf::displaybox.picture;
    {
        const CopyPen pen(display);
        Canvas::Dots marks(display, pureBlack);
        std::vector<int32_t> colours(static_cast<size_t>(w));
        for (int32_t y = 0; y < h; ++y) {
            uint8_t* row = scan + static_cast<size_t>(y) * static_cast<size_t>(w);
            pic.readRow(y, colours.data());
            for (int32_t x = 0; x < w; ++x)
                row[x] = blackForEdges(colours[static_cast<size_t>(x)]) ? black : 0;
            const int32_t dy = toDisplay(y);
            for (int32_t x = 0; x < w; ++x) {
                if (row[x] == 0) continue;
                const bool first = x == 0 || row[x - 1] == 0;
                const bool last = x + 1 < w && row[x + 1] == 0;
                if (first || last) {
                    row[x] |= marked;
                    marks.put(toDisplay(x), dy);
                }
            }
            sf::progressStep(sf::scanprogress, y + 1, h);
            sf::paintPassPictures();
        }
    }

    // Column pass: the same along every column, the column's top counting as white. Read row by
    // row from the bytes; each row becomes its scan pixels once the row below it is seen.
    setCommLabel(textEdgeColumns);
    {
        const CopyPen pen(display);
        Canvas::Dots marks(display, pureBlack);
        const auto finish = [&](int32_t y) {
            uint8_t* row = scan + static_cast<size_t>(y) * static_cast<size_t>(w);
            for (int32_t x = 0; x < w; ++x)
                row[x] = (row[x] & marked) != 0 ? scanBlack : scanWhite;
        };
        for (int32_t y = 0; y < h; ++y) {
            uint8_t* row = scan + static_cast<size_t>(y) * static_cast<size_t>(w);
            const uint8_t* above = y > 0 ? row - w : nullptr;
            const uint8_t* below = y + 1 < h ? row + w : nullptr;
            const int32_t dy = toDisplay(y);
            for (int32_t x = 0; x < w; ++x) {
                if ((row[x] & black) == 0 || (row[x] & marked) != 0) continue;
                const bool first = above == nullptr || (above[x] & black) == 0;
                const bool last = below != nullptr && (below[x] & black) == 0;
                if (first || last) {
                    row[x] |= marked;
                    marks.put(toDisplay(x), dy);
                }
            }
            if (y > 0) finish(y - 1);
            sf::progressStep(sf::scanprogress, y + 1, h);
            sf::paintPassPictures();
        }
        if (h > 0) finish(h - 1);
    }
    sf::finishPassPictures();
    sf::clearProgress(sf::scanprogress);
}

bool scanBitmapHoldsEdges() {
    return std::find(scanBitmap.pixels.begin(), scanBitmap.pixels.end(), scanBlack) != scanBitmap.pixels.end();
}

void makeBitmapThicker() {
    Canvas& pic = render::Masterpicture;
    const int32_t w = pic.width(), h = pic.height();
    sf::clearProgress(sf::scanprogress);
    setCommLabel(textThickerRows);
    // The row pass keeps in the scan bitmap which pixels are not pure white after it: the column
    // pass grows those, and reads them there instead of from the picture.
    uint8_t* after = workRows(w, h);
    const DisplayMap toDisplay;
    // The display column of every picture column, worked out once for the pass.
    std::vector<int32_t> columns(static_cast<size_t>(w));
    for (int32_t x = 0; x < w; ++x)
        columns[static_cast<size_t>(x)] = toDisplay(x);
    Canvas& display = sf::displaybox.picture;
    {
        const CopyPen picturePen(pic), displayPen(display);
        Canvas::Dots added(pic, pureBlack);
        Canvas::Dots shown(display, pureBlack);
        std::vector<int32_t> colours(static_cast<size_t>(w));
        for (int32_t y = 0; y < h; ++y) {
            uint8_t* row = after + static_cast<size_t>(y) * static_cast<size_t>(w);
            pic.readRow(y, colours.data());
            for (int32_t x = 0; x < w; ++x)
                row[x] = (colours[static_cast<size_t>(x)] & pureWhite) != pureWhite ? 1 : 0;
            // The first white pixel after every run grows black; the run and that pixel show.
            const int32_t dy = toDisplay(y);
            int32_t lastShown = -1;
            bool inRun = false;
            for (int32_t x = 0; x < w; ++x) {
                if (row[x] != 0) {
                    inRun = true;
                } else if (inRun) {
                    added.put(x, y);
                    row[x] = 1;
                    inRun = false;
                } else {
                    continue;
                }
                const int32_t dx = columns[static_cast<size_t>(x)];
                if (dx != lastShown) {
                    shown.put(dx, dy);
                    lastShown = dx;
                }
            }
            sf::progressStep(sf::scanprogress, y + 1, h);
            sf::paintPassPictures();
        }
    }
    setCommLabel(textThickerColumns);
    {
        const CopyPen picturePen(pic), displayPen(display);
        Canvas::Dots added(pic, pureBlack);
        Canvas::Dots shown(display, pureBlack);
        for (int32_t y = 1; y < h; ++y) {
            const uint8_t* row = after + static_cast<size_t>(y) * static_cast<size_t>(w);
            const uint8_t* above = row - w;
            const int32_t dy = toDisplay(y);
            for (int32_t x = 0; x < w; ++x)
                if (row[x] == 0 && above[x] != 0) {
                    added.put(x, y);
                    shown.put(columns[static_cast<size_t>(x)], dy);
                }
            sf::progressStep(sf::scanprogress, y + 1, h);
            sf::paintPassPictures();
        }
    }
    scanBitmap.clear();
    pic.refresh();
    sf::finishPassPictures();
    editedAndShown();
}

void invertBitmap() {
    Canvas& pic = render::Masterpicture;
    const int32_t w = pic.width(), h = pic.height();
    sf::clearProgress(sf::scanprogress);
    setCommLabel(textInverting);
    const DisplayMap toDisplay;
    Canvas& display = sf::displaybox.picture;
    {
        const CopyPen pen(pic);
        Canvas::Dots toBlack(pic, pureBlack);
        Canvas::Dots toWhite(pic, pureWhite);
        // A display row and column show the first bitmap pixel that maps onto them.
        int32_t lastRow = -1;
        std::vector<int32_t> colours(static_cast<size_t>(w));
        for (int32_t y = 0; y < h; ++y) {
            pic.readRow(y, colours.data());
            const int32_t dy = toDisplay(y);
            const bool showRow = dy > lastRow;
            if (showRow) {
                lastRow = dy;
                sf::progressStep(sf::scanprogress, dy, display.height());
            }
            int32_t lastColumn = -1;
            for (int32_t x = 0; x < w; ++x) {
                const bool white = (colours[static_cast<size_t>(x)] & pureWhite) == pureWhite;
                if (white)
                    toBlack.put(x, y);
                else
                    toWhite.put(x, y);
                if (!showRow) continue;
                const int32_t dx = toDisplay(x);
                if (dx > lastColumn) {
                    lastColumn = dx;
                    display.setPixel(dx, dy, white ? pureBlack : pureWhite);
                }
            }
            if (showRow) sf::paintPassPictures();
        }
    }
    pic.refresh();
    sf::finishPassPictures();
    editedAndShown();
}

} // namespace trace
