/*
 * Puts a fixed header before a radio image and compresses both; decoding reverses this and checks
 * length and name before copying.
 */
#include "core/files/DataFile.h"

#include <algorithm>
#include <cstring>

namespace qx70 {

namespace {
constexpr char kModelName[4] = {'Q', 'X', '7', '0'};
}

ByteString LayOutDataFile(const ImageBytes& image) {
  // Header bytes 4 to 15 keep this fill.
  ByteString bytes(kDataFileSize, 0xFF);
  std::memcpy(bytes.data(), kModelName, sizeof kModelName);
  std::copy(image.begin(), image.end(), bytes.begin() + kDataFileHeaderSize);
  return bytes;
}

std::optional<ByteString> EncodeDataFile(const ImageBytes& image) { return EncodeEliminator(LayOutDataFile(image)); }

std::optional<ImageBytes> DecodeDataFile(std::span<const std::uint8_t> file) {
  const auto decoded = DecodeEliminator(file, kDecodeOutputCap);
  // This exact size must hold before the comparison and the copy below, which check no bounds
  // themselves.
  if (!decoded || decoded->size() != kDataFileSize) return std::nullopt;
  if (std::memcmp(decoded->data(), kModelName, sizeof kModelName) != 0) return std::nullopt;
  ImageBytes image;
  std::copy(decoded->begin() + kDataFileHeaderSize, decoded->end(), image.begin());
  return image;
}

}  // namespace qx70
