#pragma once
// Message boxes answered from a script, for tests: every request is recorded,
// and each is answered with the next scripted reply (or the fallback).

#include <deque>
#include <vector>

#include "desktop/MessageBoxes.h"

namespace qx70 {

class ScriptedMessageBoxes : public MessageBoxes {
 public:
  MessageResult Show(const MessageRequest& request) override {
    shown.push_back(request);
    if (replies.empty()) return fallback;
    const MessageResult reply = replies.front();
    replies.pop_front();
    return reply;
  }

  std::vector<MessageRequest> shown;
  std::deque<MessageResult> replies;
  MessageResult fallback = MessageResult::Ok;
};

}  // namespace qx70
