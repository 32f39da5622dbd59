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

TEST(GeneralSettings, CustomBandBoxesGoToTheirNearestEndWhenLeft) {
  struct Case {
    CustomRangeTexts typed;
    bool leavingMax;
    CustomRangeTexts corrected;
  };
  const Case cases[] = {
      {{136, 174}, false, {136, 174}},  // in range: as typed
      {{0, 174}, false, {50, 174}},     // an empty lower box reads 0
      {{136, 999}, true, {136, 520}},   // above the upper end
      {{50, 520}, true, {50, 520}},     // both ends themselves
      {{300, 200}, true, {300, 520}},   // upper below lower: the box left goes back
      {{300, 200}, false, {50, 200}},   // the same, leaving the lower box
      {{20, 600}, false, {50, 520}},    // both out of range
  };
  for (const Case& c : cases) {
    const CustomRangeTexts got = CorrectCustomRange(c.typed, c.leavingMax);
    EXPECT_EQ(got.min, c.corrected.min) << c.typed.min << ".." << c.typed.max << " leaving max " << c.leavingMax;
    EXPECT_EQ(got.max, c.corrected.max) << c.typed.min << ".." << c.typed.max << " leaving max " << c.leavingMax;
  }
}

}  // namespace
}  // namespace qx70
