#pragma once
// Modal dialogs driven as a user drives them. A command that opens a modal
// dialog runs its own event loop until the dialog closes, so the test hands a
// timer the steps to take: it polls for the active modal dialog and passes it
// to the next step once the dialog has been the active window for a few polls
// in a row.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTimer>
#include <cstddef>
#include <functional>
#include <vector>

namespace qx70::test {

struct DialogStep {
  QString objectName;  // the dialog this step expects; empty: whichever comes
  std::function<void(QDialog&)> drive;
};

// Runs `open`, driving the modal dialogs that come up one after another, each
// with the next step. A dialog the step leaves open is rejected afterwards; a
// dialog of another name, or one after the last step, fails the test and is
// rejected. Every step must have been taken when `open` returns.
inline void DriveModalDialogs(const std::function<void()>& open, const std::vector<DialogStep>& steps) {
  std::size_t next = 0;
  int activePolls = 0;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    // Focus moves only inside the active window, and the window system may
    // still be handing activation back to the main window (a list's popup has
    // just closed). Drive the dialog once it has been the active window for a
    // few polls in a row, however busy the machine is.
    if (QApplication::activeWindow() != dialog) {
      activePolls = 0;
      dialog->activateWindow();
      return;
    }
    if (++activePolls < 4) return;
    activePolls = 0;
    if (next < steps.size() && (steps[next].objectName.isEmpty() || dialog->objectName() == steps[next].objectName)) {
      steps[next++].drive(*dialog);
    } else {
      ADD_FAILURE() << "unexpected dialog " << dialog->objectName().toStdString();
    }
    if (dialog->isVisible()) dialog->reject();
  });
  poll.start(5);
  open();
  EXPECT_EQ(next, steps.size()) << "not every dialog came up";
}

// Runs `drive` on the one modal dialog that `open` brings up, whatever its name.
inline void WithModalDialog(const std::function<void()>& open, const std::function<void(QDialog&)>& drive) {
  DriveModalDialogs(open, {{QString(), drive}});
}

}  // namespace qx70::test
