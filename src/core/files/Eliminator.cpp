/*
 * Compresses a byte string by repeatedly taking out its most frequent value, and restores it. The
 * output of a pass carries its own header, so it can be the input of the next pass without outside
 * state. The encoder appends the number of passes it kept; the decoder reads that byte first and
 * undoes the passes from the last to the first, giving up when one fails.
 */
#include "core/files/Eliminator.h"

#include <array>

namespace qx70 {

namespace {

constexpr std::size_t kHeadSize = 7;  // L, b, n
constexpr int kGroupSlots = 7;
// Flags 0x80 to 0xFE hold runs of 7 to 133 literals; 134 = 7 + 127 lands on 0xFF, which therefore
// stands for a run with no b after it.
constexpr int kLongestRun = 134;
// Passes grow their buffers in steps rather than byte by byte.
constexpr std::size_t kGrowStep = 500;

void Append24(ByteString& out, std::size_t v) {
  out.push_back(static_cast<std::uint8_t>((v >> 16) & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
}

std::size_t Read24(std::span<const std::uint8_t> in, std::size_t at) {
  return (std::size_t{in[at]} << 16) | (std::size_t{in[at + 1]} << 8) | in[at + 2];
}

}  // namespace

PassResult EliminatorPass(std::span<const std::uint8_t> in) {
  std::array<std::size_t, 256> counts{};
  for (std::uint8_t x : in) ++counts[x];
  int b = 0;
  std::size_t n = 0;
  for (int v = 0; v < 256; ++v) {
    if (counts[v] >= n) {  // ties go to the higher value
      n = counts[v];
      b = v;
    }
  }

  ByteString flags;
  ByteString literals;
  flags.reserve(in.size() / 8 + kGrowStep);
  literals.reserve(in.size() - n + kGrowStep);
  flags.push_back(static_cast<std::uint8_t>(b));
  Append24(flags, n);

  std::size_t j = 0;
  // Counts the positions since the last flag byte. At 7 with no bit set it runs on, turning the
  // group into a literal run: ten literals and then b give g = 10 and the flag 0x83.
  int g = 0;
  int bits = 0;
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t x = in[j];
    if (x == b) {
      if (g >= kGroupSlots) {
        flags.push_back(static_cast<std::uint8_t>(0x80 + (g - kGroupSlots)));
        bits = 0;
        // The increment below brings this to 0, the start of a new group.
        g = -1;
      } else {
        bits |= 1 << (6 - g);
      }
      ++i;
    } else {
      literals.push_back(x);
    }
    ++j;
    ++g;
    if (g == kGroupSlots) {
      if (bits != 0) {
        flags.push_back(static_cast<std::uint8_t>(bits));
        bits = 0;
        g = 0;
      }
    } else if (g == kLongestRun) {
      flags.push_back(0xFF);
      bits = 0;
      g = 0;
    }
  }
  // The loop ends with the last b, so a part-filled group is flushed here and the remaining bytes,
  // all literals, follow without flags.
  if (bits != 0) flags.push_back(static_cast<std::uint8_t>(bits));
  literals.insert(literals.end(), in.begin() + static_cast<std::ptrdiff_t>(j), in.end());

  PassResult result;
  result.eliminated = n;
  result.output.reserve(3 + flags.size() + literals.size());
  Append24(result.output, flags.size());
  result.output.insert(result.output.end(), flags.begin(), flags.end());
  result.output.insert(result.output.end(), literals.begin(), literals.end());
  return result;
}

std::optional<ByteString> EliminatorUnpass(std::span<const std::uint8_t> in, std::size_t outputCap) {
  const std::size_t size = in.size();
  if (size < kHeadSize) return std::nullopt;
  const std::size_t L = Read24(in, 0);
  const std::uint8_t b = in[3];
  const std::size_t n = Read24(in, 4);
  // Output length (N - L - 3) + n, done in signed arithmetic: it may be zero or less.
  const long long outLength = static_cast<long long>(size) - static_cast<long long>(L) - 3 + static_cast<long long>(n);
  if (outLength <= 0 || static_cast<unsigned long long>(outLength) > outputCap) return std::nullopt;
  std::size_t p = L + 3;
  if (p > size) return std::nullopt;  // the literals would start past the end
  std::size_t k = kHeadSize;

  ByteString out;
  out.reserve(static_cast<std::size_t>(outLength));
  auto literal = [&]() -> bool {
    if (p >= size) return false;
    out.push_back(in[p++]);
    return true;
  };

  std::size_t m = 0;
  while (m < n) {
    if (k >= size) return std::nullopt;
    const std::uint8_t f = in[k++];
    if (f >= 0x80) {
      const int t = (f & 0x7F) + kGroupSlots;
      for (int q = 0; q < t; ++q)
        if (!literal()) return std::nullopt;
      if (t != kLongestRun) {
        out.push_back(b);
        ++m;
      }
    } else {
      // Stopping at the n-th b matters: a lone b is stored as flag 0x40, whose six unused slots
      // would otherwise ask for literals that are not there.
      for (int bit = 6; bit >= 0 && m < n; --bit) {
        if (f & (1 << bit)) {
          out.push_back(b);
          ++m;
        } else if (!literal()) {
          return std::nullopt;
        }
      }
    }
  }
  out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(p), in.end());
  return out;
}

std::optional<ByteString> EncodeEliminator(std::span<const std::uint8_t> in) {
  ByteString work(in.begin(), in.end());
  int passes = 0;
  while (true) {
    PassResult pass = EliminatorPass(work);
    // A pass that grows the data by one byte is still kept, as is one that removes 1100 bytes or
    // more. The rejected pass is dropped uncounted, and work stays the last kept output.
    if (pass.output.size() >= work.size() + 2 && pass.eliminated < 1100) break;
    work = std::move(pass.output);
    if (++passes > 255) return std::nullopt;
  }
  work.push_back(static_cast<std::uint8_t>(passes));
  return work;
}

std::optional<ByteString> DecodeEliminator(std::span<const std::uint8_t> in, std::size_t outputCap) {
  if (in.size() < 2) return std::nullopt;
  const int passes = in.back();
  ByteString work(in.begin(), in.end() - 1);
  // Covers the stored bytes themselves; EliminatorUnpass holds the output of each pass to the same
  // cap.
  if (work.size() > outputCap) return std::nullopt;
  for (int i = 0; i < passes; ++i) {
    auto out = EliminatorUnpass(work, outputCap);
    if (!out) return std::nullopt;
    work = std::move(*out);
  }
  return work;
}

}  // namespace qx70
