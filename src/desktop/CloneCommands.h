#pragma once
// The main window's Program > Read from Radio, Program > Write to Radio and
// Setup > Communication Port commands. The main window's slots commit the
// pending cell edit and then call these with the context it builds.

#include <functional>

#include "core/link/CloneSession.h"
#include "core/program/ProgramState.h"

class QWidget;

namespace qx70 {

class MessageBoxes;

// The pieces of the main window that the commands use.
struct CloneCommandContext {
  ProgramState& state;
  MessageBoxes& messages;
  QWidget* parent;                      // the clone window is modal over it
  std::function<void()> showReadImage;  // band lists and all 199 rows follow the image
  std::function<void()> refreshTitle;
  std::function<void()> focusTable;
  // Opens the connection check, offered beside "Cannot Open Communication
  // Port." and the Retry/Cancel question; empty offers nothing.
  std::function<void()> connectionCheck{};
};

// Trial open, the question, then the clone. A read replaces the image only
// when the whole image has arrived, and then retakes the snapshot and the
// title; a read that fails or is cancelled leaves everything as it was.
// NotStarted when the port did not open or the user said Cancel.
CloneOutcome ReadFromRadio(const CloneCommandContext& context);
// Records the first programmed channel at 0xE18, then trial open, question, clone.
CloneOutcome WriteToRadio(const CloneCommandContext& context);
// File > Compare with Radio…: reads the radio (kept as a backup, the image
// untouched) and shows what differs between the open image and it.
void CompareWithRadio(const CloneCommandContext& context);
// frmCommPort, modal; the port chosen holds for the run.
void ChooseCommPort(ProgramState& state, QWidget* parent);

}  // namespace qx70
