// The program-wide state: a blank image begun under no file.
#include <gtest/gtest.h>

#include "core/program/ProgramState.h"

namespace qx70 {
namespace {

TEST(ProgramState, ABlankImageIsTheSnapshotUntitledWithTheBandInForce) {
  ProgramState state;
  state.image[addr::BandCode] = 245;
  state.image.ClearImage();
  state.image[0x000] = 0x12;  // a channel's bytes, not saved
  state.image.SetBandLimits({400, 470});
  state.currentFileName = "/data/bank1.dat";
  ASSERT_TRUE(state.image.IsImageModified());

  StartBlankImage(state);

  RadioImage blank;
  blank[addr::BandCode] = 245;
  blank.SetBandLimits({400, 470});
  blank.ClearImage();
  EXPECT_EQ(state.image.Bytes(), blank.Bytes());
  EXPECT_FALSE(state.image.IsImageModified());
  EXPECT_EQ(state.currentFileName, kUntitled);
}

}  // namespace
}  // namespace qx70
