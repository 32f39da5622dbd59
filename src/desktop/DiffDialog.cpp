/*
 * Shows the difference between two images as a read-only table and closes with either a Write or
 * Cancel question or a plain Close. The DiffDialog constructor does nearly all the work: it
 * computes the diff, splits its lines into cells, sizes the table to them and adds the buttons the
 * purpose calls for. The caller learns the answer from exec and the tick from DontAskAgain.
 * CompareWithDataFile leads from a picked file through reading and decoding to the Compare form,
 * and stops at the first step that fails.
 */
#include "desktop/DiffDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <filesystem>

#include "core/diff/ImageDiff.h"
#include "core/files/DataFile.h"
#include "core/program/Product.h"
#include "core/program/ProgramState.h"
#include "desktop/AtomicFile.h"
#include "desktop/FileDialogs.h"
#include "desktop/MessageBoxes.h"
#include "desktop/ProgramIcon.h"

namespace qx70 {

// The images and the state are used during construction only; the dialog keeps no reference to
// them, and later changes to an image do not show.
DiffDialog::DiffDialog(const ProgramState& state, const ImageBytes& before, const ImageBytes& after,
                       const std::string& otherName, Purpose purpose, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("frmDiff"));
  setWindowIcon(ProgramIcon());
  setWindowTitle(QString::fromStdString(state.Text(TextId::DiffTitle)));
  auto* layout = new QVBoxLayout(this);
  std::string heading = state.Text(purpose == Purpose::BeforeWrite ? TextId::DiffBeforeWrite : TextId::DiffHeading);
  // Only the first "%1" is replaced, and a heading without one stays as it is. The name is not
  // searched again, so a file name that itself holds "%1" comes out unchanged.
  if (const auto at = heading.find("%1"); at != std::string::npos) heading.replace(at, 2, otherName);
  auto* label = new QLabel(QString::fromStdString(heading), this);
  label->setObjectName(QStringLiteral("lblDiffHeading"));
  layout->addWidget(label);

  // The lines the command-line tool prints, cell by cell.
  const ImageDiff diff = DiffImages(before, after, state.language);
  const std::vector<std::string> lines = DiffLines(diff, state.language);
  std::vector<QStringList> rows;
  // Starts at 1 so the table has a column even when there are no lines. After that the longest
  // line decides: lines of two, five and three cells give five columns.
  int columns = 1;
  for (const std::string& line : lines) {
    // Empty cells are kept, so a line with two tabs in a row yields an empty cell between them and
    // the later cells stay in their columns.
    rows.push_back(QString::fromStdString(line).split(QLatin1Char('\t')));
    columns = std::max(columns, static_cast<int>(rows.back().size()));
  }
  lines_ = new QTableWidget(static_cast<int>(rows.size()), columns, this);
  lines_->setObjectName(QStringLiteral("tblDiff"));
  lines_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A list to read, not to pick from: the current cell shows by its focus
  // frame alone, and the heading says what the lines are.
  lines_->setSelectionMode(QAbstractItemView::NoSelection);
  lines_->setTabKeyNavigation(false);  // Tab goes on to the buttons; the arrows move in the lines
  lines_->setAccessibleName(QString::fromStdString(heading));
  lines_->horizontalHeader()->hide();
  lines_->verticalHeader()->hide();
  // The inner loop ends at the row's own cell count, so a shorter row has no item in its last
  // columns and item() returns null there. The table owns the items it is given.
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < static_cast<int>(rows[static_cast<std::size_t>(r)].size()); ++c)
      lines_->setItem(r, c, new QTableWidgetItem(rows[static_cast<std::size_t>(r)][c]));
  lines_->resizeColumnsToContents();
  layout->addWidget(lines_);
  // With no difference the table is hidden, not left out, so Lines() returns a valid table in
  // either case.
  if (diff.Empty()) {
    auto* same = new QLabel(QString::fromStdString(state.Text(TextId::DiffSame)), this);
    same->setObjectName(QStringLiteral("lblDiffSame"));
    layout->addWidget(same);
    lines_->hide();
  }
  auto* buttons = new QDialogButtonBox(this);
  // The check box exists only for this purpose; in the Compare form dontAsk_ stays null.
  if (purpose == Purpose::BeforeWrite) {
    dontAsk_ = new QCheckBox(QString::fromStdString(state.Text(TextId::DiffDontAskAgain)), this);
    dontAsk_->setObjectName(QStringLiteral("chkDontAskAgain"));
    layout->addWidget(dontAsk_);
    QPushButton* write =
        buttons->addButton(QString::fromStdString(state.Text(TextId::DiffWrite)), QDialogButtonBox::AcceptRole);
    write->setObjectName(QStringLiteral("cmdWrite"));
    write->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QString::fromStdString(state.Text(TextId::DiffCancel)), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
  } else {
    // Close has the reject role, so the button box's rejected signal ends the dialog just as Esc
    // does.
    QPushButton* close =
        buttons->addButton(QString::fromStdString(state.Text(TextId::DiffClose)), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("cmdClose"));
  }
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // The dialog opens on its answer (Write, or Close), as a question does;
  // Tab goes back to the lines.
  if (QAbstractButton* first = buttons->buttons().value(0)) first->setFocus();
  resize(900, 480);
}

// False in the Compare form, which has no box. The tick is reported whatever the answer was, so a
// caller that wants it only after Write must look at the result of exec too.
bool DiffDialog::DontAskAgain() const { return dontAsk_ && dontAsk_->isChecked(); }

void CompareWithDataFile(ProgramState& state, MessageBoxes& messages, FileDialogs& files, QWidget* parent) {
  const auto path = files.OpenFile({SplitFileFilter(state.Text(TextId::DataFileFilter)), state.currentFileName});
  // A cancelled file choice ends the command without a message.
  if (!path) return;
  const FileForOpening file = ReadFileForOpening(*path, kMaxDataFileBytes);
  if (!file.ok) {
    if (file.notRegularFile)
      messages.Show({state.Text(TextId::NotARegularFile) + "\n" + *path, kProductName, MessageIcon::Exclamation,
                     MessageButtons::Ok});
    return;
  }
  // The span only views the bytes held by file, so file has to stay alive until the decoding is
  // done.
  const auto other = DecodeDataFile(std::span(reinterpret_cast<const std::uint8_t*>(file.bytes.constData()),
                                              static_cast<std::size_t>(file.bytes.size())));
  // No result means the content could not be decoded as a data file.
  if (!other) {
    messages.Show(
        {state.Text(TextId::IncorrectFileType), state.Text(TextId::Error), MessageIcon::Critical, MessageButtons::Ok});
    return;
  }
  // The open image is passed as before and the file as after. Only the last part of the path goes
  // into the heading: "/data/club/north.dat" appears as "north.dat".
  DiffDialog dialog(state, state.image.Bytes(), *other, std::filesystem::path(*path).filename().string(),
                    DiffDialog::Purpose::Compare, parent);
  dialog.exec();
}

}  // namespace qx70
