#pragma once
// The radio's programmable memory: 4096 bytes, 256 blocks of 16, addressed
// 0x000..0xFFF exactly as the radio holds them, plus the band in force and the
// snapshot that decides whether the user is asked to save.

#include <array>
#include <cstdint>
#include <string>

namespace qx70 {

inline constexpr int kImageSize = 4096;
inline constexpr int kBlockSize = 16;
inline constexpr int kChannelCount = 199;

using ImageBytes = std::array<std::uint8_t, kImageSize>;

// Fixed addresses of the block map.
namespace addr {
inline constexpr int NameExtensionBase = 0xC70;  // chars 4 and 5 of every name, 0xC70..0xDFD
inline constexpr int RadioIdent = 0xE00;         // 0xE00..0xE07
inline constexpr int BandCode = 0xE0A;
inline constexpr int ModelByte = 0xE0B;
inline constexpr int Features = 0xE10;  // 0xE10..0xE16
inline constexpr int StepIndex = 0xE17;
inline constexpr int FirstProgrammed = 0xE18;
inline constexpr int RadioChannel = 0xE19;
inline constexpr int RadioSquelch = 0xE1A;
inline constexpr int PowerOnMessage = 0xE1B;  // 0xE1B..0xE1F
inline constexpr int InUseBitmap = 0xE20;     // 0xE20..0xE3F
inline constexpr int ScanBitmap = 0xE40;      // 0xE40..0xE5F
inline constexpr int BroadcastTable = 0xE60;  // 0xE60..0xEC3, 25 x 4 bytes
inline constexpr int BandLimits = 0xFF0;      // 0xFF0..0xFF2
}  // namespace addr

// The bit of channel index c (0..198) in a bitmap.
struct BitmapBit {
  int address;
  int bit;
};
constexpr BitmapBit BitmapBitOf(int base, int c) { return {base + c / 8, c % 8}; }

// Band limits in whole MHz.
struct BandLimits {
  int lower = 136;
  int upper = 174;
  friend bool operator==(const BandLimits&, const BandLimits&) = default;
};

struct BandEntry {
  const char* text;  // list text; empty for the custom entry, whose text is localised
  BandLimits limits;
};

inline constexpr int kCustomBandIndex = 7;
// The bands of the band list, in list order; entry 7 is the custom range.
inline constexpr std::array<BandEntry, 8> BandTable{{
    {"136 - 174 MHz", {136, 174}},
    {"136 - 150 MHz", {136, 150}},
    {"150 - 174 MHz", {150, 174}},
    {"245 - 246 MHz", {245, 246}},
    {"400 - 470 MHz", {400, 470}},
    {"400 - 440 MHz", {400, 440}},
    {"440 - 480 MHz", {440, 480}},
    {"", {0, 0}},
}};

class RadioImage {
 public:
  RadioImage() = default;  // all bytes 0x00 until start-up blanks it; band 136..174

  std::uint8_t& operator[](int address) { return bytes_[static_cast<std::size_t>(address)]; }
  std::uint8_t operator[](int address) const { return bytes_[static_cast<std::size_t>(address)]; }
  const ImageBytes& Bytes() const { return bytes_; }
  void Assign(const ImageBytes& bytes) { bytes_ = bytes; }

  // Blank image with the band in force; keeps BandCode and ModelByte.
  void ClearImage();
  void TakeSnapshot() { saved_ = bytes_; }
  bool IsImageModified() const { return bytes_ != saved_; }
  const ImageBytes& SavedImage() const { return saved_; }
  // The snapshot of an earlier file put back (undo of a change that left the file).
  void RestoreSnapshot(const ImageBytes& saved) { saved_ = saved; }

  BandLimits Limits() const { return limits_; }
  int BandSpan() const { return limits_.upper - limits_.lower; }
  int BandIndex() const { return bandIndex_; }
  void SetBandLimits(BandLimits limits) { limits_ = limits; }
  void SetBandIndex(int index) { bandIndex_ = index; }
  // Band limits, span and index from 0xFF0..0xFF2.
  void ReadBandLimits();
  // Band limits in force into 0xFF0..0xFF2.
  void WriteBandLimits();
  // "136 - 174 MHz".
  std::string BandText() const;

  bool Bit(int base, int c) const;
  void SetBit(int base, int c, bool on);

 private:
  ImageBytes bytes_{};
  ImageBytes saved_{};
  BandLimits limits_{};
  int bandIndex_ = 0;
};

// "136 - 174 MHz" for any limits.
std::string BandText(BandLimits limits);
// Index of the preset entry with exactly these limits, else 7.
int BandIndexOf(BandLimits limits);

}  // namespace qx70
