#pragma once
// Byte rules of the channel table's edits: the in-place commits of one cell and
// the whole-channel copy, paste, insert and delete.

#include <array>
#include <cstdint>

#include "image/RadioImage.h"

namespace qx70 {

// One channel as copied: its 16-byte record and its two name-extension bytes.
using ChannelClipboard = std::array<std::uint8_t, 18>;

}  // namespace qx70
