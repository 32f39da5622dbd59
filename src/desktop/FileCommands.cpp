#include "desktop/FileCommands.h"

#include <QDir>

#include "core/files/DataFile.h"
#include "desktop/AtomicFile.h"
#include "desktop/ChannelTable.h"
#include "desktop/FileDialogs.h"
#include "desktop/MessageBoxes.h"

namespace qx70 {

namespace {

// Raises LoadingImage for the length of an open, however the open ends.
class LoadingGuard {
 public:
  explicit LoadingGuard(ProgramState& state) : state_(state) { state_.loadingImage = true; }
  ~LoadingGuard() { state_.loadingImage = false; }
  LoadingGuard(const LoadingGuard&) = delete;
  LoadingGuard& operator=(const LoadingGuard&) = delete;

 private:
  ProgramState& state_;
};

}  // namespace

void FileCommands::New() {
  ProgramState& state = context_.state;
  context_.table.CommitCellEdit();
  const MessageResult answer =
      context_.messages.Show({state.Text(TextId::AllDataWillBeCleared), state.Text(TextId::Warning),
                              MessageIcon::Exclamation, MessageButtons::OkCancel, MessageResult::Cancel});
  if (answer != MessageResult::Ok) return;
  // The new image keeps the band in use.
  state.image.ReadBandLimits();
  StartBlankImage(state);
  context_.showGeneralLists();
  context_.table.ClearChannelTable();
  context_.refreshTitle();
  if (context_.resetHistory) context_.resetHistory();
}

bool FileCommands::MayReplaceImage() {
  ProgramState& state = context_.state;
  if (state.image.IsImageModified()) {
    const MessageResult answer =
        context_.messages.Show({state.Text(TextId::FileModifiedSaveNow), kProductName, MessageIcon::Exclamation,
                                MessageButtons::YesNoCancel, MessageResult::Yes});
    if (answer == MessageResult::Cancel) return false;
    // Yes asks to keep the changes: a save that failed or whose file dialog
    // was cancelled ends the open, since replacing the image now would lose
    // the very changes the user asked to keep.
    if (answer == MessageResult::Yes && Save() != SaveOutcome::Saved) return false;
  }
  return true;
}

void FileCommands::Open() {
  ProgramState& state = context_.state;
  context_.table.CommitCellEdit();
  LoadingGuard loading(state);
  if (!MayReplaceImage()) return;
  // Every file may be chosen too: a data file is known by its content, not its name.
  const auto path = context_.files.OpenFile({SplitFileFilter(state.Text(TextId::DataFileFilter)),
                                             state.currentFileName,
                                             {SplitFileFilter(state.Text(TextId::AllFilesFilter))}});
  if (!path) return;
  ReadDataFile(*path);
}

void FileCommands::OpenPath(const std::string& path) {
  ProgramState& state = context_.state;
  context_.table.CommitCellEdit();
  LoadingGuard loading(state);
  if (!MayReplaceImage()) return;
  // A file the user named without a dialog may not be there at all: say so
  // rather than open nothing in silence.
  const FileForOpening file = ReadFileForOpening(path, kMaxDataFileBytes);
  if (!file.ok) {
    if (file.notRegularFile) return ReportNotRegularFile(path);
    context_.messages.Show(
        {state.Text(TextId::FileCannotBeOpened) + "\n" + path + " (" + file.problem.toStdString() + ")", kProductName,
         MessageIcon::Exclamation, MessageButtons::Ok});
    return;
  }
  OpenDataFile(path, file.bytes);
}

void FileCommands::ReportNotRegularFile(const std::string& path) {
  context_.messages.Show({context_.state.Text(TextId::NotARegularFile) + "\n" + path, kProductName,
                          MessageIcon::Exclamation, MessageButtons::Ok});
}

void FileCommands::ReadDataFile(const std::string& path) {
  // An unreadable or empty file ends the open silently; a FIFO or a device
  // is refused unopened, with a message. Anything larger than a data file can
  // be is refused after reading no further than that.
  const FileForOpening file = ReadFileForOpening(path, kMaxDataFileBytes);
  if (!file.ok) {
    if (file.notRegularFile) ReportNotRegularFile(path);
    return;
  }
  OpenDataFile(path, file.bytes);
}

void FileCommands::OpenDataFile(const std::string& path, const QByteArray& content) {
  ProgramState& state = context_.state;
  if (content.isEmpty()) return;
  const auto image = DecodeDataFile(
      std::span(reinterpret_cast<const std::uint8_t*>(content.constData()), static_cast<std::size_t>(content.size())));
  if (!image) {
    ReportWrongFileType(path);
    return;
  }

  // Both checks passed: only now is the image touched.
  OpenImage(state, *image, path);
  context_.showImageBand();
  context_.table.RenderAllRows();
  context_.table.SetCurrentCell(1, 1);
  context_.table.Grid()->setFocus();
  context_.refreshTitle();
  if (context_.resetHistory) context_.resetHistory();
  if (context_.fileUsed) context_.fileUsed(path);
}

SaveOutcome FileCommands::Save() {
  context_.table.CommitCellEdit();
  if (context_.state.currentFileName == kUntitled) return SaveAs();
  return SaveDataFile() ? SaveOutcome::Saved : SaveOutcome::Failed;
}

SaveOutcome FileCommands::SaveAs() {
  ProgramState& state = context_.state;
  context_.table.CommitCellEdit();
  const std::string start =
      state.currentFileName == kUntitled ? std::string(kUntitled) + ".dat" : state.currentFileName;
  const auto path = context_.files.SaveFile({start, SplitFileFilter(state.Text(TextId::DataFileFilter)), true});
  if (!path) return SaveOutcome::Cancelled;
  const std::string previous = state.currentFileName;
  state.currentFileName = *path;
  if (SaveDataFile()) return SaveOutcome::Saved;
  // The title still names the previous file, so Save keeps writing there.
  state.currentFileName = previous;
  return SaveOutcome::Failed;
}

bool FileCommands::SaveDataFile() {
  ProgramState& state = context_.state;
  StoreFirstProgrammedChannel(state.image);
  if (context_.imageAdjusted) context_.imageAdjusted();
  const QString path = QString::fromStdString(state.currentFileName);
  bool written = false;
  QString failure;
  if (const auto content = EncodeDataFile(state.image.Bytes()); !content) {
    failure = QStringLiteral("The image cannot be compressed.");
  } else {
    written =
        WriteFileAtomically(path, QByteArrayView(content->data(), static_cast<qsizetype>(content->size())), failure);
  }
  if (!written) {
    const QString text = QDir::toNativeSeparators(path) + "\n" + failure;
    context_.messages.Show({text.toStdString(), kProductName, MessageIcon::Exclamation, MessageButtons::Ok});
    return false;
  }
  // The first-programmed-channel byte just written does not count as a change;
  // the title, built after the snapshot, loses its modified mark.
  state.image.TakeSnapshot();
  context_.refreshTitle();
  if (context_.fileUsed) context_.fileUsed(state.currentFileName);
  return true;
}

void FileCommands::ReportWrongFileType(const std::string& path) {
  const ProgramState& state = context_.state;
  // The file named on a line of its own: a drop or a recent file leaves no
  // dialog behind that would show which one it was.
  const std::string text = state.Text(TextId::IncorrectFileType) + "\n" +
                           QDir::toNativeSeparators(QString::fromStdString(path)).toStdString();
  context_.messages.Show({text, state.Text(TextId::Error), MessageIcon::Critical, MessageButtons::Ok});
}

}  // namespace qx70
