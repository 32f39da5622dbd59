#pragma once
// File dialogs answered from a script, for tests: every request is recorded,
// and each is answered with the next scripted path, or as cancelled when the
// script has run out.

#include <deque>
#include <vector>

#include "desktop/FileDialogs.h"

namespace qx70 {

class ScriptedFileDialogs : public FileDialogs {
 public:
  std::optional<std::string> OpenFile(const OpenFileRequest& request) override {
    opened.push_back(request);
    return Next(openReplies);
  }
  std::optional<std::string> SaveFile(const SaveFileRequest& request) override {
    saved.push_back(request);
    return Next(saveReplies);
  }

  std::vector<OpenFileRequest> opened;
  std::vector<SaveFileRequest> saved;
  std::deque<std::optional<std::string>> openReplies;  // nullopt: the user cancels
  std::deque<std::optional<std::string>> saveReplies;

 private:
  static std::optional<std::string> Next(std::deque<std::optional<std::string>>& replies) {
    if (replies.empty()) return std::nullopt;
    auto reply = replies.front();
    replies.pop_front();
    return reply;
  }
};

}  // namespace qx70
