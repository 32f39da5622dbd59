#pragma once
// A blank image in a band, as the core tests start from it.
#include "core/image/RadioImage.h"

namespace qx70::test {

inline RadioImage BlankImage(BandLimits band = {136, 174}) {
  RadioImage image;
  image.SetBandLimits(band);
  image.ClearImage();
  return image;
}

}  // namespace qx70::test
