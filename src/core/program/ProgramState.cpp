#include "core/program/ProgramState.h"

#include "core/image/Channel.h"

namespace qx70 {

void StartBlankImage(ProgramState& state) {
  state.image.ClearImage();
  state.image.TakeSnapshot();
  state.currentFileName = kUntitled;
}

void OpenImage(ProgramState& state, const ImageBytes& bytes, const std::string& path) {
  state.image.Assign(OpenedImage(bytes).Bytes());
  state.image.ReadBandLimits();
  state.image.TakeSnapshot();
  state.currentFileName = path;
}

std::string BuildMainTitle(const ProgramState& state) {
  std::string file = state.currentFileName;
  if (file != kUntitled) {
    // The file part after the last folder separator (either kind, so a path
    // from any system shows its name).
    const std::size_t cut = file.find_last_of("\\/");
    if (cut != std::string::npos) file = file.substr(cut + 1);
  }
  return std::string(kProductName) + "[" + state.image.BandText() + "]" + " [" + state.Text(TextId::FileName) + ": " +
         file + "]";
}

}  // namespace qx70
