#pragma once
// The radio-wide settings by short names, for scripts: every optional feature
// and the broadcast radio's own settings, each with the values it takes in
// the English words the optional-features dialog and the report show
// ("Time Out Timer[s]" takes "Off", "30" .. "270"; "VOX Function" takes
// "Enable" or "Disable"). A setting is written exactly as the dialog's OK
// writes it: a read-modify-write of its own bits.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/RadioImage.h"

namespace qx70 {

struct NamedSetting {
  std::string name;                 // "timeout", "vox-gain", "radio-channel", ...
  std::string label;                // the report's or the dialog's label, in English
  std::vector<std::string> values;  // the words it takes; empty for the power-on message
};

// Every setting, in the order of the report and then the broadcast radio's.
const std::vector<NamedSetting>& NamedSettings();

// The setting's value in the image, in its words.
std::string NamedSettingValue(const RadioImage& image, const NamedSetting& setting);

// Writes `name`=`value` into the image. Values are compared without regard to
// case. Returns the problem ("unknown setting "x"", "beep takes Off, On")
// and changes nothing when the name or the value is not one of the list.
std::optional<std::string> SetNamedSetting(RadioImage& image, std::string_view name, std::string_view value);

}  // namespace qx70
