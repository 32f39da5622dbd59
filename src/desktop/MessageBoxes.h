#pragma once
// Message boxes as the program's logic needs them: a text, a title, an icon and
// a set of buttons, returning the button pressed. The desktop program answers
// through QMessageBox (QtMessageBoxes), tests through ScriptedMessageBoxes.

#include <string>

namespace qx70 {

enum class MessageIcon { None, Information, Exclamation, Critical, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
// Further: the box's further button (MessageRequest::furtherButton).
enum class MessageResult { Ok, Cancel, Yes, No, Retry, Further };

struct MessageRequest {
  std::string text;
  std::string title;
  MessageIcon icon = MessageIcon::Exclamation;
  MessageButtons buttons = MessageButtons::Ok;
  MessageResult defaultButton = MessageResult::Ok;
  // A second paragraph under the text, in smaller type: what exactly failed
  // (the device and the system's reason, the exchange that went wrong).
  std::string detail{};
  // A button beside the others that offers a way on (the connection check
  // after a port failure); empty for none. Pressing it answers Further.
  std::string furtherButton{};
};

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual MessageResult Show(const MessageRequest& request) = 0;
};

}  // namespace qx70
