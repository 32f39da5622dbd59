// The package's udev rule for the programming cables, read as udev reads it:
// Debian 12's udevadm has no "verify", so the test parses the rule itself
// (and runs udevadm verify as well where it exists).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/link/UsbSerialChips.h"

namespace qx70 {
namespace {

const std::string kRule = std::string(QX70_DATA_DIR) + "/udev/70-qx70-cable.rules";

struct Pair {
  std::string key, attribute, op, value;
};

// One rule line as its key-operator-value pairs; a problem named when it is no rule.
std::vector<Pair> ParseRule(const std::string& line, std::string& problem) {
  static const std::regex pair(R"(^([A-Z_]+)(?:\{([A-Za-z0-9_]+)\})?(==|!=|\+=|-=|:=|=)\"([^\"]*)\"$)");
  static const std::set<std::string> matchKeys{"ACTION", "SUBSYSTEM", "SUBSYSTEMS", "KERNEL", "ATTRS", "DRIVERS"};
  static const std::set<std::string> assignKeys{"TAG", "ENV", "GOTO", "LABEL"};
  static const std::set<std::string> withAttribute{"ATTRS", "ENV"};
  std::vector<Pair> pairs;
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t comma = line.find(", ", start);
    const std::string text = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::smatch m;
    if (!std::regex_match(text, m, pair)) {
      problem = "not a key, operator and quoted value: " + text;
      return {};
    }
    Pair p{m[1], m[2], m[3], m[4]};
    const bool matching = p.op == "==" || p.op == "!=";
    if (matchKeys.count(p.key) ? !matching : !assignKeys.count(p.key) || matching) {
      problem = "key " + p.key + " with operator " + p.op;
      return {};
    }
    if (withAttribute.count(p.key) != (p.attribute.empty() ? 0u : 1u)) {
      problem = "key " + p.key + " with attribute \"" + p.attribute + "\"";
      return {};
    }
    pairs.push_back(p);
    if (comma == std::string::npos) break;
    start = comma + 2;
  }
  return pairs;
}

TEST(UdevRule, ParsesAsUdevRulesAndNamesEveryChip) {
  std::ifstream in(kRule);
  ASSERT_TRUE(in) << kRule;
  std::vector<std::vector<Pair>> rules;
  std::vector<std::string> gotos, labels;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    ASSERT_NE(line.back(), '\\') << "line " << number << ": no continued lines";
    std::string problem;
    std::vector<Pair> pairs = ParseRule(line, problem);
    ASSERT_TRUE(problem.empty()) << "line " << number << ": " << problem;
    for (const Pair& p : pairs) {
      if (p.key == "GOTO") gotos.push_back(p.value);
      if (p.key == "LABEL") labels.push_back(p.value);
    }
    rules.push_back(std::move(pairs));
  }
  // Every jump lands on a label of this file, which ends it.
  for (const std::string& target : gotos) EXPECT_EQ(std::count(labels.begin(), labels.end(), target), 1) << target;
  ASSERT_FALSE(rules.empty());
  EXPECT_EQ(rules.back().front().key, "LABEL");

  // The seat tag and ModemManager's ignore mark for every chip of the table,
  // on the serial port (the tty) of that USB device.
  for (const UsbSerialChip& chip : AllUsbSerialChips()) {
    const std::string ids = UsbIdText(chip.vendor, chip.product);
    bool found = false;
    for (const auto& rule : rules) {
      std::set<std::string> has;
      for (const Pair& p : rule) has.insert(p.key + "{" + p.attribute + "}" + p.op + p.value);
      found = found || (has.count("SUBSYSTEMS{}==usb") && has.count("ATTRS{idVendor}==" + ids.substr(0, 4)) &&
                        has.count("ATTRS{idProduct}==" + ids.substr(5)) && has.count("TAG{}+=uaccess") &&
                        has.count("ENV{ID_MM_DEVICE_IGNORE}=1"));
    }
    EXPECT_TRUE(found) << chip.family << " " << chip.chip << " " << ids;
  }
  // Only serial ports, never their removal.
  ASSERT_GE(rules.size(), 2u);
  EXPECT_EQ(rules[0][0].key + rules[0][0].op + rules[0][0].value, "ACTION==remove");
  EXPECT_EQ(rules[1][0].key + rules[1][0].op + rules[1][0].value, "SUBSYSTEM!=tty");
}

// Where the system's udevadm can check rules (systemd 254 and later), it must accept this one.
TEST(UdevRule, UdevadmVerifyAcceptsItWhereItExists) {
  if (std::system("udevadm verify --help >/dev/null 2>&1") != 0) GTEST_SKIP() << "this udevadm has no verify";
  EXPECT_EQ(std::system(("udevadm verify --no-style '" + kRule + "'").c_str()), 0);
}

}  // namespace
}  // namespace qx70
