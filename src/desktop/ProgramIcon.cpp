/*
 * Assembles QIcons from pixel arrays compiled into the program, adding each size as its own pixmap
 * so that Qt can pick the one that fits. No file is read at run time.
 */
#include "desktop/ProgramIcon.h"

#include <QImage>
#include <QPixmap>
#include <cstring>

#include "EmbeddedPictures.inc"  // generated in the build

namespace qx70 {

namespace {

// The pixels must be 32-bit ARGB with the colours already multiplied by alpha, in rows without
// padding, since no row length is passed.
void AddPixels(QIcon& icon, const pictures::Pixels& pixels) {
  // The image only looks at the pixels; the pixmap takes its own copy.
  const QImage image(reinterpret_cast<const uchar*>(pixels.argb), pixels.width, pixels.height,
                     QImage::Format_ARGB32_Premultiplied);
  icon.addPixmap(QPixmap::fromImage(image));
}

// Holds references, so the table copies no pixels.
struct ToolbarPicture {
  const char* name;
  const pictures::Pixels& normal;
  const pictures::Pixels& doubled;
};

constexpr ToolbarPicture kToolbarPictures[] = {
    {"new", pictures::knew, pictures::knew2x},       {"open", pictures::kopen, pictures::kopen2x},
    {"save", pictures::ksave, pictures::ksave2x},    {"print", pictures::kprint, pictures::kprint2x},
    {"read", pictures::kread, pictures::kread2x},    {"write", pictures::kwrite, pictures::kwrite2x},
    {"about", pictures::kabout, pictures::kabout2x},
};

}  // namespace

QIcon ProgramIcon() {
  QIcon icon;
  for (const pictures::Pixels* pixels :
       {&pictures::kProgramIcon16, &pictures::kProgramIcon32, &pictures::kProgramIcon48})
    AddPixels(icon, *pixels);
  return icon;
}

// Names are compared by content and case; a null pointer is not allowed, as strcmp reads it.
QIcon ToolbarIcon(const char* picture) {
  QIcon icon;
  for (const ToolbarPicture& entry : kToolbarPictures) {
    if (std::strcmp(entry.name, picture) != 0) continue;
    AddPixels(icon, entry.normal);
    AddPixels(icon, entry.doubled);
  }
  return icon;
}

}  // namespace qx70
