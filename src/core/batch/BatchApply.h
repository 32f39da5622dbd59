#pragma once
// Batch fill of a range of memory channels by rule: receive and transmit
// frequencies that advance by a step and wrap at the band edges, signalling
// that steps through the signalling list or is drawn at random, fixed scan,
// power and busy-channel-lockout settings, and fixed or numbered names.
//
// Also the rules of the batch dialog's boxes (key filters and validations),
// shared by the dialog and the command-line tool so both accept the same
// values.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/Channel.h"
#include "core/image/FrequencyCodec.h"
#include "core/image/RadioImage.h"

namespace qx70 {

// The lists of the dialog keep these positions: entry 0 of every option group is
// the first button, entry 0 of every list the first entry.
enum class TransmitMode { SameAsReceive = 0, Offset = 1, OwnStart = 2 };

inline constexpr int kLastSignalPosition = 260;

struct BatchRules {
  int fromChannel = 1;  // 1 <= from <= to <= 199
  int toChannel = kChannelCount;

  std::string receiveStart = "136.00000";  // frequency text, written as it stands for the first channel
  float receiveStep = 0.0f;                // MHz
  int receiveDirection = +1;               // +1 ascending, -1 descending

  TransmitMode transmitMode = TransmitMode::SameAsReceive;
  float offset = 0.0f;  // MHz
  int offsetSign = +1;  // +1 plus, -1 minus
  std::string transmitStart = "136.00000";
  float transmitStep = 0.0f;  // MHz
  int transmitDirection = +1;

  int receiveSignal = 0;  // position 0..260 in the signalling list
  bool receiveRandom = false;
  int receiveInterval = 0;  // 0..20 list positions
  int receiveSignalDirection = +1;

  bool transmitSignalOwn = false;  // false: the transmit signalling follows the receive signalling
  int transmitSignal = 0;
  bool transmitRandom = false;
  int transmitInterval = 0;
  int transmitSignalDirection = +1;

  bool scanAdd = true;
  bool highPower = true;
  Lockout lockout = Lockout::Off;

  std::string name;             // at most five characters of the name alphabet are stored
  bool namedByChannel = false;  // first two characters of name + channel number "000"
};

// The rules as the dialog starts: the whole range, receive and transmit start
// at the lower band limit, every step, interval and offset zero, every first
// button and first list entry.
BatchRules DefaultBatchRules(BandLimits limits);

// The program's one uniform generator on [0, 1) for the random signalling. It
// starts from a fixed seed and nothing reseeds it, so a run of the program
// repeats the draws of the previous run.
class UniformRandom {
 public:
  static constexpr std::uint32_t kSeed = 5489u;
  explicit UniformRandom(std::uint32_t seed = kSeed) : engine_(seed) {}
  // Uniform on [0, 1): 32 random bits over 2^32, the same on every platform.
  double Next() { return static_cast<double>(engine_()) / 4294967296.0; }

 private:
  std::mt19937 engine_;
};
UniformRandom& ProgramRandom();

struct BatchOutcome {
  bool applied = false;  // false only for a range outside 1 <= from <= to <= 199 (nothing written)
  // A frequency had to be clamped to the band: the range warning (FrequencyOutOfRange)
  // is due once for the whole apply. The dialog's validated boxes never cause it.
  bool warningDue = false;
};

// Fills channels from..to of the image; writes nothing outside the range. Does
// not take the snapshot, so an applied batch counts as a modification. The
// caller redraws rows from..to afterwards.
BatchOutcome ApplyBatch(RadioImage& image, const BatchRules& rules, UniformRandom& random = ProgramRandom());

// A computed frequency as the radio gets it: the float value as text with
// seven significant digits, snapped by CheckFrequency.
CheckedText ComputedFrequencyText(float value, BandLimits limits);

// ---- The dialog's boxes -------------------------------------------------------
// Limits of the boxes (characters) and of their values.
inline constexpr int kChannelBoxLength = 3;
inline constexpr int kFrequencyBoxLength = 9;
inline constexpr int kStepBoxLength = 6;
inline constexpr int kIntervalBoxLength = 2;
inline constexpr int kNameBoxLength = 6;  // the filter holds the name itself to five characters
inline constexpr int kMaxStepKHz = 1000;
inline constexpr int kMaxInterval = 20;

// The leading digits of a text as a whole number (an empty text reads 0);
// values far beyond any box are held at 999999.
int BoxWholeNumber(std::string_view text);
// The leading number of a text (digits with at most one point), 0 when none.
double BoxNumber(std::string_view text);
// The text rewritten as the whole number it holds: "007" -> "7", "" -> "0".
std::string WholeNumberText(std::string_view text);

// Range boxes. The validated text of one box: 0 or empty -> "1", above 199 -> "199".
std::string ChannelBoxText(std::string_view text);
// Validation of one range box (first = true for the From box): sets the box to
// its validated text and pulls the other box along so that from <= to.
void ValidateRangeBoxes(std::string& first, std::string& last, bool validatingFirst);
// Up arrow lowers by one (1 -> 199), Down arrow raises by one (199 -> 1).
int ChannelBoxStep(int value, bool up);

// Step boxes (kHz): at most 1000, snapped to the 5 / 6.25 kHz grid, shown
// without trailing zeros ("12.5", "25", "6.25", "0").
std::string StepBoxText(std::string_view text);
// The step of a box in MHz, as the apply uses it.
float StepMHz(std::string_view kHzText);
// The value of a frequency or offset text in MHz, as the apply uses it.
float FrequencyValue(std::string_view text);

// Signalling interval boxes: above 20 -> "20", empty -> "0", a whole number.
std::string IntervalBoxText(std::string_view text);
// Up arrow lowers by one (0 -> 20), Down arrow raises by one (20 -> 0).
int IntervalBoxStep(int value, bool up);

// Key filters: whether a typed character may go into the box holding text.
bool ChannelBoxTakes(char ch, std::string_view text);
bool FrequencyBoxTakes(char ch);
bool StepBoxTakes(char ch, std::string_view text);
bool IntervalBoxTakes(char ch, std::string_view text);
// Name box: the character to put in (a-z as capitals), or '\0' when refused.
// The dialog also refuses it when the box holds five characters and nothing is selected.
char NameBoxCharacter(char ch);
// A whole name text as the name box would take it (capitals, at most five
// characters), or nullopt when the box would refuse one of its characters.
std::optional<std::string> NameBoxText(std::string_view text);

}  // namespace qx70
