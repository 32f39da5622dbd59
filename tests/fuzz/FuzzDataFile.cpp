// Feeds arbitrary bytes to the data-file decoder the way Open does. Whatever it
// accepts must survive a save and a reopen unchanged; nothing may crash, leak or
// run away in time or memory.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/files/DataFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  const auto image = qx70::DecodeDataFile(file);
  if (image) {
    const auto saved = qx70::EncodeDataFile(*image);
    if (!saved || qx70::DecodeDataFile(*saved) != image) std::abort();
  }
  // The codec itself must restore anything it encodes.
  if (size > 0 && size <= 8192) {
    const auto encoded = qx70::EncodeEliminator(file);
    if (encoded) {
      const auto decoded = qx70::DecodeEliminator(*encoded, 1 << 20);
      if (!decoded || !std::equal(decoded->begin(), decoded->end(), data, data + size) || decoded->size() != size)
        std::abort();
    }
  }
  return 0;
}
