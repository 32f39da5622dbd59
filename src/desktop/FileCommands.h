#pragma once
// The File menu's data-file commands: New, Open, Save and Save As. The byte
// layout and the checks of a data file are the core's (files/DataFile.h);
// these commands ask the user, move whole images and keep the window, the
// snapshot and the file name in step.

#include <string>

namespace qx70 {

class MainWindow;

// How a save ended. A failed save has already shown its message.
enum class SaveOutcome { Saved, Cancelled, Failed };

class FileCommands {
 public:
  explicit FileCommands(MainWindow& window) : window_(window) {}

  void New();
  void Open();
  // Save As when the image has no file yet, else SaveDataFile.
  SaveOutcome Save();
  SaveOutcome SaveAs();
  // Writes the image to CurrentFileName atomically: the new file is written
  // completely beside the old one and then takes its place, so a failed save
  // leaves the previous file as it was.
  bool SaveDataFile();

 private:
  void ReportWrongFileType();
  MainWindow& window_;
};

}  // namespace qx70
