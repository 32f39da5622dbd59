#include "desktop/ChannelListCommands.h"

#include <QDir>
#include <QFileInfo>

#include "core/files/ChannelList.h"
#include "desktop/AtomicFile.h"
#include "desktop/ChannelTable.h"
#include "desktop/FileDialogs.h"
#include "desktop/ImportChannelsDialog.h"
#include "desktop/ImportReportDialog.h"
#include "desktop/MessageBoxes.h"

namespace qx70 {

namespace {

void ShowFileProblem(const ChannelListCommandContext& context, const QString& path, const QString& problem) {
  const QString text = QDir::toNativeSeparators(path) + "\n" + problem;
  context.messages.Show({text.toStdString(), kProductName, MessageIcon::Exclamation, MessageButtons::Ok});
}

}  // namespace

void ImportChannels(const ChannelListCommandContext& context) {
  ProgramState& state = context.state;
  context.table.CommitCellEdit();
  const auto path =
      context.files.OpenFile({SplitFileFilter(state.Text(TextId::ChannelListFilter)), state.currentFileName});
  if (!path) return;
  ImportChannelsFrom(context, *path, true);
}

void ImportChannelsFrom(const ChannelListCommandContext& context, const std::string& path, bool askPlacement) {
  ProgramState& state = context.state;
  context.table.CommitCellEdit();
  const QString name = QString::fromStdString(path);
  // Past the limit is enough to tell a file that is too large; a FIFO or a
  // device is refused unopened.
  const FileForOpening file = ReadFileForOpening(path, kMaxChannelListBytes);
  if (!file.ok) {
    ShowFileProblem(context, name,
                    file.notRegularFile ? QString::fromStdString(state.Text(TextId::NotARegularFile)) : file.problem);
    return;
  }
  const QByteArray& content = file.bytes;

  ChannelListPlacement placement;
  if (askPlacement) {
    ImportChannelsDialog dialog(state, path, context.table.CurrentRow(), context.parent);
    if (dialog.exec() != QDialog::Accepted) return;
    placement = dialog.Placement();
  }
  const ChannelListImport import =
      ImportChannelList(state.image, std::string_view(content.constData(), static_cast<std::size_t>(content.size())),
                        placement, state.language);
  if (!import.accepted) {
    // The reason, then the file it is about on a line of its own.
    const std::string text = import.refusal + "\n" + QDir::toNativeSeparators(name).toStdString();
    context.messages.Show({text, state.Text(TextId::Error), MessageIcon::Critical, MessageButtons::Ok});
    return;
  }
  context.table.RenderAllRows();
  context.table.Grid()->setFocus();
  ImportReportDialog report(state, import.report, context.parent);
  report.exec();
}

void ExportChannels(const ChannelListCommandContext& context) {
  ProgramState& state = context.state;
  context.table.CommitCellEdit();
  const std::string start =
      state.currentFileName == kUntitled
          ? std::string(kUntitled) + ".csv"
          : QFileInfo(QString::fromStdString(state.currentFileName)).path().toStdString() + "/" +
                QFileInfo(QString::fromStdString(state.currentFileName)).completeBaseName().toStdString() + ".csv";
  const auto path = context.files.SaveFile({start, SplitFileFilter(state.Text(TextId::ChannelListFilter)), true});
  if (!path) return;
  const QString name = QString::fromStdString(*path);
  QString failure;
  const std::string content = ExportChannelList(state.image);
  if (!WriteFileAtomically(name, QByteArrayView(content.data(), static_cast<qsizetype>(content.size())), failure))
    ShowFileProblem(context, name, failure);
}

}  // namespace qx70
