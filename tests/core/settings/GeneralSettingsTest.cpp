// The General frame's bytes: the step index, the model and the band code.
#include <gtest/gtest.h>

#include "core/settings/GeneralSettings.h"

namespace qx70 {
namespace {

RadioImage BlankImage() {
  RadioImage image;
  image.ClearImage();
  return image;
}

// Every byte but `address` as it was.
void ExpectOnlyChanged(const RadioImage& before, const RadioImage& after, int address) {
  for (int a = 0; a < kImageSize; ++a) {
    if (a == address) continue;
    ASSERT_EQ(before[a], after[a]) << "byte " << a;
  }
}

TEST(GeneralSettings, AStepPickStoresItsIndexAndAnythingElseStoresTheFirstEntry) {
  struct Case {
    int picked;
    int stored;
  };
  const Case cases[] = {{0, 0}, {3, 3}, {kStepCount - 1, kStepCount - 1}, {kStepCount, 0}, {-1, 0}, {255, 0}};
  for (const Case& c : cases) {
    RadioImage image = BlankImage();
    image[addr::StepIndex] = 5;
    const RadioImage before = image;
    SetStepIndex(image, c.picked);
    EXPECT_EQ(image[addr::StepIndex], c.stored) << "picked " << c.picked;
    ExpectOnlyChanged(before, image, addr::StepIndex);
  }
}

TEST(GeneralSettings, TheStartupBandCodeAndModelOutliveTheBlankImage) {
  RadioImage image;
  image[addr::ModelByte] = 9;
  SetBandCodeAndModel(image, 247);
  image.ClearImage();
  EXPECT_EQ(image[addr::BandCode], 247);
  EXPECT_EQ(image[addr::ModelByte], 0);
  EXPECT_EQ(BandCodeOf(image), 247);

  image[addr::ModelByte] = 3;
  const RadioImage before = image;
  PickModel(image);
  EXPECT_EQ(image[addr::ModelByte], 0);
  ExpectOnlyChanged(before, image, addr::ModelByte);
}

}  // namespace
}  // namespace qx70
