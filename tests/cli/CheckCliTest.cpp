// qx70-cli check against the simulated radio over a pseudo-terminal, and
// against a device that is not there.
#include <gtest/gtest.h>

#include "SimProcess.h"
#include "support/CliRunner.h"

namespace qx70 {
namespace {

using test::CliRun;
using test::RunCli;

// Each block's simulator lives only as long as the block, so the cases of an answering radio, a
// silent one and a missing device do not affect each other.
TEST(CheckCli, TheExitStatusSaysWhetherTheRadioAnswered) {
  {
    sim::SimProcess radio(QX70_SIM, {});
    ASSERT_FALSE(radio.Device().empty());
    const CliRun run = RunCli("check --port " + radio.Device());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("All good: the radio answers on " + radio.Device() + "."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[pass]     Radio: The radio answered the handshake"), std::string::npos) << run.out;
  }
  {
    // The port still opens here, so the failure is the handshake running out its 500 ms and not a
    // missing adapter.
    sim::SimProcess radio(QX70_SIM, {"--silent-from", "1"});
    const CliRun run = RunCli("check --port " + radio.Device() + " --lang zh");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("对讲机：500 毫秒内握手无应答。"), std::string::npos) << run.out;
  }
  {
    const CliRun run = RunCli("check --port /dev/qx70-no-such-cable");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("[FAIL]     Adapter: /dev/qx70-no-such-cable does not exist."), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("The radio did not answer."), std::string::npos);
  }
  // A missing value, a stray operand, an unsupported language and an unknown option give 2, which
  // keeps wrong usage apart from the 1 of a radio that did not answer.
  for (const char* usage : {"check --port", "check extra", "check --lang fr", "check --speed 9600"})
    EXPECT_EQ(RunCli(usage).status, 2) << usage;
}

}  // namespace
}  // namespace qx70
