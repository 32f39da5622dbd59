#pragma once
// Whole-channel operations on a range of channels: copy, paste, insert,
// delete and sort. Every channel moves as a whole: its 16-byte record, its
// name extension pair and its bits in both bitmaps. A range of one channel is
// not special-cased here; the table keeps the one-channel rules of
// ChannelEdits.h for that.
//
// Ranges are channel numbers, first..last inclusive, 1 <= first <= last <= 199.

#include <optional>
#include <string_view>
#include <vector>

#include "core/editor/ChannelEdits.h"

namespace qx70 {

// Channels taken one by one, as rows are selected in the table: channel
// numbers 1..199, ascending, each once. A range is one such selection.
using ChannelSelection = std::vector<int>;
ChannelSelection ChannelsOfRange(int first, int last);

// Every channel of the range, erased ones included, so a paste keeps the gaps.
std::vector<ChannelClipboard> CopyChannelRange(const RadioImage& image, int first, int last);

// The copied channels to consecutive channels from `channelNumber`, each as
// PasteChannel pastes one. Refused (false, nothing changed) when they would
// not fit before channel 199.
bool PasteChannelRange(RadioImage& image, int channelNumber, const std::vector<ChannelClipboard>& channels);

// `count` erased channels opened at `channelNumber`, the channels from there
// moving down. Refused (false, nothing changed) when a channel in use would
// be pushed past 199.
bool InsertChannelRange(RadioImage& image, int channelNumber, int count);

// The range removed, the channels below moving up, erased channels filling
// the end.
void DeleteChannelRange(RadioImage& image, int first, int last);

// Every channel of the range erased in place (record, name extension pair,
// both bitmap bits); nothing moves.
void ClearChannelRange(RadioImage& image, int first, int last);

// The setting of `column` (ChannelColumn 1..8) of channel `first` given to
// every other channel of the range, by the rule that edit of the cell uses.
// A receive frequency also programs erased channels (as typing it would); the
// other columns fill the programmed channels only, and Encode only those with
// a transmit frequency. A source channel without the setting (erased, or no
// transmit frequency) clears it: the receive frequency erases the channels,
// the transmit frequency makes them receive-only, an empty name empties the
// names. Returns whether a byte changed.
bool FillDownColumn(RadioImage& image, int first, int last, int column);

// The same operations on a selection whose channels need not be
// consecutive. Copy takes every selected channel, erased ones included, in
// order (a paste puts them on consecutive channels). Insert opens, before
// each run of consecutive selected channels, as many erased channels as the
// run holds (refused, nothing changed, when a channel in use would be pushed
// past 199). Delete removes the selected channels, the others closing up in
// their order. Clear erases them in place. Fill down gives the setting of the
// first selected channel to the others (FillDownColumn's rules). Sort puts
// the selected channels in order among their own places; the others stay.
std::vector<ChannelClipboard> CopyChannelSelection(const RadioImage& image, const ChannelSelection& channels);
bool InsertBeforeSelection(RadioImage& image, const ChannelSelection& channels);
void DeleteChannelSelection(RadioImage& image, const ChannelSelection& channels);
void ClearChannelSelection(RadioImage& image, const ChannelSelection& channels);
bool FillDownSelection(RadioImage& image, const ChannelSelection& channels, int column);

// Where a search finds `query` next: the channel and the column whose text,
// as the table shows it, holds it (letters in any case) among receive and
// transmit frequency, decode, encode and name. The search starts after
// (forward) or before channel `from` and wraps round; nothing when no
// channel holds it or the query is empty.
struct FoundCell {
  int channel = 0;
  int column = 0;
};
std::optional<FoundCell> FindChannel(const RadioImage& image, std::string_view query, int from, bool forward,
                                     Language language);

enum class ChannelSortKey {
  ReceiveFrequency,
  NameThenFrequency,    // named channels first
  DecodeThenFrequency,  // in the signalling list's order, channels without signalling last
  EncodeThenFrequency,
};
// The programmed channels of the range (receive frequency in the band) in
// order of the key, stable, then the others in the order they were.
void SortChannelRange(RadioImage& image, int first, int last, ChannelSortKey key);
void SortChannelSelection(RadioImage& image, const ChannelSelection& channels, ChannelSortKey key);

}  // namespace qx70
