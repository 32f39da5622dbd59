// The core as the browser page sees it: one Program holds the state the
// desktop's main window holds (image, band, language, file name) and offers
// the core's rules by name. Nothing here decides a byte; every call goes
// straight to the core, and texts come from the core's text table.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <string>
#include <vector>

#include "core/editor/ChannelEdits.h"
#include "core/editor/ChannelRows.h"
#include "core/files/ChannelList.h"
#include "core/files/DataFile.h"
#include "core/image/Channel.h"
#include "core/image/SignalCodec.h"
#include "core/program/ProgramState.h"
#include "core/settings/GeneralSettings.h"
#include "core/text/TextTable.h"

namespace qx70 {
namespace {

using emscripten::val;

val Bytes(const std::uint8_t* data, std::size_t size) {
  return val::global("Uint8Array").new_(emscripten::typed_memory_view(size, data));
}

val Strings(const std::vector<std::string>& texts) {
  val array = val::array();
  for (const std::string& text : texts) array.call<void>("push", text);
  return array;
}

ImageBytes ImageOf(const std::string& bytes) {
  ImageBytes image{};
  for (std::size_t i = 0; i < image.size() && i < bytes.size(); ++i) image[i] = static_cast<std::uint8_t>(bytes[i]);
  return image;
}

class Program {
 public:
  Program() {
    state_.image = FirstRunBlankImage();
    state_.image.TakeSnapshot();
  }

  // --- language and texts
  void SetLanguage(int chinese) { state_.language = chinese ? Language::Chinese : Language::English; }
  int IsChinese() const { return state_.language == Language::Chinese; }
  std::string Text(int number) const {
    for (TextId id : TextIds())
      if (TextNumber(id) == number) return LoadText(id, state_.language);
    return {};
  }
  std::string Title() const { return BuildMainTitle(state_); }
  std::string FileName() const { return state_.currentFileName; }
  void SetFileName(const std::string& name) { state_.currentFileName = name; }

  // --- the band
  int BandIndex() const { return state_.image.BandIndex(); }
  int BandLower() const { return state_.image.Limits().lower; }
  int BandUpper() const { return state_.image.Limits().upper; }
  val BandTexts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < kCustomBandIndex; ++i) texts.emplace_back(BandTable[static_cast<std::size_t>(i)].text);
    texts.push_back(LoadText(TextId::Custom, state_.language));
    return Strings(texts);
  }
  // A preset band picked: the image starts blank in it, as on the desktop.
  void PickBand(int index) {
    if (index < 0 || index >= kCustomBandIndex) return;
    state_.image.SetBandIndex(index);
    state_.image.SetBandLimits(BandTable[static_cast<std::size_t>(index)].limits);
    StartBlankImage(state_);
  }
  // The custom range's boxes corrected as the desktop's dialog corrects them.
  val CorrectCustom(int min, int max, bool leavingMax) const {
    const CustomRangeTexts corrected = CorrectCustomRange({min, max}, leavingMax);
    val out = val::object();
    out.set("min", corrected.min);
    out.set("max", corrected.max);
    return out;
  }
  void PickCustomBand(int lower, int upper) {
    state_.image.SetBandIndex(kCustomBandIndex);
    state_.image.SetBandLimits({lower, upper});
    StartBlankImage(state_);
  }

  // --- files
  void NewImage() { StartBlankImage(state_); }
  bool IsModified() const { return state_.image.IsImageModified(); }
  // False when the bytes are not a data file of this radio; the image is then as it was.
  bool OpenData(const std::string& file, const std::string& name) {
    if (file.size() > kMaxDataFileBytes) return false;
    const auto image = DecodeDataFile(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
    if (!image) return false;
    OpenImage(state_, *image, name);
    return true;
  }
  // The file's content, after recording the first programmed channel as Save
  // does; the snapshot is taken once the page has stored it.
  val SaveData() {
    StoreFirstProgrammedChannel(state_.image);
    const auto file = EncodeDataFile(state_.image.Bytes());
    if (!file) return val::null();
    return Bytes(file->data(), file->size());
  }
  void MarkSaved(const std::string& name) {
    state_.image.TakeSnapshot();
    state_.currentFileName = name;
  }
  std::string ExportCsv() const { return ExportChannelList(state_.image); }
  val ImportCsv(const std::string& file, int at, bool replace) {
    const ChannelListImport result = ImportChannelList(state_.image, file, {at, replace}, state_.language);
    val out = val::object();
    out.set("accepted", result.accepted);
    out.set("refusal", result.refusal);
    out.set("report", Strings(result.report));
    return out;
  }

  // --- undo steps: the whole image with its band
  val ImageBytesNow() const { return Bytes(state_.image.Bytes().data(), kImageSize); }
  void RestoreImage(const std::string& bytes, int bandIndex, int lower, int upper) {
    state_.image.Assign(ImageOf(bytes));
    state_.image.SetBandIndex(bandIndex);
    state_.image.SetBandLimits({lower, upper});
  }

  // --- the channel table
  val Row(int channel) const {
    const ChannelRowTexts texts = RenderChannelRow(state_.image, channel, state_.language);
    return Strings(std::vector<std::string>(texts.begin(), texts.end()));
  }
  val Headers() const {
    std::vector<std::string> texts;
    for (TextId id : kColumnHeaderTexts) texts.push_back(LoadText(id, state_.language));
    return Strings(texts);
  }
  bool Programmed(int channel) const {
    return channel >= 1 && channel <= kChannelCount && IsProgrammed(state_.image, ChannelIndex::FromNumber(channel));
  }
  bool Transmits(int channel) const {
    return channel >= 1 && channel <= kChannelCount && HasTransmit(state_.image, ChannelIndex::FromNumber(channel));
  }
  void EraseOutOfBand() { EraseOutOfBandFields(state_.image); }
  bool CommitText(int channel, int column, const std::string& original, const std::string& text) {
    return CommitTextCell(state_.image, channel, column, original, text);
  }
  val ListEntries(int column) const {
    if (ListOfColumn(column) == 0) return Strings(BuildSignalTable(state_.language));
    if (ListOfColumn(column) == 1) return Strings(ChoiceEntries(column, state_.language));
    return val::array();
  }
  int EntryOf(int channel, int column) const { return ListEntryOf(state_.image, channel, column); }
  bool Choose(int channel, int column, int entry) { return ChooseListEntry(state_.image, channel, column, entry); }

 private:
  ProgramState state_;
};

int Filter(int column, int typed) {
  if (typed <= 0 || typed > 127) return 0;
  return static_cast<unsigned char>(FilterTypedCharacter(column, static_cast<char>(typed)));
}

}  // namespace
}  // namespace qx70

EMSCRIPTEN_BINDINGS(qx70core) {
  using namespace qx70;
  emscripten::function("isTextColumn", &IsTextColumn);
  emscripten::function("textCap", &TextCap);
  emscripten::function("listOfColumn", &ListOfColumn);
  emscripten::function("filterTyped", &Filter);
  emscripten::class_<Program>("Program")
      .constructor<>()
      .function("setLanguage", &Program::SetLanguage)
      .function("isChinese", &Program::IsChinese)
      .function("text", &Program::Text)
      .function("title", &Program::Title)
      .function("fileName", &Program::FileName)
      .function("setFileName", &Program::SetFileName)
      .function("bandIndex", &Program::BandIndex)
      .function("bandLower", &Program::BandLower)
      .function("bandUpper", &Program::BandUpper)
      .function("bandTexts", &Program::BandTexts)
      .function("pickBand", &Program::PickBand)
      .function("correctCustom", &Program::CorrectCustom)
      .function("pickCustomBand", &Program::PickCustomBand)
      .function("newImage", &Program::NewImage)
      .function("isModified", &Program::IsModified)
      .function("openData", &Program::OpenData)
      .function("saveData", &Program::SaveData)
      .function("markSaved", &Program::MarkSaved)
      .function("exportCsv", &Program::ExportCsv)
      .function("importCsv", &Program::ImportCsv)
      .function("imageBytes", &Program::ImageBytesNow)
      .function("restoreImage", &Program::RestoreImage)
      .function("row", &Program::Row)
      .function("headers", &Program::Headers)
      .function("isProgrammed", &Program::Programmed)
      .function("hasTransmit", &Program::Transmits)
      .function("eraseOutOfBand", &Program::EraseOutOfBand)
      .function("commitText", &Program::CommitText)
      .function("listEntries", &Program::ListEntries)
      .function("entryOf", &Program::EntryOf)
      .function("choose", &Program::Choose);
}
