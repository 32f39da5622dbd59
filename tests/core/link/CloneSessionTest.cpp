// The clone protocol against a scripted radio on a manual clock.
#include <gtest/gtest.h>

#include "core/link/CloneSession.h"
#include "core/text/TextTable.h"
#include "support/FakeLink.h"

namespace qx70::test {
namespace {

// The frames are spelled out byte by byte and not taken from the session's code, so a changed byte
// in what it sends fails the comparison. The handshake is also the mark by which the tests find a
// restart among the sent frames.
const Bytes kHandshake{0x02, 'P', 'R', 'O', 'G', 'R', 'A'};
const Bytes kIdentRequest{'M', 0x02};
const Bytes kAckFrame{kAck};
const Bytes kEnd{'E'};

// The address is block * 16, high byte first, followed by the length 0x10. Block 0xA7 starts at
// 0xA70 and gives 52 0A 70 10.
Bytes ReadFrameOf(int block) {
  return {'R', static_cast<std::uint8_t>(block >> 4), static_cast<std::uint8_t>((block & 15) << 4), 0x10};
}

// Every frame the program sends is answered; the radio's memory is a pattern
// with a blank ident, and the program's image is blank.
class CloneSessionTest : public testing::Test {
 protected:
  CloneSessionTest() {
    clock.Register(&sendTick);
    clock.Register(&timeoutTick);
    clock.Register(&handshakeLimit);
    // The band code goes in before ClearImage, which keeps that byte while it blanks the image
    // around it. The snapshot comes last, so the image counts as unmodified when a test begins.
    image[addr::BandCode] = 243;
    image.ClearImage();
    image.TakeSnapshot();
    // a * 7 alone would repeat every 256 bytes, because 7 * 256 is a multiple of 256. Adding a /
    // 256 shifts each page by one, so 0x000 holds 0 and 0x100 holds 1, and a block stored in the
    // wrong page is noticed.
    for (int a = 0; a < kImageSize; ++a)
      radio.memory[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(a * 7 + a / 256);
    // The blank image has 0xFF at these addresses too, and a session refuses a radio whose ident
    // does not match the image.
    for (int a = addr::RadioIdent; a < addr::RadioIdent + 8; ++a) radio.memory[static_cast<std::size_t>(a)] = 0xFF;
  }

  // Building a new session destroys the one before, so a reference from an earlier call must not
  // be used afterwards. Image, port, clock and host live on in the fixture and carry their state
  // into the next session.
  CloneSession& Session(CloneDirection direction) {
    session.emplace(direction, image, CloneLink{port, sendTick, timeoutTick, handshakeLimit, clock}, host,
                    Language::English);
    return *session;
  }
  // Runs until the window closes (or a minute of clone time has passed).
  void RunToEnd() {
    // The condition ends the run early once the host is closed. A test that runs several sessions
    // has to renew host first, because closed left true from the previous one would meet the
    // condition.
    clock.Advance(60000, [this] { return host.closed; });
  }
  // What the host was told and asked, without the window's own moves.
  std::vector<std::string> Reports() const {
    std::vector<std::string> reports;
    for (const std::string& e : host.events)
      if (e != "hidden" && e != "closed" && e != "read image shown") reports.push_back(e);
    return reports;
  }

  ManualClock clock;
  ManualTimer sendTick{clock};
  ManualTimer timeoutTick{clock};
  ManualTimer handshakeLimit{clock};
  ScriptedRadio radio;
  ScriptedPort port{clock, radio};
  RecordingHost host;
  RadioImage image;
  std::optional<CloneSession> session;
};

TEST_F(CloneSessionTest, ReadFetchesAllBlocksInOrderAndReplacesTheImageOnlyAtTheEnd) {
  // A block in the middle whose reply must land at 0xA70..0xA7F.
  for (int i = 0; i < 16; ++i) radio.memory[static_cast<std::size_t>(0xA70 + i)] = static_cast<std::uint8_t>(0xC0 + i);
  CloneSession& s = Session(CloneDirection::Read);
  ASSERT_TRUE(s.Start());
  const ImageBytes before = image.Bytes();
  // Halfway, nothing has reached the image yet.
  clock.Advance(200, [&] { return s.Step() > 130; });
  // The blocks received so far have to be held apart from the image, or a read that breaks off
  // would leave a mix of old and new bytes.
  EXPECT_EQ(image.Bytes(), before);
  RunToEnd();

  std::vector<Bytes> expected{kHandshake, kIdentRequest, kAckFrame};
  // Each block costs two frames, the read and the acknowledge of its data, so the whole clone is 3
  // + 2 * 256 + 1 = 516 frames.
  for (int b = 0; b < 256; ++b) {
    expected.push_back(ReadFrameOf(b));
    expected.push_back(kAckFrame);
  }
  expected.push_back(kEnd);
  EXPECT_EQ(port.sent, expected);
  EXPECT_EQ(port.sent[3 + 2 * 0xA7], (Bytes{0x52, 0x0A, 0x70, 0x10}));

  EXPECT_EQ(s.Outcome(), CloneOutcome::Completed);
  EXPECT_EQ(image.Bytes(), radio.memory);
  EXPECT_EQ(image[0xA70], 0xC0);
  EXPECT_EQ(image[0xA7F], 0xCF);
  EXPECT_EQ(image.SavedImage(), before) << "the snapshot is the read command's business";
  EXPECT_EQ(host.readImagesShown, 1);
  EXPECT_FALSE(port.IsOpen());
  // The window hides, the read image is shown, then the completion is told.
  EXPECT_EQ(host.events, (std::vector<std::string>{"hidden", "read image shown", "read completed", "closed"}));
  EXPECT_EQ(host.progress.back().label, "Completion percentage: 100%");
  EXPECT_EQ(host.progress.size(), 257u);  // the start, then once per block
}

// Storing the bytes is not enough: the limits in force must follow them once the read is complete.
// 40 47 00 holds 400 and 470, with the first two digits of each limit in a byte of its own and
// both last digits in the third.
TEST_F(CloneSessionTest, ReadTakesTheBandFromTheRadio) {
  radio.memory[0xFF0] = 0x40;
  radio.memory[0xFF1] = 0x47;
  radio.memory[0xFF2] = 0x00;
  Session(CloneDirection::Read).Start();
  RunToEnd();
  EXPECT_EQ(image.Limits(), (BandLimits{400, 470}));
  EXPECT_EQ(image.BandIndex(), 4);
}

TEST_F(CloneSessionTest, WriteSends244FramesInTheRadiosOrderAndNeverTheUnusedArea) {
  for (int a = 0; a < kImageSize; ++a) image[a] = static_cast<std::uint8_t>(a * 13 + 5);
  for (int a = addr::RadioIdent; a < addr::RadioIdent + 8; ++a) image[a] = 0xFF;
  // The fill makes the blocks that the clone leaves alone recognisable at the end. The ident must
  // then be set again, as the fill has overwritten it and the session would refuse the radio.
  radio.memory.fill(0x5A);
  for (int a = addr::RadioIdent; a < addr::RadioIdent + 8; ++a) radio.memory[static_cast<std::size_t>(a)] = 0xFF;
  CloneSession& s = Session(CloneDirection::Write);
  ASSERT_TRUE(s.Start());
  RunToEnd();

  ASSERT_EQ(port.sent.size(), 244u);
  EXPECT_EQ(port.sent[0], kHandshake);
  EXPECT_EQ(port.sent[1], kIdentRequest);
  EXPECT_EQ(port.sent[2], kAckFrame);
  // A write frame is four header bytes, with the address high byte first, and 16 data bytes. With
  // zeros set the data is blank whatever the image holds, which is how the first two blocks go
  // out.
  auto writeFrame = [&](int address, bool zeros) {
    Bytes f{'W', static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF), 0x10};
    for (int i = 0; i < 16; ++i) f.push_back(zeros ? 0 : image[address + i]);
    return f;
  };
  // The bitmap at 0xE20-0xE3F is zeroed first and gets its real contents later, when the run
  // through the image reaches blocks 226 and 227 (0xE20 / 16 = 226). The band limits also go ahead
  // of the channel data.
  EXPECT_EQ(port.sent[3], writeFrame(0x0E20, true));
  EXPECT_EQ(port.sent[4], writeFrame(0x0E30, true));
  EXPECT_EQ(port.sent[5], writeFrame(0x0FF0, false));
  for (int b = 0; b <= 236; ++b) EXPECT_EQ(port.sent[static_cast<std::size_t>(6 + b)], writeFrame(16 * b, false)) << b;
  EXPECT_EQ(port.sent[243], kEnd);
  // 0xED0 is block 237 and 0xFE0 is block 254, so this range is the gap between the last image
  // block and the band block at 0xFF0.
  for (const Bytes& f : port.sent) {
    if (f[0] != 'W') continue;
    const int address = (f[1] << 8) | f[2];
    EXPECT_FALSE(address >= 0x0ED0 && address <= 0x0FE0) << std::hex << address;
  }

  // The radio now holds blocks 0..236 and 255 of the image, the rest as it was.
  for (int a = 0; a < kImageSize; ++a) {
    const bool written = a < 0xED0 || a >= 0xFF0;
    // This covers 0xE20-0xE3F as well: if the opening zeros came after the image blocks, the
    // comparison would fail there.
    EXPECT_EQ(radio.memory[static_cast<std::size_t>(a)], written ? image[a] : 0x5A) << std::hex << a;
  }
  EXPECT_EQ(s.Outcome(), CloneOutcome::Completed);
  EXPECT_EQ(host.events, (std::vector<std::string>{"hidden", "write completed", "closed"}));
  EXPECT_EQ(host.readImagesShown, 0);
  // Progress moves once per image block, not for the bitmap and band blocks.
  ASSERT_EQ(host.progress.size(), 238u);
  // The 238 entries are the start and 237 blocks. 1 / 237 is 0.42 percent and rounds down to 0,
  // while 2 / 237 is 0.84 percent and rounds up to 1.
  EXPECT_EQ(host.progress[1].label, "Completion percentage: 0%");
  EXPECT_EQ(host.progress[2].label, "Completion percentage: 1%");
  EXPECT_EQ(host.progress.back().label, "Completion percentage: 100%");
}

// A port that sends a second ACK after the last block's (a babbling adapter)
// must not carry the clone past its end: it completes and says "E".
TEST_F(CloneSessionTest, ExtraAcksAfterTheLastReplyDoNotRunPastTheEnd) {
  for (CloneDirection direction : {CloneDirection::Write, CloneDirection::Read}) {
    SCOPED_TRACE(direction == CloneDirection::Write ? "write" : "read");
    host = RecordingHost{};
    port.sent.clear();
    // The last frames that are answered: the write's last two blocks, the
    // read's closing acknowledge (frame 3 + 2 * 256 - 1).
    const int first = direction == CloneDirection::Write ? kWriteFinalStep - 2 : 514;
    radio.fault = [&, first](int number, const Bytes& frame) -> std::optional<std::vector<Reply>> {
      if (number < first) return std::nullopt;
      // The ordinary reply is kept and three more ACKs follow it. The number -1 lies below first,
      // so this function itself declines it and cannot add to its own additions.
      std::vector<Reply> replies = radio.Answer(-1, frame);
      for (int i = 0; i < 3; ++i) replies.push_back({{kAck}, 0});
      return replies;
    };
    CloneSession& s = Session(direction);
    ASSERT_TRUE(s.Start());
    RunToEnd();
    radio.fault = nullptr;
    EXPECT_EQ(s.Outcome(), CloneOutcome::Completed);
    // If an extra ACK were taken as the answer to a further frame, the step would lie past the
    // final one.
    EXPECT_EQ(s.Step(), s.FinalStep());
    ASSERT_FALSE(port.sent.empty());
    EXPECT_EQ(port.sent.back(), Bytes{'E'});
  }
}

TEST(CloneProgress, LabelsRoundToTheNearestPercent) {
  struct Case {
    float value, maximum;
    const char* label;
  };
  for (const Case& c : {Case{1, 256, "Completion percentage: 0%"}, Case{64, 256, "Completion percentage: 25%"},
                        Case{256, 256, "Completion percentage: 100%"}, Case{1, 237, "Completion percentage: 0%"},
                        Case{2, 237, "Completion percentage: 1%"}, Case{237, 237, "Completion percentage: 100%"}})
    EXPECT_EQ(ProgressLabel(c.value, c.maximum, Language::English), c.label) << c.value << "/" << c.maximum;
  // The label before the first block has two spaces in front of the 0, unlike the ones from
  // ProgressLabel.
  EXPECT_EQ(InitialProgressLabel(Language::English), "Completion percentage:  0%");
  EXPECT_EQ(InitialProgressLabel(Language::Chinese),
            LoadText(TextId::CompletionPercentage, Language::Chinese) + ":  0%");
}

TEST_F(CloneSessionTest, StrayBytesBeforeTheHandshakeAckAreSkippedEachGivingAnother500ms) {
  radio.fault = [](int number, const Bytes&) -> std::optional<std::vector<Reply>> {
    if (number != 0) return std::nullopt;
    // The second value of a reply is its delay in ms after the frame. The gaps are 400 ms, less
    // than the 500 ms time-out, while the ACK at 1200 would come far too late if the time-out ran
    // from the handshake alone.
    return std::vector<Reply>{{{0x33}, 400}, {{0x44}, 800}, {{kAck}, 1200}};
  };
  CloneSession& s = Session(CloneDirection::Read);
  s.Start();
  // The handshake goes out a send tick after Start, so at 1199 ms the ACK is still on its way and
  // the step must not have moved.
  clock.Advance(1199);
  EXPECT_TRUE(host.failures.empty()) << "each stray byte restarts the time-out";
  EXPECT_EQ(s.Step(), 0);
  RunToEnd();
  EXPECT_EQ(s.Outcome(), CloneOutcome::Completed);
  EXPECT_EQ(std::count(port.sent.begin(), port.sent.end(), kHandshake), 1);
  EXPECT_EQ(image.Bytes(), radio.memory);
}

// A device that keeps talking after the handshake (a GPS receiver on the
// wrong port) must not hold the clone: 2 s after the handshake went out it
// fails, however many bytes came, and the host is asked as for any failure.
TEST_F(CloneSessionTest, StrayBytesHoldTheHandshakeForAtMost2Seconds) {
  struct Case {
    int everyMs;  // a stray byte this often after the handshake
    int ackAtMs;  // the radio's ACK at this time after it; 0: never
    bool fails;
    int strayCount;  // bytes counted in the failure
  };
  // Stray bytes every 400 ms arrive at 400, 800, 1200, 1600 and 2000, so five are counted, the one
  // on the limit included. At 450 ms the fourth comes at 1800 and would extend the time-out to
  // 2300, but the limit at 2000 ends the wait. An ACK at 1999 is still in time.
  for (const Case c :
       {Case{400, 0, true, 5}, Case{1, 0, true, 2000}, Case{400, 1999, false, 0}, Case{450, 0, true, 4}}) {
    SCOPED_TRACE(testing::Message() << "a byte every " << c.everyMs << " ms, ACK at " << c.ackAtMs);
    host = RecordingHost{};
    port.sent.clear();
    port.sentAt.clear();
    bool first = true;
    radio.fault = [&](int, const Bytes& f) -> std::optional<std::vector<Reply>> {
      if (f != kHandshake || !first) return std::nullopt;
      first = false;
      std::vector<Reply> replies;
      for (int t = c.everyMs; t <= kHandshakeLimitMs; t += c.everyMs) {  // quiet after the limit
        if (c.ackAtMs && t >= c.ackAtMs) break;
        replies.push_back({{static_cast<std::uint8_t>('$' + t % 7)}, t});
      }
      if (c.ackAtMs) replies.push_back({{kAck}, c.ackAtMs});
      return replies;
    };
    host.retries = {true};  // the second handshake is answered at once
    // From the second case on, the image already holds the radio's memory, and without this reset
    // the comparison at the end could pass without a read.
    image.ClearImage();
    CloneSession& s = Session(CloneDirection::Read);
    s.Start();
    // The limit counts from when the handshake is sent, one send tick after Start. The advance
    // below therefore ends a tick short of it.
    const long long handshakeAt = clock.Now() + kSendTickMs;
    clock.Advance(kHandshakeLimitMs, [&] { return !host.failures.empty(); });
    EXPECT_TRUE(host.failures.empty()) << "nothing is asked before the limit";
    RunToEnd();
    EXPECT_EQ(s.Outcome(), CloneOutcome::Completed);
    EXPECT_EQ(image.Bytes(), radio.memory);
    ASSERT_EQ(host.failures.size(), c.fails ? 1u : 0u);
    if (!c.fails) continue;
    const CloneFailure& failure = host.failures[0];
    EXPECT_EQ(failure.kind, FailureKind::StrayData);
    EXPECT_EQ(failure.received, c.strayCount);
    EXPECT_EQ(DescribeFailure(failure),
              "no ACK to the handshake within 2000 ms: the port is sending data that is "
              "not the radio's answer, " +
                  std::to_string(c.strayCount) + " bytes came");
    // Asked at once: the retry's handshake goes out just after the limit.
    ASSERT_GE(port.sent.size(), 2u);
    EXPECT_EQ(port.sent[1], kHandshake);
    // A further 500 ms wait after the limit would push the second handshake past this bound.
    EXPECT_LE(port.sentAt[1] - handshakeAt, kHandshakeLimitMs + 3);
  }
}

TEST_F(CloneSessionTest, InterruptSendsEndAndLeavesTheImageAlone) {
  for (const CloneDirection direction : {CloneDirection::Read, CloneDirection::Write}) {
    host = RecordingHost{};
    image[0x10] = 0x42;  // an edit not yet saved
    const ImageBytes before = image.Bytes();
    CloneSession& s = Session(direction);
    s.Start();
    clock.Advance(100);
    ASSERT_EQ(s.Outcome(), CloneOutcome::Running);
    s.Interrupt();
    EXPECT_EQ(s.Outcome(), CloneOutcome::Interrupted);
    EXPECT_EQ(port.sent.back(), kEnd);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(host.closed);
    // Five seconds is longer than both the 500 ms time-out and the 2 s handshake limit, so a timer
    // left running would have sent or asked something by then.
    const std::size_t sent = port.sent.size();
    clock.Advance(5000);
    EXPECT_EQ(port.sent.size(), sent) << "nothing more goes out";
    EXPECT_TRUE(Reports().empty()) << "nothing is asked or reported";
    EXPECT_EQ(image.Bytes(), before);
  }
}

TEST_F(CloneSessionTest, ShortReplyTimesOutAfter500msAndCancelLeavesTheImageAlone) {
  const int block = 5;
  radio.fault = [&](int, const Bytes& f) -> std::optional<std::vector<Reply>> {
    if (f != ReadFrameOf(block)) return std::nullopt;
    Bytes reply(19, 0xEE);
    return std::vector<Reply>{{reply, 3}};
  };
  image[0x10] = 0x42;  // an edit not yet saved
  const ImageBytes before = image.Bytes();
  host.retries = {false};
  CloneSession& s = Session(CloneDirection::Read);
  s.Start();
  clock.Advance(10000, [&] { return !port.sent.empty() && port.sent.back() == ReadFrameOf(block); });
  const long long sentAt = port.sentAt.back();
  // This lands exactly 499 ms after the frame went out. The 19 bytes came at 3 ms, and unlike
  // stray bytes before the handshake's ACK they do not restart the time-out, which would otherwise
  // end at 503.
  clock.Advance(sentAt + 499 - clock.Now());
  EXPECT_TRUE(host.failures.empty()) << "19 of 20 bytes never reach the threshold, so nothing happens before 500 ms";
  clock.Advance(1);
  ASSERT_EQ(host.failures.size(), 1u);
  EXPECT_EQ(Reports(), std::vector<std::string>{"retry?"});
  EXPECT_FALSE(host.failures[0].portLost);
  EXPECT_EQ(DescribeFailure(host.failures[0]),
            "no reply to the read of block 0x05 (address 0x0050) within 500 ms: 19 of 20 bytes came");
  EXPECT_EQ(DescribeFailure(s.LastFailure()), DescribeFailure(host.failures[0]));

  // Cancel: "E" goes out, the window closes, the port is closed, and the
  // image is exactly what it was, unsaved edit included.
  EXPECT_TRUE(host.closed);
  EXPECT_EQ(port.sent.back(), kEnd);
  EXPECT_FALSE(port.IsOpen());
  EXPECT_EQ(s.Outcome(), CloneOutcome::Cancelled);
  EXPECT_EQ(image.Bytes(), before);
  // The edit at 0x10 still differs from the snapshot taken in the fixture, so cancelling has
  // neither undone it nor marked it as saved.
  EXPECT_TRUE(image.IsImageModified());
  EXPECT_EQ(host.readImagesShown, 0);
}

TEST_F(CloneSessionTest, RetryAfterAFailureAtBlock100StartsOverFromTheHandshake) {
  bool failed = false;
  radio.fault = [&](int, const Bytes& f) -> std::optional<std::vector<Reply>> {
    // nullopt hands a frame to the radio's normal answer, while an empty list means that no reply
    // comes at all. The flag lets the second read of block 100 through.
    if (failed || f != ReadFrameOf(100)) return std::nullopt;
    failed = true;
    return std::vector<Reply>{};  // silence
  };
  host.retries = {true};
  CloneSession& s = Session(CloneDirection::Read);
  s.Start();
  RunToEnd();

  ASSERT_EQ(Reports(), (std::vector<std::string>{"retry?", "read completed"}));
  const auto retryAt = std::find(port.sent.begin() + 1, port.sent.end(), kHandshake);
  ASSERT_NE(retryAt, port.sent.end());
  EXPECT_EQ(*(retryAt - 1), ReadFrameOf(100)) << "the failed read is the last frame before the new handshake";
  // Blocks 0..99 are read again after the retry.
  EXPECT_EQ(std::count(port.sent.begin(), port.sent.end(), ReadFrameOf(0)), 2);
  EXPECT_EQ(std::count(port.sent.begin(), port.sent.end(), ReadFrameOf(99)), 2);
  EXPECT_EQ(std::count(port.sent.begin(), port.sent.end(), ReadFrameOf(101)), 1);
  EXPECT_EQ(port.discards, 2);  // at the start and at the retry
  // The bar went back to 0 % after block 100's failure.
  const auto restart = std::find_if(host.progress.begin() + 1, host.progress.end(),
                                    [](const RecordingHost::Progress& p) { return p.value == 0; });
  ASSERT_NE(restart, host.progress.end());
  // Blocks 0 to 99 had arrived, hence a value of 100 just before the bar restarts.
  EXPECT_EQ((restart - 1)->value, 100);
  EXPECT_EQ(restart->label, "Completion percentage:  0%");
  EXPECT_EQ(s.Outcome(), CloneOutcome::Completed);
  EXPECT_EQ(image.Bytes(), radio.memory);
}

TEST_F(CloneSessionTest, APortThatGoesAwayMidReadIsNamedInTheFailureAndRetryOpensItAgain) {
  // The cable is pulled while block 5's reply is awaited: the port closes
  // itself, as QSerialPort does on a resource error, and no reply comes.
  bool pulled = false;
  radio.fault = [&](int, const Bytes& f) -> std::optional<std::vector<Reply>> {
    if (pulled || f != ReadFrameOf(5)) return std::nullopt;
    pulled = true;
    // Closing a millisecond later lets the send of the frame finish first, so the loss falls into
    // the wait for the reply. The error is set before Close, so it is already there when the port
    // is found closed.
    clock.At(clock.Now() + 1, [&] {
      port.error = "Input/output error";
      port.Close();
    });
    return std::vector<Reply>{};
  };
  host.retries = {true};
  struct Asked {
    bool portOpen, inputClosed, sendTickActive;
  };
  // The states are recorded at the moment of the question, because the retry goes on to change
  // them and the end of the run no longer shows them.
  std::vector<Asked> asked;
  CloneSession& s = Session(CloneDirection::Read);
  host.onEvent = [&](const std::string& event) {
    if (event == "retry?") asked.push_back({port.IsOpen(), s.InputClosed(), sendTick.IsActive()});
  };
  s.Start();
  RunToEnd();

  ASSERT_EQ(host.failures.size(), 1u);
  const CloneFailure& failure = host.failures[0];
  EXPECT_TRUE(failure.portLost);
  EXPECT_EQ(failure.portError, "Input/output error");
  EXPECT_EQ(DescribeFailure(failure),
            "no reply to the read of block 0x05 (address 0x0050) within 500 ms: 0 of 20 bytes came; "
            "the port went away (Input/output error)");
  // The port is open again before the host is asked; nothing comes in or
  // goes out while it decides.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].portOpen);
  EXPECT_TRUE(asked[0].inputClosed);
  EXPECT_FALSE(asked[0].sendTickActive);
  EXPECT_EQ(port.opens, 2);
  EXPECT_EQ(Reports(), (std::vector<std::string>{"retry?", "read completed"}));
  EXPECT_EQ(image.Bytes(), radio.memory);
}

TEST(CloneFailureText, ALostPortIsAddedOnlyWhenItApplies) {
  CloneFailure timeout;
  timeout.kind = FailureKind::Timeout;
  timeout.frame = FrameKind::Handshake;
  timeout.expected = 1;
  CloneFailure wrong;
  wrong.kind = FailureKind::WrongReply;
  wrong.frame = FrameKind::WriteBlock;
  wrong.address = 0x0FF0;
  wrong.expected = 1;
  wrong.received = 3;
  wrong.reply = {1, 2, 3};
  // portLost decides whether the text mentions the port. lostQuietly has no error text and so gets
  // no brackets, while errorButNotLost carries an error that must not appear.
  CloneFailure lostQuietly = timeout;
  lostQuietly.portLost = true;
  CloneFailure errorButNotLost = wrong;
  errorButNotLost.portError = "Input/output error";
  struct Case {
    const CloneFailure& failure;
    const char* text;
  };
  for (const Case& c : {
           Case{timeout, "no reply to the handshake within 500 ms: 0 of 1 bytes came"},
           Case{lostQuietly, "no reply to the handshake within 500 ms: 0 of 1 bytes came; the port went away"},
           Case{wrong, "wrong reply to the write of block 0xFF (address 0x0FF0): 3 bytes instead of 1"},
           Case{errorButNotLost, "wrong reply to the write of block 0xFF (address 0x0FF0): 3 bytes instead of 1"},
       })
    EXPECT_EQ(DescribeFailure(c.failure), c.text);
  CloneFailure lost = timeout;
  lost.portLost = true;
  lost.portError = "Input/output error";
  // The port name goes into the part about the lost port, so it changes nothing for a failure in
  // which the port stayed.
  EXPECT_EQ(DescribeFailure(lost, "/dev/ttyUSB0"),
            "no reply to the handshake within 500 ms: 0 of 1 bytes came; the port /dev/ttyUSB0 went away "
            "(Input/output error)");
  EXPECT_EQ(DescribeFailure(errorButNotLost, "/dev/ttyUSB0"), DescribeFailure(errorButNotLost));
  // An acknowledge is named by the block it follows, not by a step.
  CloneFailure ack;
  ack.kind = FailureKind::WrongReply;
  ack.frame = FrameKind::Acknowledge;
  // Blocks begin at step 2, so step 51 is block 49, which is 0x31. The address gives the same
  // block: 0x0310 / 16 = 0x31.
  ack.step = 51;
  ack.address = 0x0310;
  ack.expected = 1;
  ack.received = 1;
  // With the right length the text shows the byte received; with a wrong length, as in the
  // three-byte reply above, it gives the counts.
  ack.reply = {0x15};
  EXPECT_EQ(DescribeFailure(ack),
            "wrong reply to the acknowledge after block 0x31 (address 0x0310): 0x15 instead of ACK");
}

TEST_F(CloneSessionTest, WrongAckIsAFailedExchangeAskedAtOnce) {
  radio.fault = [](int number, const Bytes&) -> std::optional<std::vector<Reply>> {
    // Six frames come before the image blocks of a write, so frame 20 is block 14 at 14 * 16 =
    // 0x00E0.
    if (number != 20) return std::nullopt;
    return std::vector<Reply>{{{0x15}, 2}};
  };
  host.retries = {false};
  CloneSession& s = Session(CloneDirection::Write);
  bool quietWhileAsked = false;
  host.onEvent = [&](const std::string& event) {
    // Taken while the host is being asked: the port stays open, but nothing may come in or go out
    // until the answer is known.
    if (event == "retry?") quietWhileAsked = port.IsOpen() && s.InputClosed() && !sendTick.IsActive();
  };
  s.Start();
  clock.Advance(10000, [&] { return !host.failures.empty(); });
  EXPECT_LE(clock.Now() - port.sentAt[20], 4) << "no 500 ms wait after a wrong reply";
  EXPECT_TRUE(quietWhileAsked);
  EXPECT_FALSE(host.failures[0].portLost);
  EXPECT_EQ(DescribeFailure(session->LastFailure()),
            "wrong reply to the write of block 0x0E (address 0x00E0): 0x15 instead of ACK");
  EXPECT_EQ(port.sent.back(), kEnd);
}

TEST_F(CloneSessionTest, AFailedAcknowledgeIsNamedByTheBlockItFollows) {
  struct Case {
    int frame;  // counted from 0: the acknowledge after the ident is frame 2, after block b frame 4 + 2b
    const char* text;
  };
  for (const Case c : {Case{2, "wrong reply to the acknowledge after the ident: 0x15 instead of ACK"},
                       Case{4 + 2 * 0x31,
                            "wrong reply to the acknowledge after block 0x31 (address 0x0310): 0x15 "
                            "instead of ACK"}}) {
    host = RecordingHost{};
    port.sent.clear();
    radio.fault = [&](int number, const Bytes&) -> std::optional<std::vector<Reply>> {
      // 4 + 2 * 0x31 is frame 102. One wrong byte ends the run here, as no retry is queued in
      // host.
      if (number != c.frame) return std::nullopt;
      return std::vector<Reply>{{{0x15}, 2}};
    };
    CloneSession& s = Session(CloneDirection::Read);
    s.Start();
    RunToEnd();
    ASSERT_EQ(host.failures.size(), 1u);
    EXPECT_EQ(DescribeFailure(s.LastFailure()), c.text);
  }
}

TEST_F(CloneSessionTest, IdentMustMatchTheImageBytesInReverse) {
  struct Case {
    Bytes imageIdent;  // 0xE00..0xE07
    Bytes radioIdent;  // as sent
    bool passes;
  };
  const Bytes ff(8, 0xFF);
  // The radio sends its ident in the opposite order to the image, so 1 to 8 from the radio matches
  // 8 to 1 at 0xE00, and equal order fails. A blank ident is compared like any other: eight FF
  // bytes against a reply ending in FE are refused.
  const std::vector<Case> cases{
      {{8, 7, 6, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 6, 7, 8}, true},
      {{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}, false},
      {{8, 7, 6, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 6, 7, 9}, false},
      {ff, ff, true},
      {ff, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}, false},
  };
  for (CloneDirection direction : {CloneDirection::Read, CloneDirection::Write}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (direction == CloneDirection::Read ? "read " : "write ") << c.passes);
      port.sent.clear();
      host = RecordingHost();
      for (int i = 0; i < 8; ++i) image[addr::RadioIdent + i] = c.imageIdent[static_cast<std::size_t>(i)];
      image.TakeSnapshot();
      const ImageBytes before = image.Bytes();
      radio.fault = [&](int, const Bytes& f) -> std::optional<std::vector<Reply>> {
        if (f != kIdentRequest) return std::nullopt;
        return std::vector<Reply>{{c.radioIdent, 2}};
      };
      // The ident reply comes from the function above, so this sets just what a completed read
      // brings into the image at 0xE00-0xE07.
      if (direction == CloneDirection::Read)
        for (int i = 0; i < 8; ++i)
          radio.memory[static_cast<std::size_t>(addr::RadioIdent + i)] = c.imageIdent[static_cast<std::size_t>(i)];
      CloneSession& s = Session(direction);
      s.Start();
      RunToEnd();
      if (c.passes) {
        EXPECT_EQ(s.Outcome(), CloneOutcome::Completed);
        continue;
      }
      EXPECT_EQ(s.Outcome(), CloneOutcome::Refused);
      EXPECT_EQ(Reports(), std::vector<std::string>{"wrong model"}) << "refused without the question to retry";
      // The refusal comes before the acknowledge of the ident, so no block has been read or
      // written.
      EXPECT_EQ(port.sent, (std::vector<Bytes>{kHandshake, kIdentRequest, kEnd}));
      EXPECT_TRUE(host.closed);
      EXPECT_FALSE(port.IsOpen());
      EXPECT_EQ(image.Bytes(), before);
    }
  }
}

TEST_F(CloneSessionTest, APortThatDoesNotOpenRunsNoClone) {
  port.openable = false;
  CloneSession& s = Session(CloneDirection::Read);
  EXPECT_FALSE(s.Start());
  EXPECT_EQ(s.Outcome(), CloneOutcome::PortFailed);
  EXPECT_EQ(host.events, std::vector<std::string>{"port not opened: No such file or directory"});
  // A second is enough for a handshake to show up if the failed Start had left the send timer
  // running.
  clock.Advance(1000);
  EXPECT_TRUE(port.sent.empty());
}

TEST(CloneFrames, ReadFrameAddressesTheBlockBigEndian) {
  RadioImage image;
  // Blocks begin at step 2, after handshake and ident, so step 2 + 0xA7 is block 0xA7 and step 257
  // is block 255 at 0x0FF0.
  EXPECT_EQ(FrameFor(CloneDirection::Read, 2 + 0xA7, 0, image).bytes, (Bytes{0x52, 0x0A, 0x70, 0x10}));
  EXPECT_EQ(FrameFor(CloneDirection::Read, 2 + 0xA7, 0, image).replyLength, 20);
  EXPECT_EQ(FrameFor(CloneDirection::Read, 257, 0, image).bytes, (Bytes{0x52, 0x0F, 0xF0, 0x10}));
  EXPECT_EQ(FrameFor(CloneDirection::Read, kReadFinalStep, 1, image).bytes, kEnd);
  // The closing E is not answered, so its reply length is 0.
  EXPECT_EQ(FrameFor(CloneDirection::Write, kWriteFinalStep, 1, image).replyLength, 0);
}

}  // namespace
}  // namespace qx70::test
