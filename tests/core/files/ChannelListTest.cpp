// Channel lists: export as the table shows the channels, import with the
// table's byte rules and a report of every row skipped or changed, refusal of
// anything that is not a channel list, and the round trip.
#include <gtest/gtest.h>

#include <random>

#include "core/editor/ChannelEdits.h"
#include "core/editor/ChannelRows.h"
#include "core/files/ChannelList.h"
#include "core/image/FrequencyCodec.h"
#include "core/image/NameCodec.h"
#include "support/RandomChannels.h"

namespace qx70 {
namespace {

// The list texts passed to ChooseListEntry and the cells compared through Shown must be in one
// language, so both take it from here.
const Language en = Language::English;

// The default band 136 to 174 is the one named in most of the expected report lines; a test of
// another band passes its own. The limits also decide which typed frequencies are accepted, so
// they must be set before any channel is typed.
RadioImage Blank(BandLimits band = {136, 174}) {
  RadioImage image;
  image.SetBandLimits(band);
  image.ClearImage();
  image.WriteBandLimits();
  return image;
}

// A channel typed into the table: receive, transmit, signalling, name.
void Type(RadioImage& image, int row, const char* rx, const char* tx, const char* decode, const char* encode,
          const char* name = "") {
  // The receive frequency has to come first, because it is what programs an empty channel; the
  // other columns need a programmed one. It does not fill in the transmit side, so an empty tx
  // leaves the channel receive-only, and Encode is then left out as well since it belongs to the
  // transmit side.
  CommitTextCell(image, row, kColRxFreq, "", rx);
  if (*tx) CommitTextCell(image, row, kColTxFreq, "", tx);
  ChooseListEntry(image, row, kColDecode, decode, en);
  if (*tx) ChooseListEntry(image, row, kColEncode, encode, en);
  CommitTextCell(image, row, kColName, "", name);
}

// A row as the table shows it, the cells joined by "|".
std::string Shown(const RadioImage& image, int row) {
  // The array has eight cells, so the text has seven bars whatever the cells hold. An empty
  // channel therefore comes out as "|||||||" and not as an empty string.
  const ChannelRowTexts cells = RenderChannelRow(image, row, en);
  std::string text = cells[0];
  for (std::size_t i = 1; i < cells.size(); ++i) text += "|" + cells[i];
  return text;
}

// The default arguments are the values an import gives when a list leaves those columns out:
// lockout Off, scan Add, high power and no name.
std::string Row(const char* rx, const char* tx, const char* decode, const char* encode, const char* bcl = "Off",
                const char* scan = "Add", const char* power = "High", const char* name = "") {
  // A row without a transmit frequency has an empty Encode cell, so the encode argument is dropped
  // when tx is empty, even if the caller passes "None".
  return std::string(rx) + "|" + tx + "|" + decode + "|" + (*tx ? encode : "") + "|" + bcl + "|" + scan + "|" + power +
         "|" + name;
}

// --- Export ---------------------------------------------------------------------

TEST(ChannelListExport, WritesTheColumnsAndOneRowPerProgrammedChannel) {
  RadioImage image = Blank();
  // Transmit minus receive is 146.34 - 146.94 = -0.6, which must come out as Duplex "-" and a
  // positive Offset of 0.600000. A tone on the transmit side alone gives the Tone mode.
  Type(image, 1, "146.94000", "146.34000", "None", "100.0", "REP1");
  // Equal frequencies give an empty Duplex with a zero Offset, which keeps them apart from the
  // receive-only channel below, whose Duplex is "off". Channel 2 is left empty between the two and
  // must not produce a row.
  Type(image, 3, "146.52000", "146.52000", "None", "None", " A B");
  // 150.00625 MHz is not a multiple of 5 kHz but is one of 6.25 kHz (24001 steps), which is why
  // the expected TStep of this row differs from the others. A code on the receive side alone has
  // no simple mode, so it is written as Cross with "->DTCS".
  Type(image, 4, "150.00625", "", "D023I", "");
  ChooseListEntry(image, 4, kColScan, "Del", en);
  ChooseListEntry(image, 4, kColPower, "Low", en);
  ChooseListEntry(image, 4, kColBcl, "QT/DQT", en);
  // The last channel with its transmit frequency exactly on the upper band limit, so both the end
  // of the channel range and the edge of the band must be exported. The difference of 0.005 MHz
  // gives Duplex "+".
  Type(image, 199, "173.99500", "174.00000", "67.0", "67.0");
  const ImageBytes before = image.Bytes();
  // Frequencies have six decimals here against five in the table, and lines end in CR LF. Columns
  // that do not apply still hold placeholders: 88.5 for a tone, 023 for a code and NN for the
  // polarity. The Tone and CrossMode columns tell which of them count.
  EXPECT_EQ(ExportChannelList(image),
            "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
            "CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE,BCL\r\n"
            "1,REP1,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,,Off\r\n"
            "3, A B,146.520000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,,Off\r\n"
            "4,,150.006250,off,0.000000,Cross,88.5,88.5,023,NR,023,->DTCS,FM,6.25,S,Low,,,,,,QT/DQT\r\n"
            "199,,173.995000,+,0.005000,TSQL,67.0,67.0,023,NN,023,Tone->Tone,FM,5.00,,High,,,,,,Off\r\n");
  EXPECT_EQ(image.Bytes(), before);
}

// Signalling columns for every kind of pair: Encode (transmit), Decode (receive).
TEST(ChannelListExport, DescribesEachSignallingPair) {
  // The mode follows from the pair. A transmit tone alone is Tone, the same tone on both sides is
  // TSQL, and the same code on both sides is DTCS even when the polarities differ. Other pairs are
  // Cross, with CrossMode naming transmit before receive. rToneFreq and DtcsCode describe the
  // transmit side, cToneFreq and RxDtcsCode the receive side. In DtcsPolarity the first letter is
  // for transmit and R means an inverted code: D025I with D026N gives RN.
  const struct {
    const char* encode;
    const char* decode;
    const char* columns;  // Tone, rToneFreq, cToneFreq, DtcsCode, DtcsPolarity, RxDtcsCode, CrossMode
  } cases[] = {
      {"None", "None", ",88.5,88.5,023,NN,023,Tone->Tone"},
      {"67.0", "None", "Tone,67.0,88.5,023,NN,023,Tone->Tone"},
      {"100.0", "100.0", "TSQL,100.0,100.0,023,NN,023,Tone->Tone"},
      {"D023N", "D023N", "DTCS,88.5,88.5,023,NN,023,Tone->Tone"},
      {"D754I", "D754N", "DTCS,88.5,88.5,754,RN,754,Tone->Tone"},
      {"D131N", "D131I", "DTCS,88.5,88.5,131,NR,131,Tone->Tone"},
      {"67.0", "254.1", "Cross,67.0,254.1,023,NN,023,Tone->Tone"},
      {"67.0", "D025I", "Cross,67.0,88.5,023,NR,025,Tone->DTCS"},
      {"D025I", "69.3", "Cross,88.5,69.3,025,RN,023,DTCS->Tone"},
      {"D025I", "D026N", "Cross,88.5,88.5,025,RN,026,DTCS->DTCS"},
      {"D612I", "None", "Cross,88.5,88.5,612,RN,023,DTCS->"},
      {"None", "D612I", "Cross,88.5,88.5,023,NR,612,->DTCS"},
      {"None", "100.0", "Cross,88.5,100.0,023,NN,023,->Tone"},
      {"", "100.0", "Cross,88.5,100.0,023,NN,023,->Tone"},  // receive-only
  };
  for (const auto& c : cases) {
    RadioImage image = Blank();
    // An empty encode marks the receive-only case: no transmit frequency is typed, so Type skips
    // Encode too. Its signalling columns must equal those of a channel that transmits with None.
    Type(image, 1, "150.00000", *c.encode ? "150.00000" : "", c.decode, c.encode);
    const auto rows = ChannelListRows(image);
    // Row 0 is the header, so the single channel is row 1.
    ASSERT_EQ(rows.size(), 2u);
    std::string columns;
    // Fields 5 to 11 run from Tone to CrossMode in the order of the export header, so a column
    // added before them would shift this range.
    for (std::size_t i = 5; i <= 11; ++i) columns += (i > 5 ? "," : "") + rows[1][i];
    EXPECT_EQ(columns, c.columns) << c.encode << " / " << c.decode;
  }
}

// --- Import: the table of cases -----------------------------------------------------

const char* const kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,"
    "TStep,Skip,Power,BCL\n";

// One list with its full outcome. An empty text in channels means that the channel must be empty
// afterwards. The report is compared whole and in order, summary line included, so a new or
// missing note fails the case. A default placement puts rows at their Location and keeps the
// channels not named.
struct ImportCase {
  const char* title;
  std::string list;                                   // the whole file
  std::vector<std::pair<int, std::string>> channels;  // channel, as the table shows it afterwards
  std::vector<std::string> report;
  ChannelListPlacement placement = {};
};

std::string WithHeader(const std::string& rows) { return kHeader + rows; }

// The counts are of rows, not of notes: a row with an unknown Skip, Power and BCL joins three
// notes in one line and adds 1 to changed. A skipped row writes nothing to its channel, while a
// row with an unusable transmit side is still imported, receive-only, and counts as changed. A
// list without a Duplex column gives a transmit frequency equal to the receive one.
std::vector<ImportCase> ImportCases() {
  // Frequencies are moved to the 5 or 6.25 kHz grid: 151.0113 lies 1.2 kHz from 151.0125 and 1.3
  // kHz from 151.010, so it becomes 151.01250, and 146.0025, halfway between 146.000 and 146.005,
  // goes up. The band is compared with the value as written, so 174.00001 is refused and not
  // pulled back to 174. An offset is added to the written receive frequency before snapping:
  // 150.0031 + 0.6 = 150.6031 becomes 150.60500.
  return {
      {"only Location and Frequency: the defaults",
       "Location,Frequency\n1,146.52\n",
       {{1, Row("146.52000", "146.52000", "None", "None")}},
       {"imported 1 channels, skipped 0, changed 0"}},
      {"columns in any order, unknown ones ignored",
       "Comment,Frequency,Foo,Location,Name\nhi,150,x,5,CH5\n",
       {{5, Row("150.00000", "150.00000", "None", "None", "Off", "Add", "High", "CH5")}},
       {"imported 1 channels, skipped 0, changed 0"}},
      {"a byte-order mark and CRLF line ends",
       "\xEF\xBB\xBFLocation,Frequency\r\n1,150\r\n",
       {{1, Row("150.00000", "150.00000", "None", "None")}},
       {"imported 1 channels, skipped 0, changed 0"}},
      {"Duplex and Offset",
       WithHeader("1,,146.94,+,0.6\n2,,146.94,-,0.600\n3,,150,split,151.0125\n4,,150,off,5\n5,,150,+,\n"),
       {{1, Row("146.94000", "147.54000", "None", "None")},
        {2, Row("146.94000", "146.34000", "None", "None")},
        {3, Row("150.00000", "151.01250", "None", "None")},
        {4, Row("150.00000", "", "None", "")},
        {5, Row("150.00000", "150.00000", "None", "None")}},
       {"imported 5 channels, skipped 0, changed 0"}},
      {"Tone modes",
       WithHeader("1,,150,,,Tone,100\n2,,150,,,TSQL,67,100.00\n3,,150,,,DTCS,,,23,RN\n4,,150,,,TSQL-R,67\n"
                  "5,,150,,,DTCS-R,,,754,NR\n6,,150,,,Tone\n7,,150,,,DTCS\n"),
       {{1, Row("150.00000", "150.00000", "None", "100.0")},
        {2, Row("150.00000", "150.00000", "100.0", "100.0")},
        {3, Row("150.00000", "150.00000", "D023N", "D023I")},
        {4, Row("150.00000", "150.00000", "67.0", "None")},
        {5, Row("150.00000", "150.00000", "D754I", "None")},
        {6, Row("150.00000", "150.00000", "None", "88.5")},
        {7, Row("150.00000", "150.00000", "D023N", "D023N")}},
       {"imported 7 channels, skipped 0, changed 0"}},
      {"cross modes",
       WithHeader("10,,150,,,Cross,67,69.3,025,RR,754,Tone->Tone\n11,,150,,,Cross,67,69.3,025,RR,754,Tone->DTCS\n"
                  "12,,150,,,Cross,67,69.3,025,RR,754,DTCS->Tone\n13,,150,,,Cross,67,69.3,025,RR,754,DTCS->DTCS\n"
                  "14,,150,,,Cross,67,69.3,025,RR,754,DTCS->\n15,,150,,,Cross,67,69.3,025,RR,754,->DTCS\n"
                  "16,,150,,,Cross,67,69.3,025,RR,754,->Tone\n17,,150,,,Cross,67,69.3,025,RR,754,Tone->\n"
                  "18,,150,,,Cross,67,69.3\n"),
       {{10, Row("150.00000", "150.00000", "69.3", "67.0")},
        {11, Row("150.00000", "150.00000", "D754I", "67.0")},
        {12, Row("150.00000", "150.00000", "69.3", "D025I")},
        {13, Row("150.00000", "150.00000", "D754I", "D025I")},
        {14, Row("150.00000", "150.00000", "None", "D025I")},
        {15, Row("150.00000", "150.00000", "D754I", "None")},
        {16, Row("150.00000", "150.00000", "69.3", "None")},
        {17, Row("150.00000", "150.00000", "None", "67.0")},
        {18, Row("150.00000", "150.00000", "69.3", "67.0")}},  // CrossMode defaults to Tone->Tone
       {"imported 9 channels, skipped 0, changed 0"}},
      {"Power, Skip and BCL",
       "Location,Frequency,Power,Skip,BCL\n1,150,L,S,Carrier\n2,150,low,P,QT/DQT\n3,150,H,,Off\n4,150,,,\n"
       "5,150,5.0W\n6,150,2W\n7,150,0.5W\n8,150,2.01W\n9,150,medium,X,foo\n",
       {{1, Row("150.00000", "150.00000", "None", "None", "Carrier", "Del", "Low")},
        {2, Row("150.00000", "150.00000", "None", "None", "QT/DQT", "Del", "Low")},
        {3, Row("150.00000", "150.00000", "None", "None", "Off", "Add", "High")},
        {4, Row("150.00000", "150.00000", "None", "None", "Off", "Add", "High")},
        {5, Row("150.00000", "150.00000", "None", "None", "Off", "Add", "High")},
        {6, Row("150.00000", "150.00000", "None", "None", "Off", "Add", "Low")},
        {7, Row("150.00000", "150.00000", "None", "None", "Off", "Add", "Low")},
        {8, Row("150.00000", "150.00000", "None", "None", "Off", "Add", "High")},
        {9, Row("150.00000", "150.00000", "None", "None", "Off", "Add", "High")}},
       {"line 10: Skip \"X\" is not known: taken as Add; Power \"medium\" is not known: taken as High; "
        "BCL \"foo\" is not known: taken as Off",
        "imported 9 channels, skipped 0, changed 1"}},
      {"Mode: FM, NFM or empty",
       "Location,Frequency,Mode\n1,146.52,NFM\n2,146.52,FM\n3,146.52,\n4,146.52,AM\n5,146.52,DV\n",
       {{1, Row("146.52000", "146.52000", "None", "None")},
        {3, Row("146.52000", "146.52000", "None", "None")},
        {4, ""},
        {5, ""}},
       {"line 5: skipped: mode \"AM\" cannot be used by this radio",
        "line 6: skipped: mode \"DV\" cannot be used by this radio", "imported 3 channels, skipped 2, changed 0"}},
      {"names: capitals, the alphabet, five characters",
       "Location,Frequency,Name\n1,150,ab-1\n2,150,Long Name\n3,150,A\xC3\xA9\n4,150,A B\n5,150,\n6,150,\"X,Y\"\n",
       {{1, Row("150.00000", "150.00000", "None", "None", "Off", "Add", "High", "AB-1")},
        {2, Row("150.00000", "150.00000", "None", "None", "Off", "Add", "High", "LONGN")},
        {3, Row("150.00000", "150.00000", "None", "None", "Off", "Add", "High", "A")},
        {4, Row("150.00000", "150.00000", "None", "None", "Off", "Add", "High", "A B")},
        {5, Row("150.00000", "150.00000", "None", "None")},
        {6, Row("150.00000", "150.00000", "None", "None", "Off", "Add", "High", "XY")}},
       {"line 2: name \"ab-1\" taken as \"AB-1\"",
        "line 3: name \"Long Name\" taken as \"LONGN\": cut to five characters",
        "line 4: name \"A\xC3\xA9\" taken as \"A\"", "line 7: name \"X,Y\" taken as \"XY\"",
        "imported 6 channels, skipped 0, changed 4"}},
      {"receive frequencies snapped to the grid, compared exactly",
       "Location,Frequency\n1,146.5213\n2,146.520001\n3,146.520000\n4,146.00625\n5,146.0025\n",
       {{1, Row("146.52000", "146.52000", "None", "None")},
        {2, Row("146.52000", "146.52000", "None", "None")},
        {3, Row("146.52000", "146.52000", "None", "None")},
        {4, Row("146.00625", "146.00625", "None", "None")},
        {5, Row("146.00500", "146.00500", "None", "None")}},
       {"line 2: receive frequency 146.5213 MHz taken as 146.52000",
        "line 3: receive frequency 146.520001 MHz taken as 146.52000",
        "line 6: receive frequency 146.0025 MHz taken as 146.00500", "imported 5 channels, skipped 0, changed 3"}},
      {"receive frequencies outside the band or unreadable",
       "Location,Frequency\n1,100\n2,174.00001\n3,174\n4,136.0\n5,135.999\n6,abc\n7,\n8,1.2.3\n",
       {{1, ""},
        {2, ""},
        {3, Row("174.00000", "174.00000", "None", "None")},
        {4, Row("136.00000", "136.00000", "None", "None")},
        {5, ""},
        {6, ""},
        {7, ""},
        {8, ""}},
       {"line 2: skipped: receive frequency 100 MHz is outside the band 136 - 174 MHz",
        "line 3: skipped: receive frequency 174.00001 MHz is outside the band 136 - 174 MHz",
        "line 6: skipped: receive frequency 135.999 MHz is outside the band 136 - 174 MHz",
        "line 7: skipped: Frequency \"abc\" is not a frequency in MHz",
        "line 8: skipped: Frequency \"\" is not a frequency in MHz",
        "line 9: skipped: Frequency \"1.2.3\" is not a frequency in MHz", "imported 2 channels, skipped 6, changed 0"}},
      {"transmit frequencies: snapped, outside the band, unreadable",
       "Location,Frequency,Duplex,Offset\n1,173.5,+,1\n2,150,split,151.0113\n3,150,x,1\n4,150,+,abc\n"
       "5,150.0031,+,0.6\n6,136.5,-,1\n7,136.5,-,200\n8,150,split,\n",
       {{1, Row("173.50000", "", "None", "")},
        {2, Row("150.00000", "151.01250", "None", "None")},
        {3, Row("150.00000", "", "None", "")},
        {4, Row("150.00000", "", "None", "")},
        {5, Row("150.00500", "150.60500", "None", "None")},
        {6, Row("136.50000", "", "None", "")},
        {7, Row("136.50000", "", "None", "")},
        {8, Row("150.00000", "", "None", "")}},
       {"line 2: transmit frequency 174.5 MHz is outside the band 136 - 174 MHz: imported receive-only",
        "line 3: transmit frequency 151.0113 MHz taken as 151.01250",
        "line 4: Duplex \"x\" with Offset \"1\" gives no transmit frequency: imported receive-only",
        "line 5: Duplex \"+\" with Offset \"abc\" gives no transmit frequency: imported receive-only",
        "line 6: receive frequency 150.0031 MHz taken as 150.00500; transmit frequency 150.6031 MHz taken as "
        "150.60500",
        "line 7: transmit frequency 135.5 MHz is outside the band 136 - 174 MHz: imported receive-only",
        "line 8: transmit frequency -63.5 MHz is outside the band 136 - 174 MHz: imported receive-only",
        "line 9: Duplex \"split\" needs the transmit frequency in Offset, which is empty: imported receive-only",
        "imported 8 channels, skipped 0, changed 8"}},
      {"signalling the radio does not have",
       WithHeader("1,,150,,,Tone,69.5\n2,,150,,,DTCS,,,099\n3,,150,,,Cross,,,8,,023,DTCS->DTCS\n4,,150,,,Foo\n"
                  "5,,150,,,Cross,,,,,,Tone->Foo\n6,,150,,,DTCS,,,23,XY\n7,,150,off,,Tone,100\n"),
       {{1, Row("150.00000", "150.00000", "None", "None")},
        {2, Row("150.00000", "150.00000", "None", "None")},
        {3, Row("150.00000", "150.00000", "D023N", "None")},
        {4, Row("150.00000", "150.00000", "None", "None")},
        {5, Row("150.00000", "150.00000", "None", "None")},
        {6, Row("150.00000", "150.00000", "D023N", "D023N")},
        {7, Row("150.00000", "", "None", "")}},
       {"line 2: rToneFreq \"69.5\" is not one of this radio's tones: Encode set to None",
        "line 3: DtcsCode \"099\" is not one of this radio's DCS codes: Encode set to None; DtcsCode \"099\" is not "
        "one of this radio's DCS codes: Decode set to None",
        "line 4: DtcsCode \"8\" is not one of this radio's DCS codes: Encode set to None",
        "line 5: Tone \"Foo\" is not known: no signalling",
        "line 6: CrossMode \"Tone->Foo\" is not known: no signalling",
        "line 7: DtcsPolarity \"XY\" is not known: taken as NN", "line 8: no transmit frequency: Encode 100.0 dropped",
        "imported 7 channels, skipped 0, changed 7"}},
      {"Location: a channel 1..199",
       "Location,Frequency\n0,150\n200,150\nx,150\n,150\n007,150\n",
       {{7, Row("150.00000", "150.00000", "None", "None")}},
       {"line 2: skipped: Location \"0\" is not a channel 1..199",
        "line 3: skipped: Location \"200\" is not a channel 1..199",
        "line 4: skipped: Location \"x\" is not a channel 1..199",
        "line 5: skipped: Location \"\" is not a channel 1..199", "imported 1 channels, skipped 4, changed 0",
        "4 rows were skipped because their Location is not a channel 1..199"}},
      {"two rows for one channel: the later wins",
       "Location,Frequency\n5,150\n6,151\n5,152\n",
       {{5, Row("152.00000", "152.00000", "None", "None")}, {6, Row("151.00000", "151.00000", "None", "None")}},
       {"line 2: skipped: channel 5 is given again on line 4, which is used",
        "imported 2 channels, skipped 1, changed 0"}},
      {"--at: consecutive channels in file order, Location ignored",
       "Location,Frequency\nx,150\n1,151\n200,abc\n5,152\n9,153\n",
       {{198, Row("150.00000", "150.00000", "None", "None")},
        {199, Row("151.00000", "151.00000", "None", "None")},
        {1, ""},
        {5, ""}},
       {"line 4: skipped: Frequency \"abc\" is not a frequency in MHz", "line 5: skipped: no channel left after 199",
        "line 6: skipped: no channel left after 199", "imported 2 channels, skipped 3, changed 0"},
       {198, false}},
      {"blank rows and line breaks inside fields keep the line numbers",
       "\n,,\nLocation,Comment,Frequency\n,,\n1,\"two\nlines\",150\n\n2,,100\n",
       {{1, Row("150.00000", "150.00000", "None", "None")}, {2, ""}},
       {"line 8: skipped: receive frequency 100 MHz is outside the band 136 - 174 MHz",
        "imported 1 channels, skipped 1, changed 0"}},
      {"a CR alone ends a line too; columns the import ignores may repeat",
       "Location,Comment,Frequency,Comment,,\r1,a,150,b,,\r\r2,,100,,,\r",
       {{1, Row("150.00000", "150.00000", "None", "None")}, {2, ""}},
       {"line 4: skipped: receive frequency 100 MHz is outside the band 136 - 174 MHz",
        "imported 1 channels, skipped 1, changed 0"}},
  };
}

TEST(ChannelListImport, TableOfCases) {
  for (const ImportCase& c : ImportCases()) {
    SCOPED_TRACE(c.title);
    // A fresh image for each case, because an import without replacement keeps the channels it
    // does not name and would carry them into the next case.
    RadioImage image = Blank();
    const ChannelListImport import = ImportChannelList(image, c.list, c.placement, en);
    ASSERT_TRUE(import.accepted) << import.refusal;
    EXPECT_EQ(import.report, c.report);
    for (const auto& [channel, shown] : c.channels) {
      // The empty text of the case table is turned into the seven bars that Shown gives for eight
      // empty cells.
      const std::string expected = shown.empty() ? "|||||||" : shown;
      EXPECT_EQ(Shown(image, channel), expected) << "channel " << channel;
    }
  }
}

TEST(ChannelListImport, ReportsInTheUsersLanguage) {
  RadioImage image = Blank();
  const ChannelListImport import =
      ImportChannelList(image, "Location,Frequency,Name\n1,100\n2,150,ab\n", {}, Language::Chinese);
  // Only the sentences are translated; numbers, units and the quoted name stay as they are in the
  // list. The one skipped row and the one changed row also show that all three counts reach the
  // summary.
  EXPECT_EQ(import.report,
            (std::vector<std::string>{"第 2 行：已跳过：接收频率 100 MHz 超出频段 136 - 174 MHz",
                                      "第 3 行：信道名称“ab”取为“AB”", "已导入 1 个信道，跳过 1 行，修改 1 行"}));
  // The texts of the language are stored: entry 0 of the Chinese signalling list is None.
  EXPECT_EQ(Shown(image, 2), Row("150.00000", "150.00000", "None", "None", "Off", "Add", "High", "AB"));
}

// Rows skipped alike tell in one line from five in a row on, so that a list of
// another band or one numbered past the radio's channels stays readable;
// fewer keep their own lines, and a row used in between ends a run.
TEST(ChannelListImport, GroupsRunsOfRowsSkippedAlike) {
  std::string list = "Location,Frequency,Mode\n1,146.52,FM\n";
  // Locations 300 to 345 are 46 rows past the last channel. Their frequency and mode are good, so
  // the Location is the sole reason for skipping them.
  for (int n = 0; n < 46; ++n) list += std::to_string(300 + n) + ",146.52,FM\n";  // lines 3-48
  // Two rows outside the band are fewer than five and keep their own lines.
  list += "2,446.1,FM\n3,446.2,FM\n";                                             // lines 49-50
  // This imported row breaks the run. Without it the two rows above and the five below would be
  // seven neighbours skipped for the same reason and would share one line.
  list += "4,146.6,FM\n";                                                         // line 51, used
  // These rows fail twice, by band and by mode. They are reported and counted as outside the band,
  // which is the reason that takes precedence, and they do not join the six rows below that fail
  // by mode alone.
  for (int n = 0; n < 5; ++n) list += std::to_string(10 + n) + ",120.5,AM\n";     // lines 52-56
  for (int n = 0; n < 6; ++n) list += std::to_string(20 + n) + ",147.0,AM\n";     // lines 57-62
  RadioImage image = Blank();
  const ChannelListImport import = ImportChannelList(image, list, {}, en);
  ASSERT_TRUE(import.accepted);
  EXPECT_EQ(import.report, (std::vector<std::string>{
                               "lines 3-48: 46 rows whose Location is not a channel 1..199",
                               "line 49: skipped: receive frequency 446.1 MHz is outside the band 136 - 174 MHz",
                               "line 50: skipped: receive frequency 446.2 MHz is outside the band 136 - 174 MHz",
                               "lines 52-56: 5 rows outside the band 136 - 174 MHz",
                               "lines 57-62: 6 rows of a mode this radio cannot use",
                               "imported 2 channels, skipped 59, changed 0",
                               "46 rows were skipped because their Location is not a channel 1..199",
                           }));
  EXPECT_EQ(import.locationSkipped, 46);
  // The two single rows and the group of five make 7. With the 46 bad Locations and the 6 unusable
  // modes that gives the 59 skipped rows of the summary.
  EXPECT_EQ(import.outsideBand, 7);
  EXPECT_EQ(import.bandThatFits, -1);  // 120.5 MHz lies in none of the radio's bands

  // Placed from channel 1 the same list fills channels in file order.
  RadioImage placed = Blank();
  // Placement from channel 1 ignores Location, so the 46 rows skipped above are now imported.
  const ChannelListImport at = ImportChannelList(placed, list, {1, false}, en);
  EXPECT_EQ(at.locationSkipped, 0);
  EXPECT_EQ(at.imported, 48);
  EXPECT_EQ(RenderChannelRow(placed, 48, en)[0], "146.60000");
}

// Lists as spreadsheets save them in many locales: separated by semicolons
// (with a decimal comma) or tabs, the column names and the value words in any
// case.
TEST(ChannelListImport, ReadsSpreadsheetSeparatorsAndAnyCase) {
  // The three rows cover the three ways to give a transmit side: an offset, a split frequency and
  // none. The second row also has opposite polarities, where NR means normal on Encode and
  // inverted on Decode.
  const std::string expected[] = {
      Row("146.94000", "146.34000", "100.0", "100.0", "Carrier", "Del", "Low", "A"),
      Row("147.00000", "146.50000", "D023I", "D023N", "Off", "Add", "High", "B"),
      Row("146.52000", "", "None", "", "QT/DQT", "Add", "High", "C"),
  };
  // The same three channels in each notation. The Comment of the first row holds the separator of
  // its own list inside quotes, so a reader that splits before it looks at quotes would find too
  // many fields. The code is written both as 23 and as 023 and must mean the same.
  const struct {
    const char* name;
    std::string list;
  } cases[] = {
      {"commas",
       "LOCATION,name,frequency,DUPLEX,offset,tone,ctonefreq,dtcscode,dtcspolarity,skip,power,bcl,mode,comment\n"
       "1,A,146.94,-,0.6,tsql,100,,,s,low,carrier,fm,\"x,y\"\n"
       "2,B,147,SPLIT,146.5,dtcs,,23,nr,,,OFF,nfm,\n3,C,146.52,Off,,,,,,,,qt/dqt,,\n"},
      {"semicolons and decimal commas",
       "Location;Name;Frequency;Duplex;Offset;Tone;cToneFreq;DtcsCode;DtcsPolarity;Skip;Power;BCL;Mode;Comment\r\n"
       "1;A;146,94;-;0,6;TSQL;100,0;;;S;Low;Carrier;FM;\"x;y\"\r\n"
       "2;B;147,000;split;146,5;DTCS;;023;NR;;;Off;NFM;\r\n3;C;146,52;off;;;;;;;;QT/DQT;;\r\n"},
      {"tabs",
       "Location\tName\tFrequency\tDuplex\tOffset\tTone\tcToneFreq\tDtcsCode\tDtcsPolarity\tSkip\tPower\t"
       "BCL\tMode\tComment\n1\tA\t146.94\t-\t0.6\tTSQL\t100\t\t\tS\tLow\tCarrier\tFM\t\"x\ty\"\n"
       "2\tB\t147\tsplit\t146.5\tDTCS\t\t23\tNR\t\t\tOff\tNFM\t\n3\tC\t146.52\toff\t\t\t\t\t\t\t\tQT/DQT\t\t\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RadioImage image = Blank();
    const ChannelListImport import = ImportChannelList(image, c.list, {}, en);
    ASSERT_TRUE(import.accepted) << import.refusal;
    EXPECT_EQ(import.imported, 3);
    // A different case, a decimal comma or a code without its leading zero is not a change worth
    // reporting, so both counters must stay at zero. The report still holds its summary line,
    // which is what front() prints on failure.
    EXPECT_EQ(import.skipped + import.changed, 0) << import.report.front();
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(Shown(image, n), expected[n - 1]) << n;
  }
  // Spaces around a column's name; a pasted list separated by semicolons.
  RadioImage image = Blank();
  EXPECT_EQ(ImportChannelList(image, "Location, Frequency\n1, 146.52\n", {}, en).imported, 1);
  // The pasted row goes to the channel of its Location, as with a file, since the placement is the
  // default one. The decimal comma is accepted here because semicolons separate the fields.
  EXPECT_EQ(ImportPastedChannelList(image, "Location;Frequency\n2;146,55\n", {}, en).imported, 1);
  EXPECT_EQ(Shown(image, 2), Row("146.55000", "146.55000", "None", "None"));
  // A decimal comma is no decimal sign where the comma separates the fields.
  EXPECT_EQ(ImportChannelList(image, "Location,Frequency,Name\n1,\"146,52\",X\n", {}, en).report.front(),
            "line 2: skipped: Frequency \"146,52\" is not a frequency in MHz");
}

// A list of another band: the first of the radio's bands that holds every
// receive frequency of the list, when one does.
TEST(ChannelListImport, NamesABandThatHoldsEveryRow) {
  // fits is an index into the radio's list of bands, and -1 means that there is none to suggest.
  // Rows inside the current band count too: with 136 to 150 set, 146.52 is imported, yet a band
  // that holds 162.55 alone will not do. Where several bands hold all rows, the lowest index is
  // taken. When no row lies outside the current band there is nothing to suggest either.
  const struct {
    BandLimits band;
    const char* rows;
    int fits;
  } cases[] = {
      {{136, 174}, "1,446.00625\n2,462.5625\n", 4},  // 400 - 470
      {{136, 174}, "1,445\n2,475\n", 6},             // 440 - 480
      {{400, 470}, "1,146.52\n2,146.94\n", 0},       // 136 - 174, before 136 - 150
      {{136, 150}, "1,146.52\n2,162.55\n", 0},       // 150 - 174 would lose the first
      {{136, 174}, "1,146.52\n2,446.1\n", -1},       // two bands
      {{136, 174}, "1,120.5\n", -1},                 // airband: no band of the radio
      {{136, 174}, "1,146.52\n", -1},                // nothing outside the band
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    // The image's own band matters as much as the list, because a suggestion is made only when
    // some row falls outside it.
    RadioImage image = Blank(c.band);
    EXPECT_EQ(ImportChannelList(image, std::string("Location,Frequency\n") + c.rows, {}, en).bandThatFits, c.fits);
  }
}

// --- Import: bytes --------------------------------------------------------------------

TEST(ChannelListImport, WritesTheBytesOfTheTablesEdits) {
  RadioImage image = Blank();
  // Channel 2 programmed with the flag bits no operation uses cleared.
  Type(image, 2, "160.00000", "160.60000", "67.0", "67.0", "OLD");
  image[FlagsAddress(ChannelIndex::FromNumber(2))] = 0x28;  // scan Add, power High, lockout Off; bits 0, 4, 6, 7 clear
  // Channel 3 programmed and not named in the list.
  Type(image, 3, "162.00000", "", "None", "", "KEEP");
  const std::string list =
      "Location,Frequency,Duplex,Skip,Power,BCL,Name\n1,150,off,S,Low,QT/DQT,AB\n2,151,,S,Low,Carrier,\n";
  const ChannelListImport import = ImportChannelList(image, list, {}, en);
  ASSERT_TRUE(import.accepted);

  // An empty channel: the erased 0xFF keeps its unused bits set.
  EXPECT_EQ(image[FlagsAddress(ChannelIndex::FromNumber(1))], 0xD1 | 0x04);
  // The frequency is in decimal digits with the lowest byte first, so 00 00 00 15 reads as
  // 150.00000. The erased transmit frequency and signalling stay 0xFF. The name AB is the codes 10
  // and 11 followed by 0xFF for the unused places, in the record and in the name extension alike.
  const std::array<std::uint8_t, 16> record1{0x00, 0x00, 0x00, 0x15, 0xFF, 0xFF, 0xFF, 0xFF,
                                             0xFF, 0xFF, 0xFF, 0xFF, 0xD5, 10,   11,   0xFF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(image[i], record1[static_cast<std::size_t>(i)]) << i;
  EXPECT_EQ(image[NameExtensionAddress(ChannelIndex(0))], 0xFF);
  EXPECT_EQ(image[NameExtensionAddress(ChannelIndex(0)) + 1], 0xFF);
  EXPECT_TRUE(image.Bit(addr::InUseBitmap, 0));
  // Skip "S" has to reach the scan bitmap as well as the flag byte; the two hold the same setting
  // and must agree.
  EXPECT_FALSE(image.Bit(addr::ScanBitmap, 0));

  // A programmed channel: its unused bits keep their value; the row's empty
  // Name and Tone erase the name and the tones.
  EXPECT_EQ(image[FlagsAddress(ChannelIndex::FromNumber(2))], 0x02);
  EXPECT_EQ(Shown(image, 2), Row("151.00000", "151.00000", "None", "None", "Carrier", "Del", "Low"));
  for (int a : {NameByteAddress(ChannelIndex(1), 1), NameByteAddress(ChannelIndex(1), 4),
                FieldAddress(ChannelIndex::FromNumber(2), SignalField::Receive),
                FieldAddress(ChannelIndex::FromNumber(2), SignalField::Transmit) + 1})
    EXPECT_EQ(image[a], 0xFF) << a;
  EXPECT_TRUE(image.Bit(addr::InUseBitmap, 1));
  EXPECT_FALSE(image.Bit(addr::ScanBitmap, 1));
  // Channel 3 is not in the list, so without replacement it stays as typed, name included.
  EXPECT_EQ(Shown(image, 3), Row("162.00000", "", "None", "", "Off", "Add", "High", "KEEP"));

  // --replace erases every channel first, so channel 2 starts from 0xFF again.
  image[FlagsAddress(ChannelIndex::FromNumber(2))] = 0x28;
  // The 0 means that rows still go to their own Location; the true asks for the erase of all
  // channels beforehand.
  ASSERT_TRUE(ImportChannelList(image, list, {0, true}, en).accepted);
  EXPECT_EQ(image[FlagsAddress(ChannelIndex::FromNumber(2))], 0xD1 | 0x02);
  EXPECT_EQ(Shown(image, 2), Row("151.00000", "151.00000", "None", "None", "Carrier", "Del", "Low"));
  // The channel missing from the list is now gone, and its in-use bit is cleared with it.
  EXPECT_EQ(Shown(image, 3), "|||||||");
  EXPECT_FALSE(image.Bit(addr::InUseBitmap, 2));
}

TEST(ChannelListImport, LeavesTheBandAndTheSettingsAlone) {
  RadioImage image = Blank({400, 470});
  // Each byte outside the bitmaps gets the low byte of its own address, so a byte that is
  // overwritten, erased or moved by the import differs from its copy. The two bitmaps are left as
  // cleared, because the channels own them.
  for (int a = 0xE00; a < 0xFF0; ++a)
    if (a < addr::InUseBitmap || a >= addr::ScanBitmap + 32) image[a] = static_cast<std::uint8_t>(a);
  const ImageBytes before = image.Bytes();
  // Replacement is asked for on purpose, as it is the import that erases most. The second row lies
  // outside 400 to 470 and must be skipped; the import does not switch the band to suit it.
  ASSERT_TRUE(ImportChannelList(image, "Location,Frequency\n1,446.00625\n2,150\n", {0, true}, en).accepted);
  EXPECT_EQ(image.Limits(), (BandLimits{400, 470}));
  // The bitmaps change with the channels; nothing else outside them does.
  for (int a = 0xE00; a < kImageSize; ++a) {
    // The exempt range runs from the start of the in-use bitmap to 32 bytes past the start of the
    // scan bitmap. Channel records below 0xE00 are not compared, since the import is meant to
    // change them.
    const bool bitmap = a >= addr::InUseBitmap && a < addr::ScanBitmap + 32;
    EXPECT_TRUE(bitmap || image[a] == before[static_cast<std::size_t>(a)]) << a;
  }
  EXPECT_EQ(Shown(image, 1), Row("446.00625", "446.00625", "None", "None"));
}

// --- Import: refusals ---------------------------------------------------------------------

TEST(ChannelListImport, RefusesWhatIsNotAChannelListAndChangesNothing) {
  std::string big = "Location,Frequency\n";
  while (big.size() <= kMaxChannelListBytes) big += "1,150\n";
  std::string many = "Location,Frequency\n";
  for (std::size_t i = 0; i <= kMaxChannelListRows; ++i) many += "1,150\n";
  // Each refusal names the line where the fault is, counting leading blank lines, and a CR alone
  // counts as a line end. The four broken texts are a byte that UTF-8 does not have, an overlong
  // form, a surrogate and a sequence cut short. A header that is not recognised is quoted back, so
  // that the user sees what was read instead.
  const struct {
    std::string list;
    const char* refusal;
  } cases[] = {
      {"", "not a channel list: line 1: no header with Location and Frequency"},
      {"Name,Frequency\nA,146.52\n",
       "not a channel list: line 1: no header with Location and Frequency; the line holds \"Name\", \"Frequency\""},
      {"\n\nChannel;Freq;Name\n1;146,52;A\n",
       "not a channel list: line 3: no header with Location and Frequency; the line holds \"Channel\", \"Freq\", "
       "\"Name\""},
      {"Location,Frequency,Name\n1,146.52,\"abc\n2,147,x\n", "not a channel list: line 2: a quote is left open"},
      {"Location,Frequency\n1,146.52\n2,146\"52\n", "not a channel list: line 3: a quote is out of place"},
      {"Location,Frequency\n1,146.52\n2,147,extra\n",
       "not a channel list: line 3: the row has more fields than the header"},
      {"Location,Frequency,Name\n1,146.52,ok\n2,150,\xFF\n", "not a channel list: line 3: the text is not UTF-8"},
      {"Location,Frequency,Name\n1,146.52,\xC0\xAF\n", "not a channel list: line 2: the text is not UTF-8"},
      {"Location,Frequency,Name\n1,146.52,\xED\xA0\x80\n", "not a channel list: line 2: the text is not UTF-8"},
      {"Location,Frequency,Name\n1,146.52,\xE4\xB8\n", "not a channel list: line 2: the text is not UTF-8"},
      {"Location,Frequency\r1,146.52\r2,146\"52\r", "not a channel list: line 3: a quote is out of place"},
      {"\nLocation,Frequency,Name,Location\n1,146.52,A,2\n", "not a channel list: line 2: Location appears twice"},
      {"Location,Frequency,Frequency\n1,146.52,147\n", "not a channel list: line 1: Frequency appears twice"},
      {big, "not a channel list: line 174761: the file is over 1 MiB"},
      {many, "not a channel list: line 10002: the file has over 10,000 rows"},
  };
  RadioImage image = Blank();
  Type(image, 1, "146.52000", "", "None", "");
  const ImageBytes before = image.Bytes();
  for (const auto& c : cases) {
    // Replacement is on, so the image stays whole only if the list is judged completely before the
    // first channel is erased. Channel 1 was programmed above to make such an early erase visible.
    const ChannelListImport import = ImportChannelList(image, c.list, {0, true}, en);
    EXPECT_FALSE(import.accepted) << c.refusal;
    EXPECT_EQ(import.refusal, c.refusal);
    EXPECT_EQ(image.Bytes(), before) << c.refusal;
  }
  // Ten thousand rows are a list.
  many.erase(many.size() - 6);
  EXPECT_TRUE(ImportChannelList(image, many, {}, en).accepted);
  // A header without rows is still a channel list: the import is not refused and simply has
  // nothing to write.
  EXPECT_EQ(ImportChannelList(image, "Location,Frequency\n", {}, Language::Chinese).refusal, "");
  EXPECT_EQ(ImportChannelList(image, "Name\n", {}, Language::Chinese).refusal,
            "不是信道列表：第 1 行：没有含 Location 和 Frequency 列的表头；该行是 “Name”");
}

// --- The round trip ---------------------------------------------------------------------------

// Export, then import with --replace into a blank image of the same band,
// gives back every row the table shows, for random images that hold every
// kind of signalling pair; nothing is reported but the summary.
TEST(ChannelListRoundTrip, RandomImagesComeBackAsTheTableShowsThem) {
  // The seed picks the band by its remainder, so 24 seeds give eight images for each. The last
  // band is 1 MHz wide.
  const BandLimits bands[] = {{136, 174}, {400, 470}, {245, 246}};
  for (unsigned seed = 1; seed <= 24; ++seed) {
    // The generator starts from the loop's own number, so the seed printed by a failure is enough
    // to build the same image again.
    std::mt19937 random(seed);
    const BandLimits band = bands[seed % 3];
    const RadioImage image = test::RandomImage(random, band);
    const std::string list = ExportChannelList(image);
    int programmed = 0;
    // A row counts as programmed when its receive cell is filled, which is also what decides
    // whether the export writes it. The sum is the number the import must report.
    for (const ChannelRowTexts& row : test::ShownRows(image)) programmed += row[0].empty() ? 0 : 1;

    RadioImage back = Blank(band);
    const ChannelListImport import = ImportChannelList(back, list, {0, true}, en);
    ASSERT_TRUE(import.accepted) << import.refusal;
    // The whole report must be the summary line: an exported list may not need any snapping,
    // renaming or dropped signalling when it is read back.
    EXPECT_EQ(import.report,
              std::vector<std::string>{"imported " + std::to_string(programmed) + " channels, skipped 0, changed 0"})
        << "seed " << seed;
    // Shown rows are compared rather than bytes, because the export carries what the table shows,
    // and a random image may hold bytes that no cell displays.
    EXPECT_EQ(test::ShownRows(back), test::ShownRows(image)) << "seed " << seed;
    EXPECT_EQ(ExportChannelList(back), list) << "seed " << seed;

    // The language of the import changes the report, not the bytes.
    RadioImage chinese = Blank(band);
    ASSERT_TRUE(ImportChannelList(chinese, list, {0, true}, Language::Chinese).accepted);
    EXPECT_EQ(chinese.Bytes(), back.Bytes()) << "seed " << seed;
  }
}

// A longer name is made to fit so that the names of a numbered series stay apart.
TEST(ChannelListNames, LongerNamesFitAndStayApart) {
  struct Case {
    const char* raw;
    const char* name;
    TextId how;
  };
  // The steps go from mild to severe and stop when the name has five characters or fewer. First
  // the separators go: "SEA 01" becomes SEA01. If that is still too long, a number at the end is
  // kept and the letters before it are shortened: CADY11 becomes CAD11, and "W1AW/R 146" keeps 146
  // behind W1. Without such a split the end is cut, as for MAGNOLIA and for 112024, which is all
  // digits. A name that already fits reports NameChanged, even if nothing changed, and keeps its
  // spaces.
  const Case cases[] = {
      {"SEA 01", "SEA01", TextId::NameSeparatorsLeftOut},
      {"TAC-10", "TAC10", TextId::NameSeparatorsLeftOut},
      {"CADY11", "CAD11", TextId::NameNumberKept},
      {"LYMAN1", "LYMA1", TextId::NameNumberKept},
      {"MAGNOLIA", "MAGNO", TextId::NameCut},
      {"112024", "11202", TextId::NameCut},
      {"sea_01", "SEA01", TextId::NameChanged},
      {" A B ", " A B ", TextId::NameChanged},
      {"  Rptr 7  ", "RPTR7", TextId::NameSeparatorsLeftOut},
      {"W1AW/R 146", "W1146", TextId::NameNumberKept},
      {"", "", TextId::NameChanged},
  };
  for (const Case& k : cases) {
    const FittedName fitted = FitChannelName(k.raw);
    EXPECT_EQ(fitted.name, k.name) << k.raw;
    EXPECT_EQ(fitted.how, k.how) << k.raw;
  }

  // Ten channels of a marine list keep ten names; names that still meet after
  // the cut are listed at the end of the report.
  std::string list = "Location,Frequency,Name\n";
  for (int n = 1; n <= 10; ++n)
    list += std::to_string(n) + ",156,SEA " + (n < 10 ? "0" : "") + std::to_string(n) + "\n";
  list += "11,156,LOOKOUT41\n12,156,LOOP 41\n13,156,SIMPLEX\n14,156,SIMPLEX\n";
  RadioImage image = Blank();
  const ChannelListImport import = ImportChannelList(image, list, {}, en);
  ASSERT_TRUE(import.accepted);
  for (int n = 1; n <= 10; ++n)
    EXPECT_EQ(RenderChannelRow(image, n, en)[kColName - 1],
              std::string("SEA") + (n < 10 ? "0" : "") + std::to_string(n));
  // The next check reads the line before the summary, and with a shorter report size() - 2 would
  // wrap round to a huge index.
  ASSERT_GE(import.report.size(), 2u);
  EXPECT_EQ(import.report[import.report.size() - 2], "names that repeat: LOO41 (lines 12, 13), SIMPL (lines 14, 15)");
}

}  // namespace
}  // namespace qx70

namespace qx70 {
namespace {

// --- Pasted text -------------------------------------------------------------------

// What a spreadsheet or a text editor puts on the clipboard: the export's
// rows as CSV or tab-separated, with or without the header, pasted from
// channel 10; anything else is refused and changes nothing.
TEST(ChannelListPaste, ReadsCsvAndTabsWithOrWithoutTheHeader) {
  // Two channels that differ in kind: one transmits with an offset and a tone, the other is
  // receive-only with a code. Both must survive each of the pasted forms.
  RadioImage source = Blank();
  Type(source, 1, "146.94000", "146.34000", "None", "100.0", "REP1");
  Type(source, 2, "146.52000", "", "D023I", "", "\"Q\"");
  const std::vector<std::vector<std::string>> rows = ChannelListRows(source);
  // Joins the rows by plain concatenation, without quoting a field. from is the first row taken,
  // so 0 includes the header and 1 leaves it out.
  auto joined = [&](const char* separator, std::size_t from) {
    std::string text;
    for (std::size_t r = from; r < rows.size(); ++r) {
      for (std::size_t f = 0; f < rows[r].size(); ++f) text += (f ? separator : "") + rows[r][f];
      text += "\n";
    }
    return text;
  };
  const std::string csv = ExportChannelList(source);
  // Drops the header by cutting just past the first line end; the 2 covers both CR and LF.
  const std::string headerless = csv.substr(csv.find("\r\n") + 2);
  struct Case {
    const char* name;
    std::string text;
    bool accepted;
  };
  // Without a header the columns are taken in the export's order, so such rows must be recognised
  // by their content: words, or rows whose frequencies cannot be read, are refused. The export's
  // last columns before BCL are empty, which makes runs of tabs that must not collapse.
  const Case cases[] = {
      {"csv with header", csv, true},
      {"csv rows alone", headerless, true},
      {"tabs with header", joined("\t", 0), true},
      {"tab rows alone, trailing empty cells", joined("\t", 1), true},
      {"plain words", "hello world\n", false},
      {"header-less rows of nothing readable", "1,,not a frequency\n2,,x\n", false},
      {"tab rows with a quote left open", "1\tA\t\"146.52\n", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RadioImage image = Blank();
    // The second pasted row lands on channel 11, so an accepted paste must replace this channel
    // entirely, name included, and a refused one must leave it in place.
    Type(image, 11, "150.00000", "", "None", "", "KEEP");
    const RadioImage before = image;
    // Placement from 10 overrides the Locations 1 and 2 of the text, so the rows go to channels 10
    // and 11.
    const ChannelListImport import = ImportPastedChannelList(image, c.text, {10, false}, en);
    EXPECT_EQ(import.accepted, c.accepted) << import.refusal;
    if (!c.accepted) {
      // rfind with position 0 can match only at the start, so this tests the beginning of the
      // message and leaves the line number and the reason open.
      EXPECT_EQ(import.refusal.rfind("not a channel list: line ", 0), 0u) << import.refusal;
      EXPECT_EQ(image.Bytes(), before.Bytes());
      continue;
    }
    EXPECT_EQ(import.imported, 2);
    EXPECT_EQ(Shown(image, 10), Shown(source, 1));
    EXPECT_EQ(Shown(image, 11), Shown(source, 2));
  }
}

}  // namespace
}  // namespace qx70
