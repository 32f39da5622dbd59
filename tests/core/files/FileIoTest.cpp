// Safe writes: what the target is before decides what a write does to it, and
// nothing but the complete new file ever takes its place.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>

#include "core/files/FileIo.h"
#include "support/FifoWatch.h"

namespace qx70 {
namespace {

namespace fs = std::filesystem;

// Each test works in its own folder, created by SetUp and removed by TearDown. Children forked by
// InChild inherit dir_ and so act on the same files, but leave through _exit or a signal, so the
// cleanup runs in the parent alone.
class FileIoTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time apart; remove_all then clears
    // what an aborted run with the same id may have left.
    dir_ = fs::temp_directory_path() / ("qx70-fileio-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // A test that fails while the folder is 0555 would leave it undeletable for an ordinary user,
    // so the owner's rights come back first.
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // A Unix socket bound at `path` (a file that is neither regular nor a FIFO); -1 when it cannot be made.
  static int BoundSocket(const std::string& path) {
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a fixed array and copy() adds no terminator. Refusing a path as long as the
    // array leaves at least one zero byte from the initialisation above to end the name.
    if (sock < 0 || path.size() >= sizeof address.sun_path) return -1;
    path.copy(address.sun_path, path.size());
    if (::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      ::close(sock);
      return -1;
    }
    // The caller closes the descriptor. The socket file stays in the folder after that, which lets
    // the tests look at it later.
    return sock;
  }
  ByteString Read(const std::string& name) const {
    ByteString bytes;
    EXPECT_TRUE(ReadWholeFile(Path(name), bytes).ok) << name;
    return bytes;
  }
  // Sets the mode after the write, so the umask has no say in it. The ASSERT leaves only this
  // helper, not the test that called it.
  void Plant(const std::string& name, const ByteString& bytes, fs::perms perms = fs::perms(0644)) const {
    ASSERT_TRUE(WriteFileAtomically(Path(name), bytes).ok);
    fs::permissions(Path(name), perms);
  }
  // Everything in the folder: no temporary file may be left behind.
  std::set<std::string> Entries() const {
    // Lists one level only: a subfolder counts as one name, and links appear under their own
    // names, dangling or not.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    return names;
  }
  // lstat looks at the link itself rather than at what it names. The mask drops the file type and
  // keeps the permission bits together with setuid, setgid and sticky.
  static unsigned Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  }

  fs::path dir_;
};

// The two contents differ in length and at each position, so a partly overwritten file equals
// neither.
const ByteString kOld{1, 2, 3};
const ByteString kNew{9, 8, 7, 6};

TEST_F(FileIoTest, ModesOwnersAndLinksOfTheTarget) {
  // A new file gets what the umask gives; an existing one keeps its mode.
  const mode_t mask = ::umask(027);
  ASSERT_TRUE(WriteFileAtomically(Path("new.dat"), kNew).ok);
  ::umask(mask);
  // The usual 0666 without the bits of 027 leaves 0640.
  EXPECT_EQ(Mode(Path("new.dat")), 0640u);
  Plant("private.dat", kOld, fs::perms(0600));
  ASSERT_TRUE(WriteFileAtomically(Path("private.dat"), kNew).ok);
  EXPECT_EQ(Mode(Path("private.dat")), 0600u);
  EXPECT_EQ(Read("private.dat"), kNew);

  // Links are written through, relative ones from the link's own folder; a
  // dangling link creates the file it names.
  fs::create_directories(dir_ / "sub");
  Plant("sub/real.dat", kOld, fs::perms(0640));
  fs::create_symlink("sub/real.dat", dir_ / "link.dat");
  fs::create_symlink("link.dat", dir_ / "link2.dat");
  // Two hops: link2.dat names link.dat, which names sub/real.dat. A rename onto the given path
  // would replace link2.dat by a regular file and leave the real one old, hence the checks on both
  // links and on the content.
  ASSERT_TRUE(WriteFileAtomically(Path("link2.dat"), kNew).ok);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.dat"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link2.dat"));
  EXPECT_EQ(Read("sub/real.dat"), kNew);
  EXPECT_EQ(Mode(Path("sub/real.dat")), 0640u);
  fs::create_symlink("sub/later.dat", dir_ / "dangling.dat");
  ASSERT_TRUE(WriteFileAtomically(Path("dangling.dat"), kNew).ok);
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.dat"));
  EXPECT_EQ(Read("sub/later.dat"), kNew);

  // Names up to the system's limit.
  const std::string longest(255, 'n');
  // A temporary name made by adding to the target's name would break the limit here although the
  // target itself fits. The second write, in the message, runs only if the first one fails.
  ASSERT_TRUE(WriteFileAtomically(Path(longest), kNew).ok) << WriteFileAtomically(Path(longest), kNew).error;
  EXPECT_EQ(Read(longest), kNew);
  const FileResult tooLong = WriteFileAtomically(Path(longest + "n"), kNew);
  EXPECT_FALSE(tooLong.ok);
  EXPECT_NE(tooLong.error.find("File name too long"), std::string::npos) << tooLong.error;

  EXPECT_EQ(Entries(),
            (std::set<std::string>{"new.dat", "private.dat", "sub", "link.dat", "link2.dat", "dangling.dat", longest}));
}

TEST_F(FileIoTest, TargetsThatAreNoRegularWritableFileAreRefused) {
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0644), 0);
  fs::create_directories(dir_ / "folder");
  const int sock = BoundSocket(Path("socket"));
  ASSERT_GE(sock, 0);
  // A rename needs write access to the folder, not to the file it replaces, so a 0444 file is
  // protected only if its own mode is looked at first.
  Plant("readonly.dat", kOld, fs::perms(0444));
  fs::create_symlink("readonly.dat", dir_ / "to-readonly");
  fs::create_symlink("fifo", dir_ / "to-fifo");
  // The two links name each other, so following them never reaches a file and has to end in an
  // error instead of a hang.
  fs::create_symlink("loop-b", dir_ / "loop-a");
  fs::create_symlink("loop-a", dir_ / "loop-b");
  const std::set<std::string> before = Entries();

  struct Case {
    std::string name;
    std::string message;
  };
  const std::vector<Case> cases{
      {"fifo", "fifo: is a FIFO, not a regular file"},
      {"to-fifo", "to-fifo: is a FIFO, not a regular file"},
      {"folder", "folder: is a folder, not a regular file"},
      {"socket", "socket: is a socket, not a regular file"},
      {"readonly.dat", "readonly.dat: is not writable"},
      {"to-readonly", "to-readonly: is not writable"},
      {"loop-a", "loop-a: Too many levels of symbolic links"},
      {"missing/x.dat", "missing/x.dat: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FileResult result = WriteFileAtomically(Path(c.name), kNew);
    EXPECT_FALSE(result.ok);
    // Each message begins with the case's name, so Path() turns it into the full error text. For a
    // link that is the path the caller gave, not the file behind it.
    EXPECT_EQ(result.error, Path(c.message));
  }
  ::close(sock);
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
  EXPECT_TRUE(fs::is_socket(dir_ / "socket"));
  EXPECT_EQ(Read("readonly.dat"), kOld);
  // Neither a temporary file nor the absent folder "missing" may have been created on the way to a
  // refusal.
  EXPECT_EQ(Entries(), before);

  // A folder nobody may write into (root may, so only a user sees this one).
  if (::geteuid() != 0) {
    fs::permissions(dir_, fs::perms(0555));
    EXPECT_FALSE(WriteFileAtomically(Path("new.dat"), kNew).ok);
    fs::permissions(dir_, fs::perms(0755));
  }
}

// A read opens nothing but a regular file: a FIFO would wait for a writer
// for ever, a device might never end.
TEST_F(FileIoTest, ReadsRefuseWhatIsNoRegularFileWithoutWaitingOnIt) {
  test::FifoWatch fifo(Path("fifo.dat"));
  ASSERT_TRUE(fifo.Made());
  fs::create_symlink("fifo.dat", dir_ / "to-fifo.dat");
  const int sock = BoundSocket(Path("socket"));
  ASSERT_GE(sock, 0);
  struct Case {
    std::string path;
    std::string message;
  };
  // The cases hold whole paths because /dev/zero lies outside the test folder. It delivers bytes
  // without end, so a read that did not refuse it would not come back.
  for (const Case& c : {Case{Path("fifo.dat"), Path("fifo.dat") + ": is not a regular file (a FIFO)"},
                        Case{Path("to-fifo.dat"), Path("to-fifo.dat") + ": is not a regular file (a FIFO)"},
                        Case{Path("socket"), Path("socket") + ": is not a regular file (a socket)"},
                        Case{"/dev/zero", "/dev/zero: is not a regular file (a character device)"}}) {
    SCOPED_TRACE(c.path);
    ByteString bytes;
    const FileResult read = ReadWholeFile(c.path, bytes);
    EXPECT_FALSE(read.ok);
    // The flag lets a caller tell this refusal from other failed reads without comparing texts.
    EXPECT_TRUE(read.notRegularFile);
    EXPECT_EQ(read.error, c.message);
  }
  ::close(sock);
  // An error alone would not prove that the FIFO was left unopened, so the watch is asked after
  // both the direct read and the one through the link.
  EXPECT_FALSE(fifo.Opened());
  Plant("plain.dat", kOld);
  EXPECT_EQ(Read("plain.dat"), kOld);
}

// In a sticky folder everyone may write to (/tmp), anybody can plant a link;
// one is followed only where the kernel's protected-symlinks rule would: the
// link is ours or the folder owner's, or the folder is not shared.
TEST_F(FileIoTest, ALinkPlantedInASharedFolderByAnotherUserIsNotWrittenThrough) {
  // Any id but our own will do, and it needs no account, since lchown takes plain numbers.
  const uid_t other = ::geteuid() == 65534 ? 65533 : 65534;
  Plant("victim", kOld);
  fs::create_directories(dir_ / "shared");
  fs::create_directories(dir_ / "private");
  // Modes are set explicitly because the umask would cut those given at creation. 01777 is sticky
  // and writable for all; 0755 below lets only the owner write, so there a foreign link may be
  // followed.
  fs::permissions(dir_ / "shared", fs::perms(01777));
  fs::permissions(dir_ / "private", fs::perms(0755));
  // lchown changes the link and not the victim behind it; a group of -1 leaves the group alone.
  // False means that the owner could not be changed.
  const auto link = [&](const std::string& name, uid_t owner) {
    fs::create_symlink(dir_ / "victim", dir_ / name);
    return ::lchown(Path(name).c_str(), owner, static_cast<gid_t>(-1)) == 0;
  };
  if (!link("shared/planted", other) || !link("private/theirs", other))
    GTEST_SKIP() << "only root can give a link to another user";
  ASSERT_TRUE(link("shared/mine", ::geteuid()));

  const FileResult planted = WriteFileAtomically(Path("shared/planted"), kNew);
  EXPECT_FALSE(planted.ok);
  EXPECT_EQ(planted.error, Path("shared/planted") + ": the link " + Path("shared/planted") +
                               " is not followed: it lies in a sticky folder everyone may write to and belongs "
                               "neither to you nor to the folder's owner");
  EXPECT_EQ(Read("victim"), kOld);
  EXPECT_TRUE(fs::is_symlink(dir_ / "shared/planted"));
  // The two entries are the links "planted" and "mine"; a temporary file left behind would be a
  // third.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "shared"), fs::directory_iterator()), 2);

  for (const char* followed : {"shared/mine", "private/theirs"}) {
    SCOPED_TRACE(followed);
    // Back to the old content, or the second round could pass on what the first one wrote.
    Plant("victim", kOld);
    EXPECT_TRUE(WriteFileAtomically(Path(followed), kNew).ok);
    EXPECT_EQ(Read("victim"), kNew);
    EXPECT_TRUE(fs::is_symlink(dir_ / followed));
  }
}

TEST_F(FileIoTest, APlantedLinkAtTheTemporaryNameRedirectsNothing) {
  Plant("victim", kOld);
  Plant("target.dat", kOld);
  fs::create_symlink("victim", dir_ / ".planted-link");
  Plant(".planted-file", kOld);
  FileReplacement file;
  std::vector<std::string> tried;
  // Attempts count from 0. The first two names are taken, by a link to the victim and by a file,
  // and any attempt after the third would get ".fresh" again.
  file.temporaryNames = [&tried](int attempt) {
    const char* names[] = {".planted-link", ".planted-file", ".fresh"};
    tried.push_back(names[std::min(attempt, 2)]);
    return tried.back();
  };
  ASSERT_TRUE(file.Prepare(Path("target.dat"), kNew).ok);
  FileReplacement* const files[] = {&file};
  ASSERT_TRUE(ReplaceFiles(files).ok);
  EXPECT_EQ(tried, (std::vector<std::string>{".planted-link", ".planted-file", ".fresh"}));
  EXPECT_EQ(Read("target.dat"), kNew);
  // Opening the first name without insisting on a new file would have followed the link and
  // written here; the second would have overwritten .planted-file.
  EXPECT_EQ(Read("victim"), kOld);
  EXPECT_EQ(Read(".planted-file"), kOld);
  EXPECT_TRUE(fs::is_symlink(dir_ / ".planted-link"));
  EXPECT_EQ(Entries(), (std::set<std::string>{"victim", "target.dat", ".planted-link", ".planted-file"}));
}

TEST_F(FileIoTest, FilesPreparedTogetherReplaceTheirTargetsOnlyTogether) {
  Plant("a.dat", kOld);
  Plant("b.bin", kOld);
  {
    // This block ends without ReplaceFiles, so the destructors have to remove the temporary files.
    FileReplacement a;
    FileReplacement b;
    ASSERT_TRUE(a.Prepare(Path("a.dat"), kNew).ok);
    ASSERT_TRUE(b.Prepare(Path("b.bin"), kNew).ok);
    EXPECT_EQ(Entries().size(), 4u) << "two temporary files beside the targets";
    EXPECT_EQ(Read("a.dat"), kOld);
  }
  EXPECT_EQ(Entries(), (std::set<std::string>{"a.dat", "b.bin"})) << "dropped unused, they leave nothing";
  EXPECT_EQ(Read("a.dat"), kOld);

  FileReplacement a;
  FileReplacement b;
  ASSERT_TRUE(a.Prepare(Path("a.dat"), kNew).ok);
  // A content unlike that of a.dat, so that a mix-up of the two targets would show.
  ASSERT_TRUE(b.Prepare(Path("b.bin"), ByteString{5}).ok);
  FileReplacement* const both[] = {&a, &b};
  ASSERT_TRUE(ReplaceFiles(both).ok);
  EXPECT_EQ(Read("a.dat"), kNew);
  EXPECT_EQ(Read("b.bin"), ByteString{5});
  EXPECT_EQ(Entries(), (std::set<std::string>{"a.dat", "b.bin"}));
}

// Runs `body` in a child process and returns its wait status.
int InChild(const std::function<void()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    // A body that returns counts as exit status 0. _exit skips the parent's test cleanup and exit
    // handlers, which the child has inherited.
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

TEST_F(FileIoTest, ASignalDuringTheWriteRemovesTheTemporaryFileAndLeavesTheTarget) {
  const ByteString big(64 * 1024, 0x5A);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    Plant("target.dat", kOld);
    // The signal comes after the content is written, before it is renamed.
    const int status = InChild([&] {
      FileReplacement file;
      // Each exit code names the step that went wrong, so the status printed by a failed check
      // tells where the child stopped.
      if (!file.Prepare(Path("target.dat"), big).ok) ::_exit(3);
      ::kill(::getpid(), signal);
      FileReplacement* const files[] = {&file};
      ReplaceFiles(files);
      ::_exit(4);  // never reached: the signal ends the process
    });
    // The child must die of the signal itself, not exit with a code, so that its parent can see it
    // was interrupted.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(Read("target.dat"), kOld);
    EXPECT_EQ(Entries(), std::set<std::string>{"target.dat"});
  }

  // The file-size limit strikes in the middle of the write.
  const int status = InChild([&] {
    // Only the child gets the limit. Writing past byte 1000 of the 65536 raises SIGXFSZ, while the
    // temporary file is still incomplete.
    const rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    WriteFileAtomically(Path("target.dat"), big);
    ::_exit(4);
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  EXPECT_EQ(Read("target.dat"), kOld);
  EXPECT_EQ(Entries(), std::set<std::string>{"target.dat"});

  // A program that handles the signal itself gets it once the write has
  // given up, and a failure to report.
  const int handled = InChild([&] {
    // Static because a signal handler cannot be a lambda with captures; volatile sig_atomic_t is
    // the type a handler may write.
    static volatile std::sig_atomic_t got = 0;
    std::signal(SIGTERM, [](int) { got = got + 1; });
    FileReplacement file;
    if (!file.Prepare(Path("target.dat"), big).ok) ::_exit(3);
    std::raise(SIGTERM);
    if (got != 0) ::_exit(5);  // held back until the write is over
    FileReplacement* const files[] = {&file};
    // The held signal has to arrive by the time this returns: got must be exactly 1, neither lost
    // nor delivered twice.
    const FileResult result = ReplaceFiles(files);
    ::_exit(!result.ok && got == 1 && result.error == Path("target.dat") + ": interrupted, left as it was" ? 0 : 6);
  });
  EXPECT_TRUE(WIFEXITED(handled) && WEXITSTATUS(handled) == 0) << handled;
  EXPECT_EQ(Read("target.dat"), kOld);
  EXPECT_EQ(Entries(), std::set<std::string>{"target.dat"});

  // An ignored signal is not the user's wish to stop: the write goes on.
  const int ignored = InChild([&] {
    // Set before Prepare, as a program started with the signal already ignored would have it.
    std::signal(SIGINT, SIG_IGN);
    FileReplacement file;
    if (!file.Prepare(Path("target.dat"), big).ok) ::_exit(3);
    std::raise(SIGINT);
    FileReplacement* const files[] = {&file};
    ::_exit(ReplaceFiles(files).ok ? 0 : 6);
  });
  EXPECT_TRUE(WIFEXITED(ignored) && WEXITSTATUS(ignored) == 0) << ignored;
  // This case comes last because it really replaces the target; the checks before it rely on the
  // old content.
  EXPECT_EQ(Read("target.dat"), big);
}

TEST_F(FileIoTest, SameFileSeesThroughSpellingsLinksAndHardLinks) {
  Plant("x.dat", kOld);
  fs::create_directories(dir_ / "sub");
  fs::create_symlink("x.dat", dir_ / "link");
  // A hard link is a second name for the same inode, so no comparison of resolved paths can find
  // it.
  fs::create_hard_link(dir_ / "x.dat", dir_ / "hard");
  // new.dat is never created. With no inode to compare, the pairs that name it can match only by
  // the place their paths lead to.
  fs::create_symlink("../new.dat", dir_ / "sub" / "to-new");
  struct Case {
    std::string a;
    std::string b;
    bool same;
  };
  const std::vector<Case> cases{
      {"x.dat", "x.dat", true},        {"x.dat", "./x.dat", true}, {"x.dat", "sub/../x.dat", true},
      {"link", "x.dat", true},         {"hard", "x.dat", true},    {"new.dat", "./new.dat", true},
      {"sub/to-new", "new.dat", true}, {"x.dat", "y.dat", false},  {"new.dat", "sub/new.dat", false},
      {"x.dat", "new.dat", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SameFile(Path(c.a), Path(c.b)), c.same) << c.a << " " << c.b;
}

}  // namespace
}  // namespace qx70
