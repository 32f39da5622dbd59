#pragma once
// Long drop-down lists (the 261 signalling entries) as a scrolling popup of
// a few entries. The default styles open a list that cannot be typed into as
// a menu around its current entry, as tall as the screen, and ignore
// setMaxVisibleItems; these lists ask for the plain scrolling popup instead.

class QComboBox;

namespace qx70 {

// At most `entries` entries show at once, with a scroll bar for the rest.
void LimitListPopup(QComboBox* list, int entries);

}  // namespace qx70
