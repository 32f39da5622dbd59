#pragma once
// What the running program holds besides its windows: the one radio image with
// its snapshot and band, and the few program-wide values. Owned by the main
// window; every other window receives it by reference.

#include <string>

#include "core/image/RadioImage.h"
#include "core/program/Product.h"
#include "core/text/TextTable.h"

namespace qx70 {

struct ProgramState {
  RadioImage image;
  Language language = Language::Chinese;
  std::string currentFileName = kUntitled;  // path of the data file in use, or "Untitled"
  std::string programFolder;                // folder of the program file, with a trailing separator
  bool loadingImage = false;                // raised while Open or a read fills the image
  // The serial port for cloning, chosen for this run only: COM1..COM4, or,
  // when otherPort is set, that device ("/dev/ttyUSB0", a pseudo-terminal...).
  int commPortNumber = 1;
  std::string otherPort;
  // Where every read of a radio is kept as a data file (set at start).
  std::string backupFolder;

  std::string Text(TextId id) const { return LoadText(id, language); }
};

// A blank image with the band in force (RadioImage::ClearImage), taken as the
// snapshot, under no file yet: how New, a band change and the start-up begin.
// The windows then only redraw.
void StartBlankImage(ProgramState& state);

// The bytes of an opened data file as the image, under that file's name: its
// band limits read, what lies outside the band erased (EraseOutOfBandFields),
// then the snapshot. The windows then only redraw.
void OpenImage(ProgramState& state, const ImageBytes& bytes, const std::string& path);

// "QX70[136 - 174 MHz] [File Name: bank1.dat]"
std::string BuildMainTitle(const ProgramState& state);

}  // namespace qx70
