#pragma once
// Random radio images whose channels were made the way the table makes them:
// frequencies on the 5 / 6.25 kHz grids, any transmit frequency (none, the
// same, another one in the band), any entries of the signalling list, lockout,
// scan, power and names. The first channels take every kind of signalling
// pair in turn, so each image holds them all.

#include <random>
#include <string>
#include <vector>

#include "core/editor/ChannelEdits.h"
#include "core/editor/ChannelRows.h"
#include "core/image/FrequencyCodec.h"
#include "core/image/NameCodec.h"
#include "core/image/SignalCodec.h"
#include "core/text/TextTable.h"

namespace qx70::test {

// Signalling pairs as the table shows them: transmit (Encode), then receive
// (Decode); an empty Encode is a receive-only channel.
struct SignalPair {
  const char* encode;
  const char* decode;
};

inline const std::vector<SignalPair>& EverySignalPairKind() {
  static const std::vector<SignalPair> pairs = {
      {"None", "None"},   {"88.5", "None"},   {"None", "67.0"},   {"100.0", "100.0"}, {"100.0", "254.1"},
      {"D023N", "D023N"}, {"D023N", "D023I"}, {"D754I", "D754N"}, {"D311I", "D311I"}, {"D023N", "D754N"},
      {"D025I", "None"},  {"None", "D131I"},  {"67.0", "D432N"},  {"D612I", "88.5"},  {"", "None"},
      {"", "151.4"},      {"", "D664I"},
  };
  return pairs;
}

// A grid point of the band: on the 5 kHz or the 6.25 kHz grid.
inline std::string RandomFrequency(std::mt19937& random, BandLimits band) {
  const std::int64_t lower = band.lower * 100000LL;
  const std::int64_t span = (band.upper - band.lower) * 100000LL;
  const std::int64_t step = random() % 2 ? 500 : 625;
  std::uniform_int_distribution<std::int64_t> point(0, span / step);
  return FormatUnits(lower + step * point(random));
}

inline RadioImage RandomImage(std::mt19937& random, BandLimits band) {
  const Language en = Language::English;
  RadioImage image;
  image.SetBandLimits(band);
  image.ClearImage();
  image.WriteBandLimits();
  const std::vector<std::string> signals = BuildSignalTable(en);
  const std::string_view alphabet = BuildNameAlphabet();
  const auto& kinds = EverySignalPairKind();
  std::size_t nextKind = 0;
  for (int row = 1; row <= kChannelCount; ++row) {
    if (random() % 5 < 2 && nextKind >= kinds.size()) continue;  // about 120 channels
    CommitTextCell(image, row, kColRxFreq, "", RandomFrequency(random, band));
    SignalPair pair{};
    std::string encode, decode;
    if (nextKind < kinds.size()) {
      pair = kinds[nextKind++];
      encode = pair.encode;
      decode = pair.decode;
    } else {
      encode = random() % 8 ? signals[random() % signals.size()] : "";
      decode = random() % 3 ? signals[random() % signals.size()] : encode;
      if (decode.empty()) decode = "None";
    }
    if (!encode.empty()) {
      const std::string tx =
          random() % 3 ? RandomFrequency(random, band) : RenderChannelRow(image, row, en)[kColRxFreq - 1];
      CommitTextCell(image, row, kColTxFreq, "", tx);
      ChooseListEntry(image, row, kColEncode, encode, en);
    }
    ChooseListEntry(image, row, kColDecode, decode, en);
    for (int column : {kColBcl, kColScan, kColPower}) {
      const std::vector<std::string> entries = ChoiceEntries(column, en);
      ChooseListEntry(image, row, column, entries[random() % entries.size()], en);
    }
    std::string name;
    for (int i = static_cast<int>(random() % 6); i > 0; --i) name += alphabet[random() % alphabet.size()];
    CommitTextCell(image, row, kColName, "", name);
  }
  return image;
}

// Every row of the table as the program shows it.
inline std::vector<ChannelRowTexts> ShownRows(const RadioImage& image, Language language = Language::English) {
  std::vector<ChannelRowTexts> rows;
  for (int row = 1; row <= kChannelCount; ++row) rows.push_back(RenderChannelRow(image, row, language));
  return rows;
}

}  // namespace qx70::test
