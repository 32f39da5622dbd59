/*
 * Measures how well the texts of a window can be read, by looking at the pixels of its picture
 * rather than at palettes or style sheets. MeasureTexts walks the window and its child widgets and
 * works out, for each kind of widget, the rectangle where its text should lie. AreaContrast then
 * finds the ground and the text colour inside that rectangle, and ContrastRatio turns the two into
 * a figure from 1 to 21. Nothing is kept between calls; the picture has to show the window as it
 * stands at the call, because the rectangles come from the live widgets.
 */
#include "Contrast.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <map>

namespace qx70::pictures {

namespace {

// Undoes the sRGB transfer curve for one channel in 0..1, since luminance may only be summed from
// linear light. Values near black lie on the curve's straight piece, the rest on its power piece.
double Channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double Luminance(const QColor& c) {
  return 0.2126 * Channel(c.redF()) + 0.7152 * Channel(c.greenF()) + 0.0722 * Channel(c.blueF());
}

// The background and the text colour of `area` of the picture, and their
// ratio; 0 when the area holds one colour only (no text drawn there). The
// background is the most frequent colour; the text is taken at the few
// pixels that stand out most from it (a glyph's edges are blended, its
// stems are not), a stray pixel or two not counted.
double AreaContrast(const QImage& picture, const QRect& area) {
  // Clipping keeps the pixel reads below within the picture; an area wholly outside ends up too
  // small and gives 0.
  const QRect inside = area.intersected(picture.rect());
  if (inside.width() < 2 || inside.height() < 2) return 0;
  std::map<QRgb, int> counts;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[picture.pixel(x, y) | 0xff000000u];
  // On a tie the lowest colour value wins, as the map is ordered and max_element keeps the first.
  const auto background =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  const QColor ground(background->first);
  std::vector<std::pair<double, int>> others;  // ratio to the background, pixels
  int otherPixels = 0;
  for (const auto& [colour, count] : counts) {
    if (colour == background->first) continue;
    others.emplace_back(ContrastRatio(QColor(colour), ground), count);
    otherPixels += count;
  }
  // How many pixels must stand out at least as much as the reported ratio: a hundredth of those
  // not in the background colour, held between 3 and 20. So 150 pixels give 3, 850 give 8 and 5000
  // give 20.
  const int wanted = std::max(3, std::min(20, otherPixels / 100));
  if (otherPixels < wanted) return 0;
  std::sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  int seen = 0;
  // Takes the strongest colours first until enough pixels are gathered. With 3 wanted and ratios
  // 12 (1 pixel), 9 (1 pixel) and 7 (5 pixels), the answer is 7.
  for (const auto& [ratio, count] : others) {
    seen += count;
    if (seen >= wanted) return ratio;
  }
  return 0;
}

QRect Shrunk(const QRect& r, int by) { return r.adjusted(by, by, -by, -by); }

}  // namespace

// The order of the arguments does not matter. Equal colours give 1, black on white 1.05 / 0.05 =
// 21, so 0 stays free to mean that no text was found.
double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<TextContrast> MeasureTexts(const QWidget& window, const QImage& picture) {
  std::vector<TextContrast> found;
  auto measure = [&](const QWidget* widget, const QRect& local, const QString& what) {
    // Window coordinates serve directly as pixel positions, so the picture must cover the whole
    // window at one pixel per unit.
    const QRect area(widget->mapTo(&window, local.topLeft()), local.size());
    const double ratio = AreaContrast(picture, area);
    if (ratio > 0) found.push_back({what, ratio});
  };
  // findChildren leaves out the window itself, which matters when the window is a menu.
  QList<const QWidget*> widgets{&window};
  for (const QWidget* child : window.findChildren<QWidget*>()) widgets.push_back(child);
  for (const QWidget* widget : widgets) {
    // Children that are windows of their own, such as popups, are not in this picture. A window
    // that is not shown yields an empty result.
    if (!widget->isVisible() || !widget->isEnabled() || widget->window() != &window) continue;
    const QString name =
        widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : widget->objectName();
    if (const auto* menu = qobject_cast<const QMenu*>(widget)) {
      for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->isEnabled() && !action->text().isEmpty())
          measure(widget, Shrunk(menu->actionGeometry(action), 1), name + QStringLiteral(": ") + action->text());
    } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      if (!label->text().isEmpty()) measure(widget, label->contentsRect(), name);
    } else if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget)) {
      const auto* button = static_cast<const QAbstractButton*>(widget);
      QStyleOptionButton option;
      option.initFrom(button);
      option.text = button->text();
      // The contents rectangle leaves out the indicator, whose colours would otherwise be taken
      // for text.
      const QStyle::SubElement contents =
          qobject_cast<const QCheckBox*>(widget) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
      if (!button->text().isEmpty()) measure(widget, widget->style()->subElementRect(contents, &option, widget), name);
    } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
      if (!button->text().isEmpty()) measure(widget, Shrunk(button->rect(), 4), name);
    } else if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
      if (!frame->title().isEmpty())
        measure(
            widget,
            QRect(4, 0, frame->fontMetrics().horizontalAdvance(frame->title()) + 12, frame->fontMetrics().height() + 2),
            name);
    } else if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
      // The 22 pixels cut at the right keep the drop-down arrow out: a 100 x 24 box is measured
      // over 72 x 18.
      if (!list->currentText().isEmpty()) measure(widget, Shrunk(list->rect().adjusted(0, 0, -22, 0), 3), name);
    } else if (const auto* box = qobject_cast<const QLineEdit*>(widget)) {
      // Placeholder text is not measured, as text() is empty then.
      if (!box->text().isEmpty()) measure(widget, Shrunk(box->rect(), 3), name);
    } else if (const auto* header = qobject_cast<const QHeaderView*>(widget)) {
      // This branch has to stand before the one for item views, because a QHeaderView is a
      // QAbstractItemView too.
      for (int i = 0; i < header->count(); ++i) {
        const int at = header->sectionViewportPosition(i);
        const int size = header->sectionSize(i);
        // Only the headings in full view: a cut one shows a part of its text.
        const int room =
            header->orientation() == Qt::Horizontal ? header->viewport()->width() : header->viewport()->height();
        if (header->isSectionHidden(i) || at < 0 || at + size > room) continue;
        const QRect r = header->orientation() == Qt::Horizontal ? QRect(at, 0, size, header->height())
                                                                : QRect(0, at, header->width(), size);
        if (!header->model()->headerData(i, header->orientation()).toString().isEmpty())
          measure(header->viewport(), Shrunk(r, 2), name + QStringLiteral(" heading %1").arg(i));
      }
    } else if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
      const QAbstractItemModel* model = view->model();
      if (!model) continue;
      // Only rows directly under the root index are visited, not the children of expanded items.
      for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
          const QModelIndex index = model->index(row, column, view->rootIndex());
          if (model->data(index).toString().isEmpty()) continue;
          const QRect r = view->visualRect(index);
          if (!view->viewport()->rect().contains(r)) continue;  // cells in full view only
          const bool enabled = model->flags(index) & Qt::ItemIsEnabled;
          // The fixed number column of the channel grid is drawn enabled-looking on purpose.
          if (!enabled && column != 0) continue;
          measure(view->viewport(), Shrunk(r, 2), name + QStringLiteral(" cell %1,%2").arg(row + 1).arg(column));
        }
      }
    }
  }
  return found;
}

}  // namespace qx70::pictures
