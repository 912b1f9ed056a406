// Windows metafiles (placeable WMF) and enhanced metafiles (EMF) as pictures: the file's frame
// gives the picture's size at 96 pixels per inch, its records are checked to lie inside the
// file; a WMF is drawn by libwmf into a picture of its own, an EMF turned into SVG by
// libemf2svg and painted by Qt SVG, both over white.
#pragma once

#include <string>

class QImage;

namespace platform {

// The kind of metafile the first bytes of a file show: a placeable WMF (its key 0x9AC6CDD7) or an
// EMF (header record 1 with the " EMF" signature); none for anything else.
enum class MetafileKind { none, placeableWmf, emf };
MetafileKind metafileKind(const std::string& firstBytes);
// Bytes metafileKind needs at most.
constexpr size_t metafileSignatureBytes = 44;

// The picture's size in pixels from the frame of a metafile's bytes, or false with the reason
// (a frame of no size or beyond largestPicturePixels, a header cut short or damaged).
bool metafilePictureSize(const std::string& bytes, MetafileKind kind, int& width, int& height,
                         std::string& why);

// Reads and paints the metafile at file (a path on this machine) into picture, 24-bit colour on
// white. False with the reason for a file larger than largestMetafileBytes, a frame refused by
// metafilePictureSize, a record that runs past the file or a file without its end record, and a
// drawing the converter cannot read.
constexpr size_t largestMetafileBytes = 256u * 1024 * 1024;
bool readMetafile(const std::string& file, MetafileKind kind, QImage& picture, std::string& why);

} // namespace platform
