#pragma once
// The data files' own compression. One pass removes every occurrence of the
// most frequent byte value and records where they stood in a stream of flag
// bytes; passes repeat on their own output while they pay, and a final byte
// counts them. Nothing here knows about radios.
//
// One pass:  L (3 bytes) | b | n (3 bytes) | L - 4 flag bytes | literals
// Flags:     0x01..0x7F  seven slots, bit (6 - slot) set = b, clear = next literal
//            0x80 + k    k + 7 literals then one b (k = 0..126)
//            0xFF        134 literals, no b
// All numbers big-endian.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace qx70 {

using ByteString = std::vector<std::uint8_t>;

struct PassResult {
  ByteString output;
  std::size_t eliminated = 0;  // n, the count of the removed byte value
};

// One compression pass over a non-empty string.
PassResult EliminatorPass(std::span<const std::uint8_t> in);
// Undoes one pass; nullopt when the pass is malformed or its output would be
// longer than outputCap bytes.
std::optional<ByteString> EliminatorUnpass(std::span<const std::uint8_t> in, std::size_t outputCap);

// Compressed form of a non-empty string; nullopt when more than 255 passes
// would have to be recorded.
std::optional<ByteString> EncodeEliminator(std::span<const std::uint8_t> in);
// The string that was encoded; nullopt on any malformed input or as soon as a
// pass would produce more than outputCap bytes (a genuine data file never grows
// past a few kilobytes, a crafted one could ask for gigabytes).
std::optional<ByteString> DecodeEliminator(std::span<const std::uint8_t> in, std::size_t outputCap);

}  // namespace qx70
