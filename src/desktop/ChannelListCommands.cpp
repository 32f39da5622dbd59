/*
 * Brings a channel list file into the radio image and writes the image out as one, with the
 * dialogs and messages around both. Import from the menu picks a path and hands it on to the
 * function that reads, tries and applies the file; that one also takes a path directly. Both
 * directions first commit the open cell editor, since they work on the image and not on what the
 * grid shows. After an import has changed the image, the table must be rendered again from it.
 */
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

// Without askPlacement the list goes in with a default-constructed placement. The commit is
// repeated here for callers that bring their own path; with no editor open it does nothing.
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
  // A view into the file's bytes, not a copy: it is parsed up to three times below, so the file
  // object must live until the last import.
  const std::string_view text(content.constData(), static_cast<std::size_t>(content.size()));
  // A list of another band: tried on a copy first, to offer the band that holds it.
  RadioImage trial = state.image;
  const ChannelListImport tried = ImportChannelList(trial, text, placement, state.language);
  // A negative bandThatFits means there is no band to offer. Any answer but Yes goes on with the
  // import in the present band.
  if (tried.accepted && tried.bandThatFits >= 0) {
    const BandEntry& band = BandTable[static_cast<std::size_t>(tried.bandThatFits)];
    std::string question = state.Text(TextId::BandFitsQuestion);
    const std::string args[] = {std::to_string(tried.outsideBand), QFileInfo(name).fileName().toStdString(),
                                state.image.BandText(), band.text};
    for (int n = 4; n >= 1; --n)
      for (std::size_t at; (at = question.find("%" + std::to_string(n))) != std::string::npos;)
        question.replace(at, 2, args[n - 1]);
    const MessageResult answer =
        context.messages.Show({question, kProductName, MessageIcon::Question, MessageButtons::YesNo});
    if (answer == MessageResult::Yes) {
      state.image.SetBandIndex(tried.bandThatFits);
      state.image.SetBandLimits(band.limits);
      StartBlankImage(state);
      // Drops an open editor without committing it, as its edit would belong to the replaced
      // image, and moves the current cell to channel 1.
      context.table.ClearChannelTable();
      if (context.bandChanged) context.bandChanged();
    }
  }
  // Taken after a possible band change, so going back to it keeps the new band and its blank
  // channels.
  const RadioImage beforeImport = state.image;
  const ChannelListImport import = ImportChannelList(state.image, text, placement, state.language);
  if (!import.accepted) {
    // The reason, then the file it is about on a line of its own.
    const std::string text = import.refusal + "\n" + QDir::toNativeSeparators(name).toStdString();
    context.messages.Show({text, state.Text(TextId::Error), MessageIcon::Critical, MessageButtons::Ok});
    return;
  }
  // More than a repaint: rendering a row also erases its out-of-band fields from the image.
  context.table.RenderAllRows();
  context.table.Grid()->setFocus();
  std::vector<std::string> lines = import.report;
  // Rows a list numbers from 0 or past 199: the report offers to import it
  // again with its rows in order from channel 1 instead.
  const bool offerPlacement = import.locationSkipped > 0;
  if (offerPlacement) lines.push_back(state.Text(TextId::PlaceFromChannelOneHint));
  ImportReportDialog report(state, lines, context.parent, offerPlacement);
  if (report.exec() != ImportReportDialog::kPlaceFromFirst) return;
  // The first import is taken back before the second, or channels it had filled could remain among
  // the newly placed ones.
  state.image.Assign(beforeImport.Bytes());
  placement.at = 1;
  const ChannelListImport placed = ImportChannelList(state.image, text, placement, state.language);
  context.table.RenderAllRows();
  ImportReportDialog placedReport(state, placed.report, context.parent);
  placedReport.exec();
}

void ExportChannels(const ChannelListCommandContext& context) {
  ProgramState& state = context.state;
  context.table.CommitCellEdit();
  // The suggested name keeps the folder and drops only the last suffix: "/radio/club.v2.dat" gives
  // "/radio/club.v2.csv". An untitled image has no folder to offer.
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
