#include "desktop/AccessibleNames.h"

#include <QLabel>
#include <QRegularExpression>
#include <QVariant>
#include <QWidget>

namespace qx70 {

namespace {

// Set on a control named on purpose: its name is not taken from a label.
constexpr const char* kNamedOnPurpose = "qx70NamedOnPurpose";

}  // namespace

QString SpokenCaption(QString caption) {
  // The Chinese captions carry their mnemonic in brackets after the words.
  static const QRegularExpression bracketed(QStringLiteral("\\(&.\\)"));
  caption.remove(bracketed);
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  caption.remove(QLatin1Char('&'));
  caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  caption = caption.trimmed();
  while (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QChar(0xFF1A))) caption.chop(1);
  return caption.trimmed();
}

void NameControls(QWidget* root) {
  if (!root) return;
  for (QLabel* label : root->findChildren<QLabel*>()) {
    QWidget* field = label->buddy();
    if (!field || field->property(kNamedOnPurpose).toBool()) continue;
    field->setAccessibleName(SpokenCaption(label->text()));
  }
}

void SetAccessibleText(QWidget* control, const QString& name, const QString& description) {
  if (!control) return;
  control->setProperty(kNamedOnPurpose, true);
  control->setAccessibleName(SpokenCaption(name));
  if (!description.isEmpty()) control->setAccessibleDescription(description);
}

}  // namespace qx70
