#pragma once
// Byte rules of the channel table's edits: the in-place commits of one cell
// (frequencies, name, the list choices) and the whole-channel copy, paste,
// insert and delete.
//
// The rules ask the image what the channel is (image/Channel.h), never what
// a cell shows: the table only shows what RenderChannelRow makes of the image,
// so the two always agree. Nothing here shows anything; a due range warning
// (FrequencyOutOfRange) is returned instead. The caller redraws the row.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/editor/ChannelRows.h"
#include "core/image/Channel.h"
#include "core/image/ChannelRecord.h"
#include "core/image/NameCodec.h"
#include "core/image/RadioImage.h"
#include "core/text/TextTable.h"

namespace qx70 {

// Cap of the text editor: frequency columns take 9 characters, the name 5.
inline constexpr int kFrequencyTextCap = 9;
inline constexpr int kNameTextCap = kNameLength;

// --- The text editor (columns 1 RX Freq, 2 TX Freq, 8 ChName) ---------------

// Whether the text editor serves this column, and how many characters it takes.
bool IsTextColumn(int column);
int TextCap(int column);

// The character the editor takes for a typed character in this column, or 0
// when the character is dropped: digits and "." in the frequency columns; in the
// name column the 44 name characters, lower-case letters turned into capitals.
// The length cap (TextCap, only while nothing is selected) is the caller's.
char FilterTypedCharacter(int column, char typed);

// The commit of the text editor of `column` on the row of `channelNumber` (1..199): `original` is the
// text the editor opened with, `text` what it holds now. Nothing happens when
// they are equal. Returns true when the range warning FrequencyOutOfRange is due.
//  - RX Freq: a text is checked against the band and stored (StoreRxFrequency).
//    An empty text erases the channel and clears its two bitmap bits.
//  - TX Freq: a text is checked and stored (StoreTxFrequency); empty clears it.
//  - ChName: a text is stored as the name; empty erases the five name bytes.
bool CommitTextCell(RadioImage& image, int channelNumber, int column, std::string_view original, std::string_view text);

// A checked receive frequency (10 Hz units) stored. A channel that was not
// programmed starts from an erased record and becomes a receive-only channel:
// None, Off, Add, High (flags 0xFF AND 0xF9), its bits set in both bitmaps;
// its signalling stays 0xFF (None) and its transmit frequency erased.
void StoreRxFrequency(RadioImage& image, ChannelIndex index, std::int64_t units);
// A checked transmit frequency stored; the transmit signalling of a channel
// that had none is 0xFF already, which is None.
void StoreTxFrequency(RadioImage& image, ChannelIndex index, std::int64_t units);
// Transmit frequency and transmit signalling erased.
void ClearTxFrequency(RadioImage& image, ChannelIndex index);
// A name stored (characters outside the alphabet store as no character); an
// empty name erases the five name bytes.
void StoreName(RadioImage& image, ChannelIndex index, std::string_view name);

// --- The lists (columns 3, 4: signalling; 5 BCL, 6 Scan, 7 TX Power) --------

// 0 for the two signalling columns (cboFeature0), 1 for BCL, Scan and TX Power
// (cboFeature1), -1 for the columns without a list.
int ListOfColumn(int column);
// The entries of the choice list for column 5, 6 or 7, in list order:
// BCL Off, Carrier, QT/DQT; Scan Add, Del; TX Power Low, High.
std::vector<std::string> ChoiceEntries(int column, Language language);
// The entry the list of `column` opens on: the channel's setting (a position
// in the signalling list, or the Lockout / Scan / Power value); the first
// entry of a choice list, and -1 for a signalling list, when the cell shows
// nothing.
int ListEntryOf(const RadioImage& image, int channelNumber, int column);

// A list entry chosen in `column` of the row of `channelNumber`, by its position in the
// column's list. Nothing happens when the channel holds that setting already;
// otherwise it is written: the signalling field, the BCL bits, the scan flag
// with the channel's ScanBitmap bit, or the power bit. Returns true when
// something was written.
bool ChooseListEntry(RadioImage& image, int channelNumber, int column, int entry);
// The same for an entry named by its text in the list of `language`; a text
// the list does not hold chooses nothing.
bool ChooseListEntry(RadioImage& image, int channelNumber, int column, std::string_view entry, Language language);
// The choices in typed values.
bool ChooseSignal(RadioImage& image, ChannelIndex index, SignalField field, SignalCode code);
bool ChooseLockout(RadioImage& image, ChannelIndex index, Lockout lockout);
bool ChooseScan(RadioImage& image, ChannelIndex index, Scan scan);
bool ChoosePower(RadioImage& image, ChannelIndex index, Power power);

// A whole channel written as typing it into an erased row gives: receive
// frequency, transmit frequency, decode, encode, BCL, scan, power, name, each
// by the rules above (the frequencies are checked against the band first).
// Returns true when a range warning was due.
bool TypeChannel(RadioImage& image, ChannelIndex index, const Channel& channel);

// --- Whole channels ---------------------------------------------------------

// A channel erased (record and name extension pair 0xFF), its bits in both
// bitmaps clear.
void EraseWholeChannel(RadioImage& image, ChannelIndex index);
// Whole channel `from` copied over channel `to` (record, name extension, both bits).
void CopyWholeChannel(RadioImage& image, ChannelIndex from, ChannelIndex to);

// Copy of a channel into the clipboard; an erased channel (ConstChannelRecordView::IsErased)
// is not copied and false is returned.
bool CopyChannel(const RadioImage& image, int channelNumber, ChannelClipboard& clipboard);
// The clipboard over a channel, then its bitmap bits: in use, and in
// the scan list when its scan flag is set. A clipboard whose receive frequency is
// out of the band (the start-up zeros, a channel copied in another band) leaves
// the channel erased with both bits clear, as the table would show it.
// The caller redraws the row.
void PasteChannel(RadioImage& image, int channelNumber, const ChannelClipboard& clipboard);
// Whether the clipboard holds a receive frequency in the image's band: only
// then has the table's paste anything to put in.
bool ClipboardInBand(const RadioImage& image, const ChannelClipboard& clipboard);
// Whether channel 199 holds a receive frequency in the band, so an insert would
// push it out.
bool LastChannelInUse(const RadioImage& image);
// An erased channel opened at `channelNumber`, the channels from there to 198
// moving one down. Refused (false, nothing changed) while channel 199 is in use.
// The caller redraws rows `channelNumber`..199.
bool InsertChannel(RadioImage& image, int channelNumber);
// The channel removed, the channels below moving one up and channel 199
// erased. The caller redraws rows `channelNumber`..199.
void DeleteChannel(RadioImage& image, int channelNumber);

}  // namespace qx70
