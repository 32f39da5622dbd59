#pragma once
// A folder of the test's own under the system's temporary directory, made
// when the object is made and removed with everything in it when it goes.
// Each object gets a new name, so tests of one program, and programs run side
// by side, never see each other's files. Plain C++: CLI and GUI tests alike.

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace qx70::test {

class TempFolder {
 public:
  TempFolder() {
    namespace fs = std::filesystem;
    static int serial = 0;
    std::random_device random;
    const fs::path base = fs::temp_directory_path();
    // create_directory is false when the name is taken: try another.
    do {
      root_ = base / ("qx70-test-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + "-" +
                      std::to_string(random() % 1000000));
    } while (!fs::create_directory(root_));
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  // The path of an entry in the folder, as a string the program takes.
  std::string Path(const std::string& name) const { return (root_ / name).string(); }

 private:
  std::filesystem::path root_;
};

}  // namespace qx70::test
