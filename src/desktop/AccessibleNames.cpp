/*
 * Gives screen readers their words for the windows' controls. Captions are stripped of their marks
 * and stored as accessible names, and a property on the control tells the sweep over labels to
 * leave a deliberately chosen name alone. Radio buttons held together by an exclusive group get
 * their own accessibility object from a factory registered with Qt.
 */
#include "desktop/AccessibleNames.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVariant>
#include <QWidget>

namespace qx70 {

namespace {

// Set on a control named on purpose: its name is not taken from a label.
constexpr const char* kNamedOnPurpose = "qx70NamedOnPurpose";

// An option of an exclusive button group: read as an option button, checked
// or not, pressed by the screen reader's default action.
class GroupedOption : public QAccessibleWidget {
 public:
  explicit GroupedOption(QRadioButton* option) : QAccessibleWidget(option, QAccessible::RadioButton) {}

  QString text(QAccessible::Text t) const override {
    // Worked out from the caption at each request, so a language change needs no refresh; a name
    // set on the button wins.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return SpokenCaption(Option()->text());
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = Option()->isChecked();
    return s;
  }
  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& action) override {
    if (action == pressAction())
      Option()->click();
    else
      QAccessibleWidget::doAction(action);
  }

 private:
  QRadioButton* Option() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* OptionFactory(const QString&, QObject* object) {
  auto* option = qobject_cast<QRadioButton*>(object);
  // Null passes the object on to Qt's other factories, so a button exclusive by itself keeps the
  // standard object.
  if (!option || option->autoExclusive() || !option->group() || !option->group()->exclusive()) return nullptr;
  return new GroupedOption(option);
}

}  // namespace

void InstallAccessibleOptions() {
  // The initialiser of a local static runs once, however many windows call this.
  static const bool installed = [] {
    QAccessible::installFactory(OptionFactory);
    return true;
  }();
  (void)installed;
}

QString SpokenCaption(QString caption) {
  // The Chinese captions carry their mnemonic in brackets after the words.
  static const QRegularExpression bracketed(QStringLiteral("\\(&.\\)"));
  caption.remove(bracketed);
  // A doubled mark is a real ampersand, parked as \x01 while the single ones go: "A && B" ends as
  // "A & B".
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  caption.remove(QLatin1Char('&'));
  caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  // Trimmed first, or a space after the colon would hide it from the loop; 0xFF1A is the
  // full-width colon.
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

// An empty description leaves an earlier one in place.
void SetAccessibleText(QWidget* control, const QString& name, const QString& description) {
  if (!control) return;
  control->setProperty(kNamedOnPurpose, true);
  control->setAccessibleName(SpokenCaption(name));
  if (!description.isEmpty()) control->setAccessibleDescription(description);
}

}  // namespace qx70
