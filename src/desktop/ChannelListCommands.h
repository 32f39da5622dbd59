#pragma once
// The File menu's Import Channels… and Export Channels…: channel lists (CSV)
// in and out. The format and every rule of the import are the core's
// (files/ChannelList.h); these commands ask for the file and the placement,
// show the refusal or the report, and redraw the table.

#include <functional>

#include "core/program/ProgramState.h"

class QWidget;

namespace qx70 {

class ChannelTable;
class FileDialogs;
class MessageBoxes;

// The pieces of the main window that the commands use; the main window builds it.
struct ChannelListCommandContext {
  ProgramState& state;
  MessageBoxes& messages;
  FileDialogs& files;
  ChannelTable& table;
  QWidget* parent;  // the dialogs are modal over it
  // After the import switched the band (a blank image in it): the window
  // shows the band's lists and title.
  std::function<void()> bandChanged = {};
};

// The list file, then the placement dialog; the import changes the image in
// one step (a list that is not a channel list changes nothing and is
// reported), the table is redrawn and the report shown. A list that lies
// outside the band while one of the radio's bands holds every row offers to
// switch to that band first, as picking it does (a blank image).
void ImportChannels(const ChannelListCommandContext& context);
// The import of a list already chosen (named on the command line, dropped on
// the window); askPlacement false takes each row to the channel its Location
// names, erasing nothing else.
void ImportChannelsFrom(const ChannelListCommandContext& context, const std::string& path, bool askPlacement);
// The programmed channels as a channel list, written atomically as Save writes
// a data file. The image is not changed.
void ExportChannels(const ChannelListCommandContext& context);

}  // namespace qx70
