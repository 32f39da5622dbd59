// The radio-wide settings by name: every value of every setting reads back as
// written, and leaves every other setting and byte as it was.
#include <gtest/gtest.h>

#include "core/settings/BroadcastRadio.h"
#include "core/settings/NamedSettings.h"
#include "core/settings/OptionalFeatures.h"

namespace qx70 {
namespace {

// Sets one named setting at a time on a scribbled image and compares the result with a copy taken
// before the call. Scribbled puts mixed values in the settings block 0xE10 to 0xE1F, so a write
// that spills into a neighbour shows up. A std::nullopt from SetNamedSetting means the value was
// stored; otherwise the returned text is the reason for the refusal.
RadioImage Scribbled() {
  RadioImage image;
  image.ClearImage();
  for (int a = 0xE10; a <= 0xE1F; ++a) image[a] = static_cast<std::uint8_t>(0x5A ^ a);
  image[0xE13] = 4;  // values the lists hold, so loading tidies nothing
  image[0xE14] = 2;
  image[0xE15] = 1;
  image[0xE16] = 3;
  image[0xE19] = 7;
  image[0xE1A] = 2;
  EncodePowerOnMessage("AB 12", image);
  return image;
}

TEST(NamedSettings, EveryValueReadsBackAndTouchesNothingElse) {
  for (const NamedSetting& setting : NamedSettings()) {
    std::vector<std::string> values = setting.values;
    // An empty value list marks free text. The samples fill all five places, because a shorter
    // text would read back padded with spaces.
    if (values.empty()) values = {"HELLO", "A+=%/", "[ ]-9"};
    for (const std::string& value : values) {
      RadioImage image = Scribbled();
      const RadioImage before = image;
      ASSERT_EQ(SetNamedSetting(image, setting.name, value), std::nullopt) << setting.name << "=" << value;
      EXPECT_EQ(NamedSettingValue(image, setting), value) << setting.name;
      // Settings share bytes in the block, so neighbours are compared by value there and raw bytes
      // only outside it.
      for (const NamedSetting& other : NamedSettings()) {
        if (other.name == setting.name) continue;
        EXPECT_EQ(NamedSettingValue(image, other), NamedSettingValue(before, other))
            << setting.name << " " << other.name;
      }
      for (int a = 0; a < kImageSize; ++a) {
        if (a >= 0xE10 && a <= 0xE1F) continue;
        ASSERT_EQ(image[a], before[a]) << setting.name << " at " << a;
      }
    }
  }
}

TEST(NamedSettings, RefusalsNameWhatIsTakenAndChangeNothing) {
  struct Case {
    const char* name;
    const char* value;
    const char* problem;
  };
  // 0.4 lies between two listed delays and is refused, not rounded; "A!" is short enough, so its
  // character alone fails.
  const Case cases[] = {
      {"beep", "loud", "beep takes Off, On"},
      {"vox-delay", "0.4", "vox-delay takes 0.3, 0.5, 1.0, 1.5, 2.0, 3.0"},
      {"bogus", "1", "unknown setting \"bogus\" (qx70-cli set --list lists them)"},
      {"power-on-message", "TOOLONG", "power-on-message takes up to five characters of A-Z 0-9 space + = % / [ ] -"},
      {"power-on-message", "A!", "power-on-message takes up to five characters of A-Z 0-9 space + = % / [ ] -"},
  };
  for (const Case& k : cases) {
    RadioImage image = Scribbled();
    const RadioImage before = image;
    EXPECT_EQ(SetNamedSetting(image, k.name, k.value), std::optional<std::string>(k.problem));
    EXPECT_EQ(image.Bytes(), before.Bytes());
  }
  RadioImage image = Scribbled();
  // Scribbled leaves 0xE11 as 0x4B, whose lamp bits 4 and 5 are 00, so the 2 comes from this call.
  EXPECT_EQ(SetNamedSetting(image, "lamp", "oN"), std::nullopt);  // words without regard to case
  EXPECT_EQ(LoadOptionalFeatures(image).lamp, 2);
  EXPECT_EQ(SetNamedSetting(image, "power-on-message", "hi"), std::nullopt);
  EXPECT_EQ(LoadOptionalFeatures(image).powerOnMessage, "HI   ");
}

}  // namespace
}  // namespace qx70
