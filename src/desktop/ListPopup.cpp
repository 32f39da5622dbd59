#include "desktop/ListPopup.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QProxyStyle>

namespace qx70 {

namespace {

// The application's style, except that a list's popup is a scrolling list.
class ScrollingPopupStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == QStyle::SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

void LimitListPopup(QComboBox* list, int entries) {
  auto* style = new ScrollingPopupStyle;
  style->setParent(list);
  list->setStyle(style);
  list->setMaxVisibleItems(entries);
  // Scrolled by a scroll bar rather than by arrows at its ends.
  list->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

}  // namespace qx70
