#pragma once
// The radio-wide optional features of block 225 (0xE10..0xE1F): what every bit
// means, the decoded form the optional-features dialog edits, the list texts it
// shows (the printed report prints exactly those), and the way back into the
// image.
//
// Only the bits listed below belong to these features. Every store is a
// read-modify-write of its own bits, so the unowned bits (0xE10 bits 2, 6, 7;
// 0xE11 bit 3; 0xE12 bit 7) and the broadcast receiver's bits (0xE10 bits 4, 5;
// 0xE12 bit 2) keep whatever the radio put there.
//
//   0xE10 bits 1..0 work mode          0 CH, 1 frequency, 2 CH + frequency
//   0xE10 bit 3     inverse frequency display
//   0xE11 bits 1..0 scan mode          0 time, 1 carrier, 2 off
//   0xE11 bit 2     key lock           0 manual, 1 auto
//   0xE11 bits 5..4 lamp               0 off, 1 auto, 2 on
//   0xE11 bits 7..6 power-on display   0 off, 1 voltage, 2 power-on message
//   0xE12 bit 0 beep, 1 voice prompt, 3 battery save, 4 channel team,
//         bit 5 show channel name, 6 VOX
//   0xE13 squelch level 0..9
//   0xE14 time-out timer 0 off, n = 30 n seconds (1..9)
//   0xE15 VOX gain 0..8 (levels 1..9)
//   0xE16 VOX delay 0..5 (0.3, 0.5, 1.0, 1.5, 2.0, 3.0 s)
//   0xE1B..0xE1F power-on message, one alphabet index per character

#include <string>
#include <string_view>
#include <vector>

#include "core/image/RadioImage.h"
#include "core/text/TextTable.h"

namespace qx70 {

// The decoded features: every list as its selected index (the stored value),
// every check box as a flag, the message as the text the dialog shows.
struct OptionalFeatures {
  int timeOutTimer = 0;           // cboFeatureGen(0)
  int squelchLevel = 0;           // cboFeatureGen(1)
  int beep = 0;                   // cboFeatureGen(2)
  int keyLock = 0;                // cboFeatureGen(3)
  int workMode = 0;               // cboFeatureGen(4)
  int scanMode = 0;               // cboFeatureGen(5)
  int lamp = 0;                   // cboFeatureGen(6)
  int channelTeam = 0;            // cboFeatureGen(7)
  int voicePrompt = 0;            // cboFeatureGen(8)
  bool showChannelName = false;   // chkFeatureGen(0)
  bool batterySave = false;       // chkFeatureGen(1)
  bool inverseFrequency = false;  // chkFeatureGen(2)
  bool vox = false;               // chkFeatureVox
  int voxGain = 0;                // cboFeatureVox(0)
  int voxDelay = 0;               // cboFeatureVox(1)
  int powerOnDisplay = 0;         // cboFeaturePowerOn
  std::string powerOnMessage;     // TextPowerOn, at most five characters
  friend bool operator==(const OptionalFeatures&, const OptionalFeatures&) = default;
};

// The lists of the dialog. The index of an item is the value stored in the
// image, so the item order is part of the memory format.
enum class FeatureList {
  TimeOutTimer,    // cboFeatureGen(0)
  SquelchLevel,    // cboFeatureGen(1)
  Beep,            // cboFeatureGen(2)
  KeyLock,         // cboFeatureGen(3)
  WorkMode,        // cboFeatureGen(4)
  ScanMode,        // cboFeatureGen(5)
  Lamp,            // cboFeatureGen(6)
  ChannelTeam,     // cboFeatureGen(7)
  VoicePrompt,     // cboFeatureGen(8)
  VoxGain,         // cboFeatureVox(0)
  VoxDelay,        // cboFeatureVox(1)
  PowerOnDisplay,  // cboFeaturePowerOn
};
inline constexpr int kFeatureListCount = 12;
// The power-on display index that enables the message box.
inline constexpr int kPowerOnDisplayMessage = 2;

// The items of a list in list order, in the language.
std::vector<std::string> FeatureListItems(FeatureList list, Language language);
// The text of the label in front of a list.
TextId FeatureListLabelText(FeatureList list);
// The selected item's text for index (as the dialog shows it).
std::string FeatureListText(FeatureList list, int index, Language language);

// Texts of the check boxes chkFeatureGen(0..2) and chkFeatureVox.
inline constexpr TextId kShowChannelNameText = TextId::ShowChName;
inline constexpr TextId kBatterySaveText = TextId::BatterySave;
inline constexpr TextId kInverseFrequencyText = TextId::InverseFrequency;
inline constexpr TextId kVoxFunctionText = TextId::VoxFunction;

// Decodes block 225; values no list item stands for open as the fallback item
// (time-out above 9 as "60", squelch above 9 as "3", work and scan mode 3 as
// the first item, lamp 3 as "Auto", display mode 3 as "Off", VOX gain above 8
// as "3", VOX delay above 5 as "1.0").
OptionalFeatures LoadOptionalFeatures(const RadioImage& image);
// Writes every owned field back, changing no other bit. The VOX gain and delay
// are stored whether or not VOX is on, the message whatever the display mode.
void StoreOptionalFeatures(const OptionalFeatures& features, RadioImage& image);

// The message at 0xE1B..0xE1F: bytes 0..43 append their alphabet character, a
// byte of 44 or more throws away what was collected so far (a damaged or
// unwritten character never leaves a half message in front of it).
std::string DecodePowerOnMessage(const RadioImage& image);
// Five codes: each character's alphabet index, spaces (36) filling up a short
// text on the right, 255 for a character the alphabet does not have.
void EncodePowerOnMessage(std::string_view text, RadioImage& image);
// The message box's key filter: the character to insert for a typed one
// (lower-case letters become capitals), or '\0' when it is dropped.
char FilterPowerOnKey(char typed);

struct FeatureLine {
  std::string label;
  std::string value;
};
// The sixteen lines of the printed report, labels and values exactly as the
// optional-features dialog shows them for this image, in that language.
std::vector<FeatureLine> FeatureReportLines(const RadioImage& image, Language language);

}  // namespace qx70
