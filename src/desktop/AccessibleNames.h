#pragma once
// What a screen reader says for a control. Buttons, check boxes and frames
// speak their own captions; a field speaks the label tied to it (setBuddy), so
// that the reader says "RX Freq, 146.52000". NameControls gives each field
// under a window the caption of its label as its accessible name, again after
// every language change; a control with no caption of its own gets a name
// (and, where the caption alone does not say what it does, a description)
// from the text table through SetAccessibleText, which NameControls then
// leaves alone.

#include <QString>

class QWidget;

namespace qx70 {

// A caption as it is read out: without its mnemonic marks ("&File" is "File",
// "文件(&F)" is "文件") and without a closing colon.
QString SpokenCaption(QString caption);

// Every field under `root` with a label tied to it takes the label's caption
// as its accessible name, unless SetAccessibleText named it.
void NameControls(QWidget* root);

// A name (and a description when it is not empty) for a control, kept by NameControls.
void SetAccessibleText(QWidget* control, const QString& name, const QString& description = QString());

// Qt calls an option button that is not exclusive by itself a check box, even
// when a button group makes it one of a set (the batch window's pairs and
// triples stand under one parent); this has them read as the option buttons
// they are. Once per run; later calls do nothing.
void InstallAccessibleOptions();

}  // namespace qx70
