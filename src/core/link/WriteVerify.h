#pragma once
// Checking a write: the radio is read back and every byte the write sent must
// have arrived. A write sends blocks 0..236 (0x000..0xECF) and the band block
// (0xFF0..0xFFF); what lies between (0xED0..0xFEF) is never sent, so the radio
// may hold anything there and it is not compared.

#include <optional>
#include <span>

#include "core/image/RadioImage.h"

namespace qx70 {

struct AddressRange {
  int first;
  int last;  // inclusive
};

// The addresses a write sends, in address order.
std::span<const AddressRange> WrittenAddresses();

// The first address a write sends at which the read-back differs from what was
// written; nullopt when every written byte came back.
std::optional<int> FirstWrittenDifference(const ImageBytes& written, const ImageBytes& readBack);

}  // namespace qx70
