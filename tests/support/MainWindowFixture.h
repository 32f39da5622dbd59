#pragma once
// The desktop program in a test: a main window over scripted message boxes and
// file dialogs, remembered settings in the test's temporary folder, and small
// helpers to pick list entries and type keys; modal dialogs are answered
// through support/ModalDialogs.h.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "core/editor/ChannelEdits.h"
#include "core/files/DataFile.h"
#include "core/image/FrequencyCodec.h"
#include "desktop/ChannelTable.h"
#include "desktop/MainWindow.h"
#include "qt/SettingsKey.h"
#include "support/ModalDialogs.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedMessageBoxes.h"

namespace qx70::test {

// Remembered values before the window starts; an empty map is a first run.
inline void ResetSettings(const std::vector<std::pair<const char*, QVariant>>& values = {}) {
  auto settings = OpenSettingsKey();
  settings->clear();
  for (const auto& [name, value] : values) settings->setValue(name, value);
  settings->sync();
}

inline QVariant SettingValue(const char* name) { return OpenSettingsKey()->value(name); }

// A value written as a number reads back as one.
inline int SettingNumber(const char* name) {
  bool ok = false;
  const int value = SettingValue(name).toString().toInt(&ok);
  EXPECT_TRUE(ok) << name << " is not a number: " << SettingValue(name).toString().toStdString();
  return value;
}

struct Program {
  ScriptedMessageBoxes messages;
  ScriptedFileDialogs files;
  std::unique_ptr<MainWindow> window;

  Program() : window(std::make_unique<MainWindow>(MainWindowServices{messages, files})) {
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  ProgramState& State() { return window->State(); }
  RadioImage& Image() { return window->State().image; }
  ChannelTable& Table() { return window->Table(); }
  template <class T>
  T* Find(const char* name) {
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  // The title as built; the window adds Qt's modified mark, "[*]", after it.
  std::string Title() const { return QString(window->windowTitle()).remove("[*]").toStdString(); }
  // Programs channel `row` with a receive frequency, as typing it would, and redraws the table.
  void ProgramChannel(int row, const char* frequency) {
    CommitTextCell(Image(), row, kColRxFreq, "", frequency);
    Table().RenderAllRows();
  }
  // Runs a menu command as its menu item does.
  void Trigger(const char* action) { Find<QAction>(action)->trigger(); }
};

// A user's pick of an entry through the list's popup.
inline void PickEntry(QComboBox* list, int index) {
  list->setFocus();
  list->showPopup();
  QAbstractItemView* view = list->view();
  view->setCurrentIndex(view->model()->index(index, 0));
  QTest::keyClick(view, Qt::Key_Return);
}

// Types text into whatever has the focus, one key at a time, so that a key
// that opens an editor hands the next ones to it.
inline void TypeKeys(const std::string& text) {
  for (char ch : text) QTest::keyClick(QApplication::focusWidget(), ch);
}

inline QByteArray ReadFileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

inline void WriteFileBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

inline QByteArray ToQt(const ByteString& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A data file of this radio holding `image`.
inline QByteArray DataFileOf(const ImageBytes& image) { return ToQt(*EncodeDataFile(image)); }

inline std::string Text(TextId id, Language language) { return LoadText(id, language); }

}  // namespace qx70::test
