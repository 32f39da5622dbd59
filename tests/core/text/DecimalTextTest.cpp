// FormatFixed gives the text std::to_chars gives in fixed notation: the batch
// rule's frequencies must read the same in every build, the browser's too,
// whose standard library has no floating-point to_chars.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "core/text/DecimalText.h"

namespace qx70 {
namespace {

std::string ToChars(double value, int decimals) {
  char buffer[512];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, end.ptr);
}

TEST(FormatFixed, NamedCases) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {2.5, 0, "2"},
      {3.5, 0, "4"},
      {0.125, 2, "0.12"},
      {0.375, 2, "0.38"},
      {-0.01, 1, "-0.0"},
      {-0.0, 3, "-0.000"},
      {0.0, 0, "0"},
      {146.52, 4, "146.5200"},
      {1e7, 0, "10000000"},
      {0.1, 6, "0.100000"},
      {439.995, 4, "439.9950"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2),
            ToChars(std::numeric_limits<double>::quiet_NaN(), 2));
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 2), "inf");
  EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 2), "-inf");
}

// Every float the batch rule can form goes through a double: random bit
// patterns of every magnitude, floats on and next to the band's 5 kHz steps,
// and exact halves (the ties), each with 0 to 7 decimals.
TEST(FormatFixed, SameAsToCharsOverManyFloats) {
  std::mt19937 random(20261221);
  auto check = [](float f) {
    for (int decimals = 0; decimals <= 7; ++decimals) {
      ASSERT_EQ(FormatFixed(f, decimals), ToChars(f, decimals)) << f << " with " << decimals;
    }
  };
  for (int i = 0; i < 100000; ++i) {
    std::uint32_t bits = random();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(f) && std::fabs(f) < 1e12f) check(f);
  }
  for (int step = 0; step < 60000; ++step) {
    const float f = static_cast<float>(100.0 + step * 0.005);
    check(f);
    check(std::nextafter(f, 0.0f));
    check(std::nextafter(f, 1000.0f));
  }
  for (int n = -2000; n <= 2000; ++n) {
    for (int scale = 1; scale <= 1 << 12; scale <<= 1) check(static_cast<float>(n + 0.5) / static_cast<float>(scale));
  }
}

}  // namespace
}  // namespace qx70
