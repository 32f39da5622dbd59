#pragma once
// The File menu's data-file commands: New, Open, Save and Save As. The byte
// layout and the checks of a data file are the core's (files/DataFile.h);
// these commands ask the user, move whole images and keep the window, the
// snapshot and the file name in step.

#include <QByteArray>
#include <functional>
#include <string>

#include "core/program/ProgramState.h"

namespace qx70 {

class ChannelTable;
class FileDialogs;
class MessageBoxes;

// How a save ended. A failed save has already shown its message.
enum class SaveOutcome { Saved, Cancelled, Failed };

// The pieces of the main window that the commands use; the main window builds it.
struct FileCommandContext {
  ProgramState& state;
  MessageBoxes& messages;
  FileDialogs& files;
  ChannelTable& table;
  std::function<void()> showGeneralLists;  // all four general lists from the image
  std::function<void()> showImageBand;     // the model and band lists from the image
  std::function<void()> refreshTitle;
  std::function<void()> resetHistory;                     // a new or opened image starts a fresh undo history
  std::function<void(const std::string& path)> fileUsed;  // a data file opened or saved, for the recent list
  std::function<void()> imageAdjusted;  // the save changed the image by itself (0xE18): the history takes it in
};

class FileCommands {
 public:
  explicit FileCommands(FileCommandContext context) : context_(std::move(context)) {}

  void New();
  void Open();
  // Open of a file already chosen (named on the command line, dropped on the
  // window): the save question when the image is modified, then the file is
  // read exactly as Open reads the one picked in its dialog.
  void OpenPath(const std::string& path);
  // Save As when the image has no file yet, else SaveDataFile.
  SaveOutcome Save();
  SaveOutcome SaveAs();
  // Writes the image to CurrentFileName atomically: the new file is written
  // completely beside the old one and then takes its place, so a failed save
  // leaves the previous file as it was.
  bool SaveDataFile();

 private:
  void ReportWrongFileType(const std::string& path);
  // The save question of a modified image; false when the open must stop.
  bool MayReplaceImage();
  void ReadDataFile(const std::string& path);
  void ReportNotRegularFile(const std::string& path);
  // Decodes the content of a data file and, when it is one of this radio's,
  // puts it in place of the image.
  void OpenDataFile(const std::string& path, const QByteArray& content);
  FileCommandContext context_;
};

}  // namespace qx70
