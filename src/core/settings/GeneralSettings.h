#pragma once
// The settings of the main window's General frame that live in the image,
// besides the band limits (RadioImage's own):
//
//   0xE0A BandCode   the band code the program remembers between runs (243..249)
//   0xE0B ModelByte  the model; this program knows one, 0
//   0xE17 StepIndex  the frequency step, an index of the step list
//
// The blank image (RadioImage::ClearImage) keeps BandCode and ModelByte as
// they were and starts StepIndex at 0.
//
// The custom band's limits are chosen here too, before they go to 0xFF0..0xFF2.

#include <array>
#include <cstdint>

#include "core/image/RadioImage.h"

namespace qx70 {

// The step list in list order: "5K" .. "50K"; an entry's index is the value
// stored at StepIndex.
inline constexpr int kStepCount = 7;
const std::array<const char*, kStepCount>& StepTexts();

// The step picked in the list stored: an index of the list as it is, anything
// else (-1, nothing picked) as entry 0.
void SetStepIndex(RadioImage& image, int index);

// The model list's one entry picked: model 0.
void PickModel(RadioImage& image);

// The image as the program starts it: the remembered band code and model 0,
// before the image is blanked (which keeps them).
void SetBandCodeAndModel(RadioImage& image, std::uint8_t bandCode);

// The blank image a first run of the program starts with (the first-run band
// code, model 0) in the given band: what `new` writes and a blank radio holds.
RadioImage FirstRunBlankImage(BandLimits limits = {});

// The band code the image holds, which the exit remembers.
std::uint8_t BandCodeOf(const RadioImage& image);

// The custom band lies between 50 and 520 MHz (whole MHz); its boxes open at
// the two ends.
inline constexpr int kCustomLowest = 50;
inline constexpr int kCustomHighest = 520;

// The two boxes of the custom band after the focus leaves one of them
// (leavingMax: the upper box). Out-of-range values go to the nearest end; when
// the upper limit then lies below the lower one, the box being left goes back
// to its end.
struct CustomRangeTexts {
  int min;
  int max;
};
CustomRangeTexts CorrectCustomRange(CustomRangeTexts values, bool leavingMax);

}  // namespace qx70
