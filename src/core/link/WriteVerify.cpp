/*
 * Compares a radio's read-back with the sent image over one table of inclusive address ranges, the
 * same table that callers can ask for.
 */
#include "core/link/WriteVerify.h"

#include <array>

#include "core/link/CloneSession.h"

namespace qx70 {

namespace {

constexpr std::array<AddressRange, 2> kWritten{{
    {0x000, (kLastWrittenBlock + 1) * 16 - 1},
    {addr::BandLimits, 0xFFF},
}};
static_assert(kWritten[0].last == 0xECF);

}  // namespace

std::span<const AddressRange> WrittenAddresses() { return kWritten; }

std::optional<int> FirstWrittenDifference(const ImageBytes& written, const ImageBytes& readBack) {
  // The ranges ascend, so the first mismatch met is also the lowest address.
  for (const AddressRange& range : kWritten)
    for (int a = range.first; a <= range.last; ++a)
      if (written[static_cast<std::size_t>(a)] != readBack[static_cast<std::size_t>(a)]) return a;
  return std::nullopt;
}

}  // namespace qx70
