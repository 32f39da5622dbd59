// The core as the browser page sees it: one Program holds the state the
// desktop's main window holds (image, band, language, file name) and offers
// the core's rules by name. Nothing here decides a byte; every call goes
// straight to the core, and texts come from the core's text table.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/batch/BatchApply.h"
#include "core/editor/ChannelEdits.h"
#include "core/editor/ChannelRanges.h"
#include "core/editor/ChannelRows.h"
#include "core/files/ChannelList.h"
#include "core/files/DataFile.h"
#include "core/image/Channel.h"
#include "core/image/SignalCodec.h"
#include "core/link/CloneSession.h"
#include "core/print/PrintRange.h"
#include "core/print/ReportLayout.h"
#include "core/program/Product.h"
#include "core/program/ProgramState.h"
#include "core/program/RememberedValues.h"
#include "core/settings/BroadcastRadio.h"
#include "core/settings/GeneralSettings.h"
#include "core/settings/MemoryMap.h"
#include "core/settings/OptionalFeatures.h"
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

// One list of a settings dialog: its label, its items and the stored index.
val ListEntry(const std::string& label, const std::vector<std::string>& items, int value) {
  val entry = val::object();
  entry.set("label", label);
  entry.set("items", Strings(items));
  entry.set("value", value);
  return entry;
}

ImageBytes ImageOf(const std::string& bytes) {
  ImageBytes image{};
  for (std::size_t i = 0; i < image.size() && i < bytes.size(); ++i) image[i] = static_cast<std::uint8_t>(bytes[i]);
  return image;
}

// The printed report's page for the browser: A4 in tenths of a millimetre,
// the whole sheet printable (the page prints with no margins of its own).
// Texts are measured by the page (a canvas in the report's font) and kept as
// positioned texts, which the page lays out as one element per sheet for the
// browser's print dialog, so "Save as PDF" gives the report's pages.
class WebReportSurface final : public ReportSurface {
 public:
  explicit WebReportSurface(val page) : page_(std::move(page)) {}
  int PrintableWidth() override { return 2100; }
  int PrintableHeight() override { return 2970; }
  bool SetFontSize(int points) override {
    points_ = points;
    return true;
  }
  bool SetFontBold(bool bold) override {
    bold_ = bold;
    return true;
  }
  std::optional<int> TextWidth(const std::string& text) override {
    return static_cast<int>(page_.call<double>("textWidth", text, points_, bold_) + 0.5);
  }
  bool PrintText(int x, int y, const std::string& text) override {
    page_.call<void>("text", pageNumber_, x, y, text, points_, bold_);
    return true;
  }
  int PageNumber() override { return pageNumber_; }
  bool NewPage() override {
    ++pageNumber_;
    return true;
  }
  bool EndDocument() override { return true; }

 private:
  val page_;
  int points_ = 10;
  bool bold_ = false;
  int pageNumber_ = 1;
};

class Program {
 public:
  Program() {
    state_.image = FirstRunBlankImage();
    state_.image.TakeSnapshot();
  }

  // --- language and texts
  // The band code remembered from the last visit (LastFreq; a negative
  // number when there is none) into the blank image of this one, as the
  // desktop's start-up puts it; and the value to remember when the page goes.
  void RememberLastFreq(int lastFreq) {
    state_.image[addr::BandCode] =
        BandCodeFromSetting(lastFreq < 0 ? std::nullopt : std::optional<std::int32_t>(lastFreq));
    state_.image.TakeSnapshot();
  }
  int LastFreq() const { return LastFreqForExit(state_.image[addr::BandCode]); }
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
    std::vector<std::string> report = result.report;
    // How the rows the list could not place would go in: the placement choice
    // from channel 1, as on the desktop.
    if (result.locationSkipped > 0) report.push_back(LoadText(TextId::PlaceInDialogHint, state_.language));
    out.set("report", Strings(report));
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
  // The report of channels from..to (and the features page) drawn on `page`.
  bool Print(val page, bool channels, const std::string& from, const std::string& to, bool features,
             const std::string& date, const std::string& time) const {
    ReportRequest request;
    request.channels = channels;
    request.from = RangeValue(from);
    request.to = RangeValue(to);
    request.features = features;
    request.language = state_.language;
    request.bandText = state_.image.BandText();
    request.fileName = state_.currentFileName;
    request.date = date;
    request.time = time;
    WebReportSurface surface(std::move(page));
    return PrintReport(surface, state_.image, request);
  }
  std::string CorrectFrom(const std::string& from, const std::string& to) const { return CorrectRangeFrom(from, to); }
  std::string CorrectTo(const std::string& to, const std::string& from) const { return CorrectRangeTo(to, from); }

  // --- whole channels: one (range false) or the rows first..last
  // Copy: false when there was nothing to copy (an erased channel alone).
  bool Copy(int first, int last, bool range) {
    if (range) {
      rangeCopy_ = CopyChannelRange(state_.image, first, last);
      return true;
    }
    if (!CopyChannel(state_.image, first, clipboard_)) return false;
    rangeCopy_.clear();
    return true;
  }
  // 0: nothing to paste, 1: pasted, 2: the copied range does not fit below the row.
  int Paste(int row) {
    if (!rangeCopy_.empty()) return PasteChannelRange(state_.image, row, rangeCopy_) ? 1 : 2;
    if (!ClipboardInBand(state_.image, clipboard_)) return 0;
    PasteChannel(state_.image, row, clipboard_);
    return 1;
  }
  // The channels first..last as a channel list for the system clipboard, as
  // the desktop puts them there: the programmed ones only, each under its own
  // channel number, in the export's form.
  std::string CopyText(int first, int last) const {
    RadioImage copied = state_.image;
    for (int number = 1; number <= kChannelCount; ++number)
      if (number < first || number > last) EraseWholeChannel(copied, ChannelIndex::FromNumber(number));
    return ExportChannelList(copied);
  }
  // Cut: the channels cleared in place once they are copied.
  void Clear(int first, int last) { ClearChannelRange(state_.image, first, last); }
  // Text from the system clipboard, copied wherever: a channel list (CSV or
  // tab-separated, with or without its header) into consecutive channels from
  // `row`. Not one: `accepted` false and the reason, the image as it was.
  val PasteText(const std::string& text, int row) {
    const ChannelListImport result = ImportPastedChannelList(state_.image, text, {row, false}, state_.language);
    val out = val::object();
    out.set("accepted", result.accepted);
    out.set("refusal", result.refusal);
    out.set("report", Strings(result.report));
    out.set("skipped", result.skipped);
    out.set("changed", result.changed);
    return out;
  }
  int CopiedCount() const { return rangeCopy_.empty() ? 1 : static_cast<int>(rangeCopy_.size()); }
  bool Insert(int first, int last, bool range) {
    if (range) return InsertChannelRange(state_.image, first, last - first + 1);
    return InsertChannel(state_.image, first);
  }
  void Remove(int first, int last, bool range) {
    if (range)
      DeleteChannelRange(state_.image, first, last);
    else
      DeleteChannel(state_.image, first);
  }
  void Sort(int first, int last, bool byName) {
    SortChannelRange(state_.image, first, last,
                     byName ? ChannelSortKey::NameThenFrequency : ChannelSortKey::ReceiveFrequency);
  }

  // --- the optional features: each list with its label, items and stored
  // index (in FeatureList order), the check boxes, the power-on message.
  val Features() const {
    const OptionalFeatures f = LoadOptionalFeatures(state_.image);
    const int values[kFeatureListCount] = {f.timeOutTimer, f.squelchLevel, f.beep,     f.keyLock,
                                           f.workMode,     f.scanMode,     f.lamp,     f.channelTeam,
                                           f.voicePrompt,  f.voxGain,      f.voxDelay, f.powerOnDisplay};
    val lists = val::array();
    for (int i = 0; i < kFeatureListCount; ++i) {
      const auto list = static_cast<FeatureList>(i);
      lists.call<void>("push", ListEntry(LoadText(FeatureListLabelText(list), state_.language),
                                         FeatureListItems(list, state_.language), values[i]));
    }
    val checks = val::array();
    const std::pair<TextId, bool> boxes[] = {{kShowChannelNameText, f.showChannelName},
                                             {kBatterySaveText, f.batterySave},
                                             {kInverseFrequencyText, f.inverseFrequency},
                                             {kVoxFunctionText, f.vox}};
    for (const auto& [text, on] : boxes) {
      val box = val::object();
      box.set("label", LoadText(text, state_.language));
      box.set("value", on);
      checks.call<void>("push", box);
    }
    val out = val::object();
    out.set("title", LoadText(TextId::OptionalFeatures, state_.language));
    out.set("lists", lists);
    out.set("checks", checks);
    out.set("message", f.powerOnMessage);
    out.set("messageIndex", kPowerOnDisplayMessage);
    return out;
  }
  void StoreFeatures(val lists, val checks, const std::string& message) {
    OptionalFeatures f;
    int* values[kFeatureListCount] = {&f.timeOutTimer, &f.squelchLevel, &f.beep,     &f.keyLock,
                                      &f.workMode,     &f.scanMode,     &f.lamp,     &f.channelTeam,
                                      &f.voicePrompt,  &f.voxGain,      &f.voxDelay, &f.powerOnDisplay};
    for (int i = 0; i < kFeatureListCount; ++i) *values[i] = lists[i].as<int>();
    bool* flags[] = {&f.showChannelName, &f.batterySave, &f.inverseFrequency, &f.vox};
    for (int i = 0; i < 4; ++i) *flags[i] = checks[i].as<bool>();
    f.powerOnMessage = message;
    StoreOptionalFeatures(f, state_.image);
  }

  // --- batch edit: the dialog's boxes as texts (and list positions), read
  // by the boxes' own rules (BatchApply.h) as the dialog reads them. Returns
  // "" when applied without a note, else the message to show: a start
  // frequency outside the band (nothing written), or the range warning.
  std::string Batch(val b) {
    auto str = [&](const char* key) { return b[key].as<std::string>(); };
    auto num = [&](const char* key) { return b[key].as<int>(); };
    const BandLimits limits = state_.image.Limits();
    BatchRules rules = DefaultBatchRules(limits);
    std::string from = ChannelBoxText(str("from"));
    std::string to = ChannelBoxText(str("to"));
    ValidateRangeBoxes(from, to, true);
    rules.fromChannel = BoxWholeNumber(from);
    rules.toChannel = BoxWholeNumber(to);
    for (const auto& [key, target] :
         {std::pair<const char*, std::string*>{"rxStart", &rules.receiveStart}, {"txStart", &rules.transmitStart}}) {
      const CheckedText checked = CheckFrequency(str(key), limits);
      if (checked.warn) return LoadText(TextId::FrequencyOutOfRange, state_.language);
      *target = checked.text;
    }
    rules.receiveStep = StepMHz(StepBoxText(str("rxStep")));
    rules.transmitStep = StepMHz(StepBoxText(str("txStep")));
    rules.receiveDirection = num("rxDir") == 0 ? +1 : -1;
    rules.transmitDirection = num("txDir") == 0 ? +1 : -1;
    rules.transmitMode = static_cast<TransmitMode>(std::clamp(num("txMode"), 0, 2));
    const CheckedText offset = CheckOffset(str("offset"), state_.image.BandSpan());
    if (offset.warn) return LoadText(TextId::FrequencyOutOfRange, state_.language);
    rules.offset = FrequencyValue(offset.text);
    rules.offsetSign = num("offsetSign") == 0 ? +1 : -1;
    rules.receiveSignal = std::clamp(num("decode"), 0, kLastSignalPosition);
    rules.receiveRandom = b["decodeRandom"].as<bool>();
    rules.receiveInterval = BoxWholeNumber(IntervalBoxText(str("decodeInterval")));
    rules.receiveSignalDirection = num("decodeDir") == 0 ? +1 : -1;
    rules.transmitSignalOwn = b["encodeOwn"].as<bool>();
    rules.transmitSignal = std::clamp(num("encode"), 0, kLastSignalPosition);
    rules.transmitRandom = b["encodeRandom"].as<bool>();
    rules.transmitInterval = BoxWholeNumber(IntervalBoxText(str("encodeInterval")));
    rules.transmitSignalDirection = num("encodeDir") == 0 ? +1 : -1;
    rules.scanAdd = num("scan") == 0;
    rules.highPower = num("power") == 0;
    rules.lockout = static_cast<Lockout>(std::clamp(num("bcl"), 0, 2));
    rules.name = NameBoxText(str("name")).value_or("");
    rules.namedByChannel = b["numbered"].as<bool>();
    const BatchOutcome outcome = ApplyBatch(state_.image, rules);
    return outcome.warningDue ? LoadText(TextId::FrequencyOutOfRange, state_.language) : std::string();
  }

  // --- the broadcast radio: the switch, the four lists, the 25 channels.
  val Radio() const {
    const BroadcastRadioSettings r = LoadBroadcastRadio(state_.image);
    const int values[] = {r.workMode, r.squelch, r.monitor, r.currentChannel};
    val lists = val::array();
    for (int i = 0; i < 4; ++i) {
      const auto list = static_cast<RadioList>(i);
      lists.call<void>("push", ListEntry(LoadText(RadioListLabelText(list), state_.language),
                                         RadioListItems(list, state_.language), values[i]));
    }
    val out = val::object();
    out.set("title", LoadText(TextId::Radio, state_.language));
    out.set("on", r.on);
    out.set("offText", LoadText(TextId::Off, state_.language));
    out.set("onText", LoadText(TextId::On, state_.language));
    out.set("setup", RadioSetupCaption(state_.language));
    out.set("channelCaption", RadioChannelCaption(state_.language));
    out.set("channelHeading", RadioGridChannelHeading(state_.language));
    out.set("frequencyHeading", RadioGridFrequencyHeading(state_.language));
    out.set("lists", lists);
    out.set("channels", Strings(std::vector<std::string>(r.channels.begin(), r.channels.end())));
    return out;
  }
  void StoreRadio(bool on, val lists, val channels) {
    BroadcastRadioSettings r;
    r.on = on;
    int* values[] = {&r.workMode, &r.squelch, &r.monitor, &r.currentChannel};
    for (int i = 0; i < 4; ++i) *values[i] = lists[i].as<int>();
    for (int i = 0; i < kRadioChannelCount; ++i)
      r.channels[static_cast<std::size_t>(i)] = channels[i].as<std::string>();
    StoreBroadcastRadio(r, state_.image);
  }

  // --- the memory map: every cell's text, written back all at once.
  val MemoryTexts() const {
    const MemoryCells cells = ReadMemoryCells(state_.image);
    return Strings(std::vector<std::string>(cells.begin(), cells.end()));
  }
  void StoreMemory(val texts) {
    MemoryCells cells;
    for (int i = 0; i < kImageSize; ++i) cells[static_cast<std::size_t>(i)] = texts[i].as<std::string>();
    StoreMemoryCells(cells, state_.image);
  }

  void StoreFirstProgrammed() { StoreFirstProgrammedChannel(state_.image); }
  void TakeSnapshot() { state_.image.TakeSnapshot(); }
  RadioImage& Image() { return state_.image; }
  Language CurrentLanguage() const { return state_.language; }

  val ListEntries(int column) const {
    if (ListOfColumn(column) == 0) return Strings(BuildSignalTable(state_.language));
    if (ListOfColumn(column) == 1) return Strings(ChoiceEntries(column, state_.language));
    return val::array();
  }
  int EntryOf(int channel, int column) const { return ListEntryOf(state_.image, channel, column); }
  bool Choose(int channel, int column, int entry) { return ChooseListEntry(state_.image, channel, column, entry); }

 private:
  ProgramState state_;
  ChannelClipboard clipboard_{};
  std::vector<ChannelClipboard> rangeCopy_;
};

// The serial port of a clone over Web Serial. The page opens the port
// (navigator.serial, 9600 8N1) before the clone starts, writes what Send
// hands it and feeds every byte that comes in through Received; here the
// bytes wait until the session's threshold is reached, as QSerialPort's
// readyRead does for the desktop.
class WebPort final : public SerialPort {
 public:
  explicit WebPort(val link) : link_(std::move(link)) {}
  bool Open() override { return open_; }
  void Close() override {
    if (!open_) return;
    open_ = false;
    link_.call<void>("close");
  }
  bool IsOpen() const override { return open_; }
  std::string ErrorString() const override { return error_; }
  void DiscardInput() override { waiting_.clear(); }
  void DiscardOutput() override {}
  void Send(std::span<const std::uint8_t> bytes) override {
    if (open_) link_.call<void>("send", Bytes(bytes.data(), bytes.size()));
  }
  void SetReceiveThreshold(int n) override {
    threshold_ = n;
    Deliver();
  }
  int BytesWaiting() const override { return static_cast<int>(waiting_.size()); }
  void SetReceiveHandler(ReceiveHandler handler) override { handler_ = std::move(handler); }

  void Received(const std::string& bytes) {
    if (!open_) return;
    waiting_.insert(waiting_.end(), bytes.begin(), bytes.end());
    Deliver();
  }
  // The device went away (a cable pulled out): the port closes itself.
  void Lost(const std::string& error) {
    open_ = false;
    error_ = error;
  }
  void Hold(bool held) {
    held_ = held;
    if (!held_) Deliver();
  }

 private:
  void Deliver() {
    while (!held_ && handler_ && threshold_ > 0 && waiting_.size() >= static_cast<std::size_t>(threshold_)) {
      const std::vector<std::uint8_t> bytes(waiting_.begin(), waiting_.begin() + threshold_);
      waiting_.erase(waiting_.begin(), waiting_.begin() + threshold_);
      handler_(bytes);
    }
  }

  val link_;
  bool open_ = true;
  bool held_ = false;
  std::string error_;
  std::vector<std::uint8_t> waiting_;
  int threshold_ = 0;
  ReceiveHandler handler_;
};

// A timer of the clone done with the browser's setInterval, through the page.
class WebTimer final : public Timer {
 public:
  WebTimer(val link, int id) : link_(std::move(link)), id_(id) {}
  void Start(int periodMs) override {
    active_ = true;
    period_ = periodMs;
    if (!held_) link_.call<void>("timerStart", id_, periodMs);
  }
  // Every call into the page costs tens of microseconds, and the session
  // stops its timers on every reply: a timer that is not running has nothing
  // on the page to stop.
  void Stop() override {
    if (!active_) return;
    active_ = false;
    link_.call<void>("timerStop", id_);
  }
  bool IsActive() const override { return active_; }
  void SetHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
  void Fire() {
    if (active_ && !held_ && handler_) handler_();
  }
  // While the user decides after a failure, nothing ticks; a timer started
  // meanwhile starts once the answer is in.
  void Hold(bool held) {
    held_ = held;
    if (!held_ && active_) link_.call<void>("timerStart", id_, period_);
  }

 private:
  val link_;
  int id_;
  bool active_ = false;
  bool held_ = false;
  int period_ = 0;
  std::function<void()> handler_;
};

// The short pause before closing the port: the page's close waits until
// every byte written has left, so nothing needs to block here.
class WebPause final : public Pause {
 public:
  void Wait(int) override {}
};

// One clone with a radio over Web Serial: the core's CloneSession with the
// page as its host. The desktop asks Retry or Cancel in a modal box while the
// session waits; the page's dialog answers later, so the session holds its
// port and timers meanwhile, and a Cancel interrupts it (its "E" goes out).
class WebClone final : public CloneHost {
 public:
  WebClone(Program& program, int write, val link, val host)
      : host_(std::move(host)),
        port_(link),
        sendTick_(link, 0),
        timeoutTick_(link, 1),
        handshakeLimit_(link, 2),
        session_(write ? CloneDirection::Write : CloneDirection::Read, program.Image(),
                 CloneLink{port_, sendTick_, timeoutTick_, handshakeLimit_, pause_}, *this, program.CurrentLanguage()),
        language_(program.CurrentLanguage()) {
    ShowProgress(0, session_.ProgressMaximum(), InitialProgressLabel(language_));
  }

  bool Start() { return session_.Start(); }
  void Received(const std::string& bytes) { port_.Received(bytes); }
  void Lost(const std::string& error) { port_.Lost(error); }
  void Tick(int id) {
    if (id == 0) sendTick_.Fire();
    if (id == 1) timeoutTick_.Fire();
    if (id == 2) handshakeLimit_.Fire();
  }
  void Answer(bool retry) {
    Hold(false);
    if (!retry) session_.Interrupt();
  }
  void Interrupt() { session_.Interrupt(); }
  int Outcome() const { return static_cast<int>(session_.Outcome()); }

  void ShowProgress(float value, float maximum, const std::string& label) override {
    host_.call<void>("progress", value, maximum, label);
  }
  void ShowReadImage() override { host_.call<void>("readImage"); }
  void HideCloneWindow() override { host_.call<void>("hide"); }
  void CloseCloneWindow() override { host_.call<void>("closed"); }
  void ReportPortNotOpened(const std::string& error) override {
    host_.call<void>("message", LoadText(TextId::CannotOpenPort, language_) + (error.empty() ? "" : "\n" + error),
                     std::string(kProductName));
  }
  void ReportCompleted(CloneDirection direction) override {
    host_.call<void>(
        "message",
        LoadText(direction == CloneDirection::Read ? TextId::ReadingCompleted : TextId::WritingCompleted, language_),
        std::string(kProductName));
  }
  void ReportWrongModel() override {
    host_.call<void>("message", LoadText(TextId::ModelTypeWrong, language_), LoadText(TextId::Error, language_));
  }
  bool RetryAfterFailure(const CloneFailure& failure) override {
    std::string text = LoadText(TextId::CheckConnectionRetry, language_);
    if (failure.kind == FailureKind::StrayData) text = LoadText(TextId::PortSendsOtherData, language_) + "\r\n" + text;
    const std::string detail = failure.kind != FailureKind::None ? DescribeFailure(failure) : std::string();
    Hold(true);
    host_.call<void>("askRetry", text, detail, LoadText(TextId::Error, language_));
    return true;
  }

 private:
  void Hold(bool held) {
    port_.Hold(held);
    if (held) port_.DiscardInput();
    sendTick_.Hold(held);
    timeoutTick_.Hold(held);
    handshakeLimit_.Hold(held);
  }

  val host_;
  WebPort port_;
  WebTimer sendTick_;
  WebTimer timeoutTick_;
  WebTimer handshakeLimit_;
  WebPause pause_;
  CloneSession session_;
  Language language_;
};

int FilterMemory(int typed, int length, bool selection) {
  if (typed <= 0 || typed > 127) return 0;
  return static_cast<unsigned char>(FilterMemoryKey(static_cast<char>(typed), length, selection));
}

val NextMemory(int row, int column) {
  const GridCell next = NextMemoryCell({row, column});
  val out = val::array();
  out.call<void>("push", next.row);
  out.call<void>("push", next.column);
  return out;
}

std::string CommitMemory(const std::string& text) { return CommitMemoryText(text); }

// The broadcast radio's frequency editor: the checked text and whether the
// range warning is due.
val CheckRadio(const std::string& text) {
  const CheckedText checked = CheckRadioFrequency(text);
  val out = val::object();
  out.set("text", checked.text);
  out.set("warn", checked.warn);
  return out;
}

bool RadioKey(int typed) { return typed > 0 && typed < 128 && IsRadioFrequencyKey(static_cast<char>(typed)); }

int FilterPowerOn(int typed) {
  if (typed <= 0 || typed > 127) return 0;
  return static_cast<unsigned char>(FilterPowerOnKey(static_cast<char>(typed)));
}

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
  emscripten::function("filterPowerOn", &FilterPowerOn);
  emscripten::function("filterMemory", &FilterMemory);
  emscripten::function("nextMemoryCell", &NextMemory);
  emscripten::function("commitMemoryText", &CommitMemory);
  emscripten::function("checkRadioFrequency", &CheckRadio);
  emscripten::function("isRadioFrequencyKey", &RadioKey);
  emscripten::function("memoryRowLabel", &MemoryRowLabel);
  emscripten::function("memoryHeaderText", &MemoryHeaderText);
  emscripten::class_<Program>("Program")
      .constructor<>()
      .function("rememberLastFreq", &Program::RememberLastFreq)
      .function("lastFreq", &Program::LastFreq)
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
      .function("choose", &Program::Choose)
      .function("storeFirstProgrammed", &Program::StoreFirstProgrammed)
      .function("takeSnapshot", &Program::TakeSnapshot)
      .function("print", &Program::Print)
      .function("correctFrom", &Program::CorrectFrom)
      .function("correctTo", &Program::CorrectTo)
      .function("copy", &Program::Copy)
      .function("paste", &Program::Paste)
      .function("copiedCount", &Program::CopiedCount)
      .function("copyText", &Program::CopyText)
      .function("clear", &Program::Clear)
      .function("pasteText", &Program::PasteText)
      .function("insert", &Program::Insert)
      .function("remove", &Program::Remove)
      .function("sort", &Program::Sort)
      .function("features", &Program::Features)
      .function("storeFeatures", &Program::StoreFeatures)
      .function("batch", &Program::Batch)
      .function("radio", &Program::Radio)
      .function("storeRadio", &Program::StoreRadio)
      .function("memoryTexts", &Program::MemoryTexts)
      .function("storeMemory", &Program::StoreMemory);
  emscripten::class_<WebClone>("Clone")
      .constructor<Program&, int, emscripten::val, emscripten::val>()
      .function("start", &WebClone::Start)
      .function("received", &WebClone::Received)
      .function("lost", &WebClone::Lost)
      .function("tick", &WebClone::Tick)
      .function("answer", &WebClone::Answer)
      .function("interrupt", &WebClone::Interrupt)
      .function("outcome", &WebClone::Outcome);
}
