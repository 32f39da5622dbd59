#pragma once
// Data files (*.dat): the 16-byte header ("QX70" and twelve 0xFF) followed by
// the 4096 image bytes in address order, 4112 bytes in all, stored compressed.
// A file is recognised by content alone: it must decode to exactly 4112 bytes
// starting with "QX70".

#include <cstddef>
#include <optional>
#include <span>

#include "core/files/Eliminator.h"
#include "core/image/RadioImage.h"

namespace qx70 {

inline constexpr std::size_t kDataFileHeaderSize = 16;
inline constexpr std::size_t kDataFileSize = kDataFileHeaderSize + kImageSize;
// No pass of a genuine file comes near this (its 4112 bytes compress, or at
// worst grow by a byte a pass); a crafted one is stopped here.
inline constexpr std::size_t kDecodeOutputCap = 64 * 1024;
// The longest content the decoder can accept: one byte more and the input of
// its first pass alone is over the cap. Readers need not read further.
inline constexpr std::size_t kMaxDataFileBytes = kDecodeOutputCap + 1;

// The uncompressed 4112 bytes of an image.
ByteString LayOutDataFile(const ImageBytes& image);
// The file content of an image; nullopt only when the codec fails (more than
// 255 passes), which a 4112-byte input cannot provoke in practice.
std::optional<ByteString> EncodeDataFile(const ImageBytes& image);
// The image of a file's content; nullopt when it is not a data file of this
// radio (shown to the user as "Incorrect File Type.").
std::optional<ImageBytes> DecodeDataFile(std::span<const std::uint8_t> file);

}  // namespace qx70
