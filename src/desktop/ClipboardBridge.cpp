// Copy and paste of whole channels. The program keeps its own copy of one
// channel (the bytes of its record) or of a range; every copy also puts the
// channels on the system clipboard as a channel list, for a spreadsheet or a
// text editor, and a channel list copied elsewhere after that is what a paste
// takes.
#include "desktop/ChannelTable.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <string_view>

#include "core/editor/ChannelRanges.h"
#include "core/files/ChannelList.h"
#include "desktop/ChannelTableImpl.h"
#include "desktop/ImportReportDialog.h"
#include "desktop/MessageBoxes.h"
#include "desktop/UndoHistory.h"

namespace qx70 {

using channel_table::Q;

void ChannelTableImpl::ConnectSystemClipboard() {
  if (QClipboard* system = QGuiApplication::clipboard()) {
    QObject::connect(system, &QClipboard::dataChanged, &q,
                     [this, system] { systemClipboardNewer = system->text() != ownClipboardText; });
  }
}

void ChannelTableImpl::PasteChannel() {
  q.CommitCellEdit();
  // Nothing in band to paste (nothing copied yet, or a channel of another
  // band): the current channel stays as it is.
  if (!ClipboardInBand(state.image, clipboard)) return;
  const int row = q.CurrentRow();
  HistoryStep step(history, state.image, TextId::EditPasteChannel);
  qx70::PasteChannel(state.image, row, clipboard);
  q.RenderChannelRow(row);
  q.SetCurrentCell(row, kColRxFreq);
  grid->setFocus(Qt::OtherFocusReason);
}

// The copied channels as a channel list, for a spreadsheet or a text
// editor; the programmed ones only, each under its own channel number.
void ChannelTableImpl::PutOnSystemClipboard(const ChannelSelection& channels) {
  QClipboard* system = QGuiApplication::clipboard();
  if (!system) return;
  RadioImage copied = state.image;
  for (int number = 1; number <= kChannelCount; ++number)
    if (!std::binary_search(channels.begin(), channels.end(), number))
      EraseWholeChannel(copied, ChannelIndex::FromNumber(number));
  ownClipboardText = QString::fromStdString(ExportChannelList(copied));
  system->setText(ownClipboardText);
  systemClipboardNewer = false;
}

// Text copied elsewhere, newer than this program's own copy: a channel list
// in any of the forms a spreadsheet or a text editor copies, its rows going
// to consecutive channels from the current one. Text that is none pastes
// nothing, and the status bar says why.
void ChannelTableImpl::PasteSystemClipboard(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  ChannelListImport import;
  {
    HistoryStep step(history, state.image, TextId::EditPasteChannel);
    import = ImportPastedChannelList(state.image,
                                     std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                                     ChannelListPlacement{q.CurrentRow(), false}, Lang());
    if (import.accepted) q.RenderAllRows();
  }
  grid->setFocus(Qt::OtherFocusReason);
  if (!import.accepted) {
    emit q.statusMessage(Q(state.Text(TextId::PasteNotChannelList)).arg(Q(import.refusal)));
    return;
  }
  if (import.skipped > 0 || import.changed > 0) {
    auto* report = new ImportReportDialog(state, import.report, &q);
    report->setAttribute(Qt::WA_DeleteOnClose);
    report->open();
  }
}

const ChannelClipboard& ChannelTable::Clipboard() const { return d_->clipboard; }

void ChannelTable::CopyChannels() {
  ChannelTableImpl& d = *d_;
  // Several rows: every one of them, erased ones included, in order.
  const ChannelSelection targets = d.Targets();
  if (d.HasRange()) {
    d.rangeCopy = CopyChannelSelection(d.state.image, targets);
  } else {
    if (!CopyChannel(d.state.image, targets.front(), d.clipboard)) return;
    d.rangeCopy.clear();
  }
  d.PutOnSystemClipboard(targets);
}

void ChannelTable::PasteChannels() {
  ChannelTableImpl& d = *d_;
  CommitCellEdit();
  // A paste takes what was copied last, from wherever: the program's own
  // copy only while its text is what the clipboard holds.
  QClipboard* system = QGuiApplication::clipboard();
  const QString text = system ? system->text() : QString();
  if (!text.isEmpty() && text != d.ownClipboardText) {
    d.PasteSystemClipboard(text);
    return;
  }
  if (text.isEmpty() && d.systemClipboardNewer) {
    // Something that is no text (a picture, a file) was copied after it.
    emit statusMessage(Q(d.state.Text(TextId::PasteNoText)));
    return;
  }
  if (d.rangeCopy.empty()) {
    d.PasteChannel();
    return;
  }
  CommitCellEdit();
  d.grid->setFocus(Qt::OtherFocusReason);
  const int row = CurrentRow();
  const int count = static_cast<int>(d.rangeCopy.size());
  {
    HistoryStep step(d.history, d.state.image, TextId::EditPasteChannel);
    if (PasteChannelRange(d.state.image, row, d.rangeCopy)) {
      RenderRows(row, row + count - 1);
      SetCurrentCell(row, kColRxFreq);
      return;
    }
  }
  d.messages.Show({d.state.Text(TextId::PasteDoesNotFit), kProductName, MessageIcon::Exclamation, MessageButtons::Ok});
}

}  // namespace qx70
