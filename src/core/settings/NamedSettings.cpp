/*
 * Reads and writes the radio-wide settings by name, driven by one table. Each Place row ties a
 * name to a member of OptionalFeatures or BroadcastRadioSettings, and its kind decides how words,
 * label and value are produced. A read decodes the image into both structures and turns the member
 * into a word; a write turns the word into an index, changes one member and stores the structure
 * it belongs to. NamedSettings lists the same table for callers, so a new setting normally needs
 * one new row here.
 */
#include "core/settings/NamedSettings.h"

#include <algorithm>

#include "core/settings/BroadcastRadio.h"
#include "core/settings/OptionalFeatures.h"
#include "core/text/TextTable.h"

namespace qx70 {

namespace {

// Names and words are meant for scripts, so they stay in one language whatever the program
// displays.
constexpr Language kWords = Language::English;

// Where a setting lives and how its words are made.
struct Place {
  // The kind says which of the fields below count: List uses list and index, Box uses box and
  // flag, Radio uses radioList and radioIndex. Message and RadioSwitch use none of them. The
  // pointers a row leaves out are null, so a kind must not be read through another kind's member.
  const char* name;
  enum Kind { List, Box, Message, Radio, RadioSwitch } kind;
  FeatureList list = FeatureList::TimeOutTimer;
  int OptionalFeatures::*index = nullptr;
  TextId box = TextId::Off;
  bool OptionalFeatures::*flag = nullptr;
  RadioList radioList = RadioList::WorkMode;
  int BroadcastRadioSettings::*radioIndex = nullptr;
};

const std::vector<Place>& Places() {
  // Rows are filled by position, so the empty braces and nullptr entries only hold the places of
  // fields their kind ignores. Reordering the members of Place would break them.
  static const std::vector<Place> places = {
      {"timeout", Place::List, FeatureList::TimeOutTimer, &OptionalFeatures::timeOutTimer},
      {"squelch", Place::List, FeatureList::SquelchLevel, &OptionalFeatures::squelchLevel},
      {"beep", Place::List, FeatureList::Beep, &OptionalFeatures::beep},
      {"key-lock", Place::List, FeatureList::KeyLock, &OptionalFeatures::keyLock},
      {"work-mode", Place::List, FeatureList::WorkMode, &OptionalFeatures::workMode},
      {"scan-mode", Place::List, FeatureList::ScanMode, &OptionalFeatures::scanMode},
      {"lamp", Place::List, FeatureList::Lamp, &OptionalFeatures::lamp},
      {"channel-team", Place::List, FeatureList::ChannelTeam, &OptionalFeatures::channelTeam},
      {"voice-prompt", Place::List, FeatureList::VoicePrompt, &OptionalFeatures::voicePrompt},
      {"show-name", Place::Box, {}, nullptr, kShowChannelNameText, &OptionalFeatures::showChannelName},
      {"battery-save", Place::Box, {}, nullptr, kBatterySaveText, &OptionalFeatures::batterySave},
      {"inverse-frequency", Place::Box, {}, nullptr, kInverseFrequencyText, &OptionalFeatures::inverseFrequency},
      {"vox", Place::Box, {}, nullptr, kVoxFunctionText, &OptionalFeatures::vox},
      {"vox-gain", Place::List, FeatureList::VoxGain, &OptionalFeatures::voxGain},
      {"vox-delay", Place::List, FeatureList::VoxDelay, &OptionalFeatures::voxDelay},
      {"power-on-display", Place::List, FeatureList::PowerOnDisplay, &OptionalFeatures::powerOnDisplay},
      {"power-on-message", Place::Message},
      {"radio", Place::RadioSwitch},
      {"radio-mode", Place::Radio, {}, nullptr, {}, nullptr, RadioList::WorkMode, &BroadcastRadioSettings::workMode},
      {"radio-squelch", Place::Radio, {}, nullptr, {}, nullptr, RadioList::Squelch, &BroadcastRadioSettings::squelch},
      {"radio-monitor", Place::Radio, {}, nullptr, {}, nullptr, RadioList::Monitor, &BroadcastRadioSettings::monitor},
      {"radio-channel",
       Place::Radio,
       {},
       nullptr,
       {},
       nullptr,
       RadioList::CurrentChannel,
       &BroadcastRadioSettings::currentChannel},
  };
  return places;
}

// The position of a word is its meaning: for lists it is the stored index, while for the two-word
// kinds the callers translate it. Box puts Enable first, so 0 means checked; RadioSwitch puts Off
// first, so 1 means on.
std::vector<std::string> Words(const Place& place) {
  switch (place.kind) {
    case Place::List: return FeatureListItems(place.list, kWords);
    case Place::Box: return {LoadText(TextId::Enable, kWords), LoadText(TextId::Disable, kWords)};
    case Place::Message: return {};
    case Place::Radio: return RadioListItems(place.radioList, kWords);
    case Place::RadioSwitch: return {LoadText(TextId::Off, kWords), LoadText(TextId::On, kWords)};
  }
  return {};
}

std::string Label(const Place& place) {
  switch (place.kind) {
    case Place::List: return LoadText(FeatureListLabelText(place.list), kWords);
    case Place::Box: return LoadText(place.box, kWords);
    case Place::Message: return LoadText(TextId::PowerOnMessage, kWords);
    case Place::Radio: return LoadText(RadioListLabelText(place.radioList), kWords);
    case Place::RadioSwitch: return LoadText(TextId::Radio, kWords);
  }
  return {};
}

// Folds ASCII letters only, so the result does not depend on the locale.
bool SameWord(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Names must match exactly, including case; only values are compared loosely. The pointer stays
// valid because the table is static and const.
const Place* PlaceOf(std::string_view name) {
  for (const Place& place : Places())
    if (name == place.name) return &place;
  return nullptr;
}

}  // namespace

const std::vector<NamedSetting>& NamedSettings() {
  // Built on the first call and kept, since the words and labels are in a fixed language.
  static const std::vector<NamedSetting> settings = [] {
    std::vector<NamedSetting> all;
    for (const Place& place : Places()) all.push_back({place.name, Label(place), Words(place)});
    return all;
  }();
  return settings;
}

std::string NamedSettingValue(const RadioImage& image, const NamedSetting& setting) {
  // Only the name of the setting is used; its label and values are not consulted. A name outside
  // the table gives an empty text.
  const Place* place = PlaceOf(setting.name);
  if (!place) return {};
  const OptionalFeatures f = LoadOptionalFeatures(image);
  const BroadcastRadioSettings r = LoadBroadcastRadio(image);
  const std::vector<std::string> words = Words(*place);
  auto word = [&](int index) {
    // An index without a word gives an empty text instead of reading past the list.
    return index >= 0 && index < static_cast<int>(words.size()) ? words[static_cast<std::size_t>(index)]
                                                                : std::string();
  };
  switch (place->kind) {
    case Place::List: return word(f.*(place->index));
    case Place::Box: return word(f.*(place->flag) ? 0 : 1);
    case Place::Message: return f.powerOnMessage;
    case Place::Radio: return word(r.*(place->radioIndex));
    case Place::RadioSwitch: return word(r.on ? 1 : 0);
  }
  return {};
}

std::optional<std::string> SetNamedSetting(RadioImage& image, std::string_view name, std::string_view value) {
  const Place* place = PlaceOf(name);
  if (!place) return "unknown setting \"" + std::string(name) + "\" (qx70-cli set --list lists them)";
  const std::vector<std::string> words = Words(*place);
  // -1 stands for no match. Words() is empty for the message, so it stays -1 there and the message
  // branch below must come before the index test.
  int index = -1;
  for (std::size_t i = 0; i < words.size(); ++i)
    if (SameWord(words[i], value)) index = static_cast<int>(i);
  std::string message;
  if (place->kind == Place::Message) {
    for (char ch : value) {
      const char taken = FilterPowerOnKey(ch);
      // The length is tested before the character is added, so the sixth one is refused.
      // Lower-case letters arrive here as capitals: "ab1" becomes "AB1". An empty value passes and
      // is stored as five spaces.
      if (taken == '\0' || message.size() == 5)
        return std::string(name) + " takes up to five characters of A-Z 0-9 space + = % / [ ] -";
      message += taken;
    }
  } else if (index < 0) {
    std::string list;
    for (const std::string& w : words) list += (list.empty() ? "" : ", ") + w;
    return std::string(name) + " takes " + list;
  }
  // Each refusal has returned by now, so the image is still untouched when a name or value is
  // wrong. The structures are decoded first because the store functions write all their fields,
  // not just the changed one.
  OptionalFeatures f = LoadOptionalFeatures(image);
  BroadcastRadioSettings r = LoadBroadcastRadio(image);
  switch (place->kind) {
    case Place::List: f.*(place->index) = index; break;
    // Index 0 is Enable here, whereas the radio switch below is on at index 1.
    case Place::Box: f.*(place->flag) = index == 0; break;
    case Place::Message: f.powerOnMessage = message; break;
    case Place::Radio: r.*(place->radioIndex) = index; break;
    case Place::RadioSwitch: r.on = index == 1; break;
  }
  // Only the structure that was changed goes back. Storing the receiver also rewrites its channel
  // table, which an optional feature has no reason to touch.
  if (place->kind == Place::Radio || place->kind == Place::RadioSwitch)
    StoreBroadcastRadio(r, image);
  else
    StoreOptionalFeatures(f, image);
  return std::nullopt;
}

}  // namespace qx70
