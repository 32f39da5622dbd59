// qx70-cli ports, and the order it shares with the desktop's port dialog.
#include <gtest/gtest.h>

#include <sstream>

#include "qt/PortChoice.h"
#include "support/CliRunner.h"

namespace qx70 {
namespace {

// Runs the ports command as a program and compares its first column, in order, with what
// ListedSerialPorts returns inside the test process, so the machine's ports must stay the same
// between the two calls.
TEST(Ports, ListsEveryPortTheSystemListsInTheDialogsOrder) {
  const test::CliRun run = test::RunCli("ports");
  ASSERT_EQ(run.status, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  ASSERT_TRUE(std::getline(lines, line));
  EXPECT_EQ(line, "DEVICE\tDESCRIPTION\tUSB\tMAKER\tSERIAL");
  std::vector<std::string> devices;
  while (std::getline(lines, line)) {
    // Four tabs make five fields, so a port without a maker or serial must still print its empty
    // columns.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4) << line;
    devices.push_back(line.substr(0, line.find('\t')));
  }
  std::vector<std::string> listed;
  for (const ListedPort& port : ListedSerialPorts()) listed.push_back(port.location.toStdString());
  EXPECT_EQ(devices, listed);
  EXPECT_EQ(test::RunCli("ports extra").status, 2);
}

}  // namespace
}  // namespace qx70
