#pragma once
// Radio memories for the end-to-end tests, and what the program makes of them.

#include "core/editor/ChannelRows.h"
#include "core/image/FrequencyCodec.h"
#include "core/image/RadioImage.h"
#include "core/text/TextTable.h"

namespace qx70::test {

// A radio in the given band with three channels in it, one outside it (which
// the program erases when it draws the table), odd flags and odd bytes in the
// areas a write never touches.
inline ImageBytes RadioMemory(BandLimits band = {136, 174}) {
  RadioImage image;
  image[addr::BandCode] = 245;
  image.SetBandLimits(band);
  image.ClearImage();
  const bool uhf = band.lower >= 400;
  EncodeFrequency(image, ChannelIndex(2), FrequencyField::Receive, uhf ? "446.00625" : "146.52000");
  EncodeFrequency(image, ChannelIndex(2), FrequencyField::Transmit, uhf ? "446.00625" : "146.52000");
  EncodeFrequency(image, ChannelIndex(3), FrequencyField::Receive, uhf ? "450.00000" : "150.00000");
  EncodeFrequency(image, ChannelIndex(10), FrequencyField::Receive, uhf ? "469.99500" : "173.99500");
  EncodeFrequency(image, ChannelIndex(11), FrequencyField::Receive, uhf ? "145.00000" : "440.00000");  // out of band
  image[FlagsAddress(ChannelIndex::FromNumber(12))] = 0xD1;
  for (int a = 0xED0; a < 0xFF0; ++a) image[a] = static_cast<std::uint8_t>(a);
  return image.Bytes();
}

// The image as the desktop program holds it after reading these bytes from
// the radio (what lies outside the band erased), with the first programmed channel recorded as
// a save or a write records it.
inline ImageBytes AsSaved(const ImageBytes& bytes) {
  RadioImage image = OpenedImage(bytes);
  StoreFirstProgrammedChannel(image);
  return image.Bytes();
}

}  // namespace qx70::test
