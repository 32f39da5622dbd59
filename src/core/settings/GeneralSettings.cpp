/*
 * Accessors for the step, band code and model bytes of the image, a builder for the first blank
 * image, and the rule that settles the custom band's limits. The builder depends on order:
 * ClearImage keeps the band code and model it finds, so both are set before it runs.
 */
#include "core/settings/GeneralSettings.h"

#include "core/program/Product.h"

namespace qx70 {

const std::array<const char*, kStepCount>& StepTexts() {
  static constexpr std::array<const char*, kStepCount> kTexts{"5K", "10K", "12.5K", "20K", "25K", "30K", "50K"};
  return kTexts;
}

void SetStepIndex(RadioImage& image, int index) {
  image[addr::StepIndex] = static_cast<std::uint8_t>(index >= 0 && index < kStepCount ? index : 0);
}

void PickModel(RadioImage& image) { image[addr::ModelByte] = 0; }

void SetBandCodeAndModel(RadioImage& image, std::uint8_t bandCode) {
  image[addr::BandCode] = bandCode;
  image[addr::ModelByte] = 0;
}

RadioImage FirstRunBlankImage(BandLimits limits) {
  RadioImage image;
  SetBandCodeAndModel(image, kFirstRunBandCode);
  image.SetBandLimits(limits);
  image.ClearImage();
  return image;
}

std::uint8_t BandCodeOf(const RadioImage& image) { return image[addr::BandCode]; }

CustomRangeTexts CorrectCustomRange(CustomRangeTexts v, bool leavingMax) {
  if (v.min < kCustomLowest) v.min = kCustomLowest;
  if (v.max > kCustomHighest) v.max = kCustomHighest;
  // With 400 and 300 entered, leaving the upper box gives 400 to 520, leaving the lower one 50 to
  // 300.
  if (v.max < v.min) {
    if (leavingMax)
      v.max = kCustomHighest;
    else
      v.min = kCustomLowest;
  }
  return v;
}

}  // namespace qx70
