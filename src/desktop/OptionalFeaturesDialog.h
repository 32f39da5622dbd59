#pragma once
// frmOptFeatures: the radio-wide optional features of block 225. Built afresh
// from the image every time it opens; OK stores the controls back through
// StoreOptionalFeatures, Cancel and Esc leave the image alone.
//
// Control arrays carry their index in the object name: cboFeatureGen0..8,
// lblFeatureGen0..8, chkFeatureGen0..2, cboFeatureVox0..1, lblFeatureVox0..1,
// lblFeaturePowerOn0..1.

#include <QDialog>
#include <array>

#include "core/settings/OptionalFeatures.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace qx70 {

struct ProgramState;

class OptionalFeaturesDialog : public QDialog {
  Q_OBJECT
 public:
  explicit OptionalFeaturesDialog(ProgramState& state, QWidget* parent = nullptr);

  // What the controls hold now, as they would be stored.
  OptionalFeatures Features() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowFeatures(const OptionalFeatures& features);
  void ApplyVoxEnable();
  void ApplyPowerOnEnable();
  void OnOk();
  QComboBox* List(FeatureList list) const { return lists_[static_cast<std::size_t>(list)]; }

  ProgramState& state_;
  std::array<QComboBox*, kFeatureListCount> lists_{};
  QCheckBox* showChannelNameCheck_ = nullptr;
  QCheckBox* batterySaveCheck_ = nullptr;
  QCheckBox* inverseFrequencyCheck_ = nullptr;
  QCheckBox* voxCheck_ = nullptr;
  QLineEdit* powerOnTextBox_ = nullptr;
};

}  // namespace qx70
