/*
 * Blanks the memory image, converts the band limits between whole MHz and their three stored
 * bytes, and reads and sets bitmap bits. The limits exist twice, in bytes_ and in limits_, and
 * neither follows the other by itself. After the bytes are replaced, ReadBandLimits brings limits_
 * and bandIndex_ up to date; after SetBandLimits, WriteBandLimits brings the bytes up to date.
 */
#include "core/image/RadioImage.h"

#include <cctype>

namespace qx70 {

namespace {

std::uint8_t Bcd(int n) { return static_cast<std::uint8_t>(16 * (n / 10) + n % 10); }

// The radio stores the limits as digit strings split over three bytes; they
// are read back as text, up to the first character that is not a digit.
int ReadDigits(const std::string& text) {
  int value = 0;
  for (char ch : text) {
    if (!std::isdigit(static_cast<unsigned char>(ch))) break;
    value = value * 10 + (ch - '0');
  }
  return value;
}

std::string HexDigits(std::uint8_t byte) {
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  if (byte >= 16) text += digits[byte >> 4];
  text += digits[byte & 15];
  return text;
}

}  // namespace

void RadioImage::ClearImage() {
  // The fill below overwrites both bytes, so they are kept here and put back after it.
  const std::uint8_t bandCode = bytes_[addr::BandCode];
  const std::uint8_t model = bytes_[addr::ModelByte];
  bytes_.fill(0xFF);
  WriteBandLimits();
  for (int a = addr::RadioIdent; a < addr::RadioIdent + 8; ++a) bytes_[a] = 0xFF;
  bytes_[addr::BandCode] = bandCode;
  bytes_[addr::ModelByte] = model;
  static constexpr std::uint8_t kFeatureDefaults[] = {0x85, 0x18, 0x88, 0x03, 0x02, 0x02, 0x02};
  for (int i = 0; i < 7; ++i) bytes_[addr::Features + i] = kFeatureDefaults[i];
  for (int a = addr::StepIndex; a <= addr::RadioSquelch; ++a) bytes_[a] = 0x00;
  for (int a = addr::InUseBitmap; a < addr::ScanBitmap + 32; ++a) bytes_[a] = 0x00;
  bytes_[0xEC4] = 0x00;
  bytes_[0xEC5] = 0x00;
  bytes_[0xEC6] = 0x75;
  bytes_[0xEC7] = 0x08;
}

void RadioImage::ReadBandLimits() {
  const std::uint8_t b0 = bytes_[addr::BandLimits];
  const std::uint8_t b1 = bytes_[addr::BandLimits + 1];
  const std::uint8_t b2 = bytes_[addr::BandLimits + 2];
  if (b0 <= 0x99 && b1 >= 1 && b1 <= 0x99 && b2 <= 0x99) {
    // The first byte holds hundreds and tens, a nibble of the third the units: bytes 0x13 0x17
    // 0x64 give "13" + "6" = 136 and "17" + "4" = 174.
    limits_.lower = ReadDigits(HexDigits(b0) + std::to_string(b2 >> 4));
    limits_.upper = ReadDigits(HexDigits(b1) + std::to_string(b2 & 15));
  } else {
    limits_ = BandLimits{136, 174};
  }
  bandIndex_ = BandIndexOf(limits_);
}

void RadioImage::WriteBandLimits() {
  // For 136 and 174 this writes 0x13, 0x17 and 0x64, the form ReadBandLimits takes apart.
  bytes_[addr::BandLimits] = Bcd((limits_.lower / 10) % 100);
  bytes_[addr::BandLimits + 1] = Bcd((limits_.upper / 10) % 100);
  bytes_[addr::BandLimits + 2] = static_cast<std::uint8_t>(16 * (limits_.lower % 10) + limits_.upper % 10);
}

std::string RadioImage::BandText() const { return qx70::BandText(limits_); }

bool RadioImage::Bit(int base, int c) const {
  // Eight channels share a byte, lowest bit first: c = 10 is bit 2 of base + 1.
  const BitmapBit b = BitmapBitOf(base, c);
  return (bytes_[b.address] >> b.bit) & 1;
}

void RadioImage::SetBit(int base, int c, bool on) {
  const BitmapBit b = BitmapBitOf(base, c);
  if (on)
    bytes_[b.address] = static_cast<std::uint8_t>(bytes_[b.address] | (1 << b.bit));
  else
    bytes_[b.address] = static_cast<std::uint8_t>(bytes_[b.address] & ~(1 << b.bit));
}

std::string BandText(BandLimits limits) {
  return std::to_string(limits.lower) + " - " + std::to_string(limits.upper) + " MHz";
}

int BandIndexOf(BandLimits limits) {
  for (int i = 0; i < kCustomBandIndex; ++i)
    if (BandTable[i].limits == limits) return i;
  return kCustomBandIndex;
}

}  // namespace qx70
