#pragma once
// frmMemoryMap: the whole image as 256 rows of 16 hexadecimal bytes, every
// byte editable in place (txtMemory). A maintenance view reached only by the
// channel table's hidden gesture; its texts are the same in both languages.
// OK writes every cell back into the image, Cancel leaves the image alone.

#include <QDialog>

#include "core/settings/MemoryMap.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace qx70 {

class MemoryMapDialog : public QDialog {
  Q_OBJECT
 public:
  explicit MemoryMapDialog(RadioImage& image, QWidget* parent = nullptr);

  QTableWidget* Grid() const { return grid_; }
  // The cell text of grid row 1..256, column 1..16.
  QString CellText(int row, int column) const;
  bool Editing() const { return editing_; }

 public slots:
  void reject() override;  // Cancel, Esc and the close box: nothing is written

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OpenMemoryCellEditor(int row, int column);
  void CommitMemoryEdit();
  void CancelMemoryEdit();
  void OnOk();

  RadioImage& image_;
  QTableWidget* grid_ = nullptr;
  QLineEdit* cellEditor_ = nullptr;
  QLabel* addressLabel_ = nullptr;
  bool editing_ = false;
  int editRow_ = 0;     // grid row 1..256 of the cell being edited
  int editColumn_ = 0;  // grid column 1..16
  QString previousText_;
};

}  // namespace qx70
