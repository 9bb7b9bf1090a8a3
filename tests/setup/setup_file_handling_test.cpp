// The real setup on hostile files: odd file types, huge files, long names, files it may not
// write or does not own, links, and signals while it writes.
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "tests/setup/setup_run.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t Nobody = 65534;  // nobody and nogroup on Debian
constexpr gid_t NoGroup = 65534;

// Cheap however large: the file is all hole.
void MakeSparse(const std::string& name, std::size_t size) {
  // Opening for output creates the file, or empties one already there; resize_file needs an
  // existing file and then extends it to the wanted size without writing any data.
  std::ofstream(name, std::ios::binary).close();
  fs::resize_file(name, size);
}

// The part of a stat result the tests compare before and after a run. The inode tells the two ways
// of saving apart: a write in place keeps it, a rename of a new file over the old name brings
// another.
struct StatOf {
  uid_t Owner;
  gid_t Group;
  mode_t Mode;
  ino_t Inode;
};

// stat follows symbolic links, so for a link this describes the target. If stat fails, the test is
// marked failed but goes on with the zeroed fields.
StatOf StatOfFile(const std::string& name) {
  struct stat info {};
  EXPECT_EQ(stat(name.c_str(), &info), 0) << name;
  // The mask drops the file type and keeps the permission, set-id and sticky bits, so a mode such
  // as 02664 compares equal to the value given to chmod.
  return {info.st_uid, info.st_gid, info.st_mode & 07777, info.st_ino};
}

class SetupFileTest : public SetupProgramTest {
 protected:
  // What setup writes for "1EE" over old: the sound record alone changes.
  static std::vector<uint8_t> WithSoundOne(std::vector<uint8_t> old) {
    // The vector is taken by value, so the caller's copy stays as the old contents to compare
    // with.
    PutSoundChoice(old, '1');
    return old;
  }
  // A shell prefix that runs setup as nobody, from a copy that nobody can reach, with the
  // scratch directory made nobody's so that a rename there would succeed (unless the
  // directory is to stay read-only for nobody).
  std::string AsNobody(bool ownDirectory = true) {
    binary_ = io_ + "/setup";
    fs::copy_file(SETUP_BINARY, binary_, fs::copy_options::overwrite_existing);
    // Other users need the search permission on this directory to reach the copied program inside
    // it.
    EXPECT_EQ(chmod(io_.c_str(), 0755), 0);
    if (ownDirectory) {
      // Only root can give the directory away, so callers ask for this prefix only after checking
      // that they run as root.
      EXPECT_EQ(chown(dir_.c_str(), Nobody, NoGroup), 0);
    }
    // Only the process started through setpriv changes user; the test itself stays root and can
    // still read and restore everything. Clearing the supplementary groups keeps root's groups
    // from granting access that nobody would not have.
    return "setpriv --reuid=" + std::to_string(Nobody) + " --regid=" + std::to_string(NoGroup) +
           " --clear-groups --";
  }
};

// ---- kr2.cfg that is no file to read, or too large -------------------------------------

struct HostileConfig {
  // One kind of unusable kr2.cfg. Make is a plain function pointer, so the lambdas given for it
  // cannot capture anything; it creates the file under its relative name in the current directory.
  // Reason is the exact text expected after the file name in the error line.
  const char* Case;
  void (*Make)();
  const char* Reason;
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const HostileConfig& c, std::ostream* os) { *os << c.Case; }

class HostileConfigTest : public SetupFileTest,
                          public ::testing::WithParamInterface<HostileConfig> {};

// The empty output shows that setup stopped before its first prompt, although answers were waiting
// on its input. The unchanged directory listing shows that it left no temporary file behind.
TEST_P(HostileConfigTest, IsAnErrorExitNamingItBeforeAnyQuestion) {
  GetParam().Make();
  const std::vector<std::string> before = Entries();

  // A FIFO used to keep setup waiting in open() for ever.
  const Outcome run = RunSetup("1EE", "timeout 10");

  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Output, "");
  EXPECT_EQ(run.Errors, std::string("setup: kr2.cfg: ") + GetParam().Reason + "\n");
  EXPECT_EQ(Entries(), before);
}

// The large case is 16777217 bytes, one more than the size that
// ConfigOfSixteenMebibytesIsStillTakenWhole expects to be accepted. The device case goes through a
// link to an endless character device, so it must be refused by its type and not by reading to its
// end. The last argument makes the test names, which may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HostileConfigTest,
    ::testing::Values(
        HostileConfig{"Fifo", [] { ASSERT_EQ(mkfifo("kr2.cfg", 0644), 0); }, "not a regular file"},
        HostileConfig{"Directory", [] { fs::create_directory("kr2.cfg"); }, "Is a directory"},
        HostileConfig{"Device", [] { fs::create_symlink("/dev/zero", "kr2.cfg"); },
                      "not a regular file"},
        HostileConfig{"OverSixteenMebibytes", [] { MakeSparse("kr2.cfg", (16 << 20) + 1); },
                      "file too large"}),
    [](const auto& info) { return std::string(info.param.Case); });

// The upper edge of the accepted size, 16 << 20 = 16777216 bytes. The filler is not zero, so a
// tail that was cut off or replaced by a hole would show in the comparison.
TEST_F(SetupFileTest, ConfigOfSixteenMebibytesIsStillTakenWhole) {
  std::vector<uint8_t> old = ConfigBytes({});
  old.resize(16 << 20, 0x5A);
  WriteFile("kr2.cfg", old);
  const Outcome run = RunSetup("2E");
  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  std::vector<uint8_t> expected = old;
  PutSoundChoice(expected, '2');
  EXPECT_TRUE(ReadBytes("kr2.cfg") == expected);
}

// ---- typed names -----------------------------------------------------------------------

TEST_F(SetupFileTest, TypedNamesOfWhatTheGameWouldRefuseAreNotFound) {
  // Each size limit is tried from both sides: the iso files are one byte too large, the raja files
  // exactly at the limit, 16 MiB for a module and 1 MiB for a picture.
  const std::vector<uint8_t> old = ConfigBytes({});
  WriteFile("kr2.cfg", old);
  ASSERT_EQ(mkfifo("putki.mod", 0644), 0);
  MakeSparse("iso.mod", (16 << 20) + 1);
  MakeSparse("raja.mod", 16 << 20);
  MakeSparse("iso.pcx", (1 << 20) + 1);
  MakeSparse("raja.pcx", 1 << 20);
  const std::string longest(255, 'n');  // the longest name the system allows
  Touch(longest);

  // A name typed at a prompt and whether setup should accept it.
  struct Typed {
    std::string Name;
    bool Taken;
  };
  // Five of these names are taken, which fills the five module places. The first three are
  // refused, so "Module 1" is asked four times before raja.mod takes it, and the 255-character
  // name then becomes module 2. One more letter makes 256, more than the system allows.
  const std::vector<Typed> modules = {
      {"putki.mod", false}, {"iso.mod", false}, {longest + "n", false}, {"raja.mod", true},
      {longest, true},      {"raja.mod", true}, {"raja.mod", true},     {"raja.mod", true}};
  // Three names are taken, for the three picture places. raja.mod, accepted as a module just
  // before, is refused here: its 16 MiB are far over the picture limit.
  const std::vector<Typed> pictures = {{"iso.pcx", false},
                                       {"raja.mod", false},
                                       {"raja.pcx", true},
                                       {"raja.pcx", true},
                                       {"raja.pcx", true}};
  // 1 picks the sound choice and K opens the module prompts; the K added after the module names
  // opens the picture prompts in the same way.
  std::string input = "1K";
  std::string replies;
  int n = 1;
  for (const Typed& t : modules) {
    input += t.Name + "\n";
    replies += "Module " + std::to_string(n) + " : " + (t.Taken ? "OK\n" : "Ei löydy\n");
    // Adds one only for an accepted name, so a refused one is followed by a prompt with the same
    // number.
    n += t.Taken;
  }
  input += "K";
  std::string pictureReplies;
  n = 1;
  for (const Typed& t : pictures) {
    input += t.Name + "\n";
    pictureReplies += "Kuva " + std::to_string(n) + " : " + (t.Taken ? "OK\n" : "Ei löydy\n");
    n += t.Taken;
  }

  const Outcome run = RunSetup(input, "timeout 10");

  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  // The replies are searched for as one unbroken piece, so their order and numbers must match and
  // nothing may come between them.
  EXPECT_NE(run.Output.find(replies), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find(pictureReplies), std::string::npos) << run.Output;
  std::vector<uint8_t> expected = WithSoundOne(old);
  // Records 1 to 5 hold the modules and 6 to 8 the pictures, in the order they were accepted;
  // refused names leave no trace.
  PutText(expected, 1, "raja.mod");
  PutText(expected, 2, longest);
  for (int r = 3; r <= 5; ++r) PutText(expected, r, "raja.mod");
  for (int r = 6; r <= 8; ++r) PutText(expected, r, "raja.pcx");
  EXPECT_EQ(ReadBytes("kr2.cfg"), expected);
}

// ---- whose file it is, and its links ------------------------------------------------------

TEST_F(SetupFileTest, FileTheUserMayNotWriteIsRefusedAndLeftUnchanged) {
  const std::vector<uint8_t> old = ConfigBytes({});
  WriteFile("kr2.cfg", old);
  std::string prefix;
  // Permission bits do not stop root, so under root the run is made as nobody. The file and its
  // directory both become nobody's: replacing the file by a rename would succeed, so setup has to
  // respect the read-only mode of the file itself.
  if (geteuid() == 0) {
    ASSERT_EQ(chown("kr2.cfg", Nobody, NoGroup), 0);
    prefix = AsNobody();
  }
  ASSERT_EQ(chmod("kr2.cfg", 0444), 0);
  const std::vector<std::string> before = Entries();

  const Outcome run = RunSetup("1EE", prefix);

  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Errors, "setup: kr2.cfg: Permission denied\n");
  EXPECT_EQ(ReadBytes("kr2.cfg"), old);
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(StatOfFile("kr2.cfg").Mode, 0444u);
}

// Who runs setup, and the owner, group and mode that kr2.cfg has before the run and must still
// have after it.
struct Ownership {
  const char* Case;
  bool SetupAsNobody;
  uid_t Owner;
  gid_t Group;
  mode_t Mode;
};

void PrintTo(const Ownership& c, std::ostream* os) { *os << c.Case; }

class OwnershipTest : public SetupFileTest, public ::testing::WithParamInterface<Ownership> {};

TEST_P(OwnershipTest, OwnerGroupAndModeAreKept) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
  const Ownership& c = GetParam();
  const std::vector<uint8_t> old = ConfigBytes({});
  WriteFile("kr2.cfg", old);
  ASSERT_EQ(chown("kr2.cfg", c.Owner, c.Group), 0);
  // The mode is set after the owner because a chown may clear set-id bits.
  ASSERT_EQ(chmod("kr2.cfg", c.Mode), 0);
  // AsNobody gives the directory to nobody, so a rename would work there but would leave a file
  // owned by nobody. In the case of root's file, the owner check below would catch that.
  const std::string prefix = c.SetupAsNobody ? AsNobody() : "";

  const Outcome run = RunSetup("1EE", prefix);

  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(ReadBytes("kr2.cfg"), WithSoundOne(old));
  const StatOf after = StatOfFile("kr2.cfg");
  EXPECT_EQ(after.Owner, c.Owner);
  EXPECT_EQ(after.Group, c.Group);
  EXPECT_EQ(after.Mode, c.Mode);
  EXPECT_EQ(Entries(), std::vector<std::string>{"kr2.cfg"});
}

// Root may give the new file the old one's owner; nobody may not, and so writes in place.
INSTANTIATE_TEST_SUITE_P(
    Users, OwnershipTest,
    ::testing::Values(Ownership{"RootOnNobodysFile", false, Nobody, NoGroup, 0640},
                      Ownership{"RootOnAFileWithSetGroupId", false, Nobody, 0, 02664},
                      Ownership{"NobodyOnRootsWritableFile", true, 0, 0, 0666}),
    [](const auto& info) { return std::string(info.param.Case); });

// Mode 0666 allows writing the file while 0555 on the directory forbids creating another beside
// it, so the only way to save is into the existing file. The unchanged inode confirms it.
TEST_F(SetupFileTest, WritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
  std::vector<uint8_t> old = ConfigBytes({});
  WriteFile("kr2.cfg", old);
  ASSERT_EQ(chmod("kr2.cfg", 0666), 0);
  const ino_t inode = StatOfFile("kr2.cfg").Inode;
  // Root may write any folder: the run is nobody's then, in root's folder.
  const std::string prefix = geteuid() == 0 ? AsNobody(false) : "";
  ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);

  const Outcome run = RunSetup("1EE", prefix);
  // The directory is made writable again before any check, so that its contents can be removed
  // whatever the results are.
  chmod(dir_.c_str(), 0755);

  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(ReadBytes("kr2.cfg"), WithSoundOne(old));
  EXPECT_EQ(StatOfFile("kr2.cfg").Inode, inode);
  EXPECT_EQ(Entries(), std::vector<std::string>{"kr2.cfg"});
}

// Owners of the link and of its target, and whether setup, run by root, should write through the
// link.
struct PlantedLink {
  const char* Case;
  uid_t LinkOwner, TargetOwner;
  bool Followed;
};

void PrintTo(const PlantedLink& c, std::ostream* os) { *os << c.Case; }

class PlantedLinkTest : public SetupFileTest, public ::testing::WithParamInterface<PlantedLink> {};

// Root runs setup in a folder open to all, as /tmp is, where kr2.cfg is a link.
TEST_P(PlantedLinkTest, IsFollowedOnlyToAFileOfItsOwnerOrOfTheOneWhoRunsSetup) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to plant another user's link";
  const PlantedLink& c = GetParam();
  const std::string victim = io_ + "/victim.cfg";
  const std::vector<uint8_t> old = ConfigBytes({});
  WriteFile(victim, old);
  ASSERT_EQ(chown(victim.c_str(), c.TargetOwner, c.TargetOwner == 0 ? 0 : NoGroup), 0);
  // Open to all with the sticky bit, the mode /tmp has.
  ASSERT_EQ(chmod(dir_.c_str(), 01777), 0);
  fs::create_symlink(victim, "kr2.cfg");
  // lchown changes the link itself; chown would follow it and change the owner of the target set
  // above.
  ASSERT_EQ(lchown("kr2.cfg", c.LinkOwner, c.LinkOwner == 0 ? 0 : NoGroup), 0);

  const Outcome run = RunSetup("1EE");

  // The link must survive in both outcomes, not be replaced by a regular file. The target is
  // examined by its own path, not through the link.
  EXPECT_TRUE(fs::is_symlink("kr2.cfg"));
  EXPECT_EQ(StatOfFile(victim).Owner, c.TargetOwner);
  if (c.Followed) {
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(ReadBytes(victim), WithSoundOne(old));
  } else {
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Errors, "setup: kr2.cfg: a symbolic link by another user to a file not theirs\n");
    EXPECT_EQ(ReadBytes(victim), old);
  }
}

// Root runs setup in all three cases. Nobody's link to root's file is refused, since it would let
// nobody choose which of root's files gets written. It is followed when the target is nobody's
// too, and so is a link that root made.
INSTANTIATE_TEST_SUITE_P(
    Owners, PlantedLinkTest,
    ::testing::Values(PlantedLink{"OtherUsersLinkToRootsFile", Nobody, 0, false},
                      PlantedLink{"OtherUsersLinkToTheirOwnFile", Nobody, Nobody, true},
                      PlantedLink{"RootsOwnLinkToAnotherUsersFile", 0, Nobody, true}),
    [](const auto& info) { return std::string(info.param.Case); });

TEST_F(SetupFileTest, SymbolicLinkStaysAndItsTargetIsReplaced) {
  const std::vector<uint8_t> old = ConfigBytes({});
  fs::create_directory("asetukset");
  WriteFile("asetukset/oikea.cfg", old);
  fs::create_symlink("asetukset/oikea.cfg", "kr2.cfg");

  const Outcome run = RunSetup("1EE");

  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  // Fatal on failure because read_symlink throws for anything that is not a link.
  ASSERT_TRUE(fs::is_symlink("kr2.cfg"));
  EXPECT_EQ(fs::read_symlink("kr2.cfg"), "asetukset/oikea.cfg");
  EXPECT_EQ(ReadBytes("asetukset/oikea.cfg"), WithSoundOne(old));
  // A temporary file could be left beside the link or beside the target, so both directories are
  // listed.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"asetukset", "kr2.cfg"}));
  std::vector<std::string> inside;
  for (const auto& entry : fs::directory_iterator("asetukset"))
    inside.push_back(entry.path().filename());
  EXPECT_EQ(inside, std::vector<std::string>{"oikea.cfg"}) << "no temporary file left";
}

// Replacing kr2.cfg by a rename would give it a new inode and leave varmuus.cfg with the old
// contents. Both names must therefore show the change, on the same inode with two links. The 1000
// extra bytes check that writing in place keeps the tail.
TEST_F(SetupFileTest, HardLinkedFileChangesForEveryName) {
  std::vector<uint8_t> old = ConfigBytes({});
  old.insert(old.end(), 1000, 0x77);
  WriteFile("kr2.cfg", old);
  fs::create_hard_link("kr2.cfg", "varmuus.cfg");
  const ino_t inode = StatOfFile("kr2.cfg").Inode;

  const Outcome run = RunSetup("1EE");

  EXPECT_EQ(run.ExitCode, 0) << run.Errors;
  EXPECT_EQ(ReadBytes("kr2.cfg"), WithSoundOne(old));
  EXPECT_EQ(ReadBytes("varmuus.cfg"), WithSoundOne(old));
  EXPECT_EQ(StatOfFile("kr2.cfg").Inode, inode);
  EXPECT_EQ(fs::hard_link_count("kr2.cfg"), 2u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"kr2.cfg", "varmuus.cfg"}));
}

// ---- signals while the new file is written ---------------------------------------------

class SignalWhileWritingTest : public SetupFileTest, public ::testing::WithParamInterface<int> {
 protected:
  // Starts setup and sends the signal once its temporary file is there; whether it was.
  bool SignalDuringTheWrite(int signal, int& status) {
    const pid_t child = fork();
    if (child == 0) {
      // An ignored signal stays ignored across exec, and setup respects that, as
      // InheritedIgnoredHangUpStaysIgnored shows. Without the reset, a test run started under
      // nohup would never see SIGHUP end setup.
      for (int s : {SIGINT, SIGTERM, SIGHUP}) ::signal(s, SIG_DFL);
      freopen((io_ + "/in").c_str(), "r", stdin);
      freopen("/dev/null", "w", stdout);
      execl(SETUP_BINARY, SETUP_BINARY, static_cast<char*>(nullptr));
      // Reached only if exec fails. _exit leaves without running the exit handlers or flushing the
      // stdio buffers copied from the test process.
      _exit(127);
    }
    bool caught = false;
    // Polls without sleeping, because the temporary file exists only briefly. waitpid returns 0
    // while setup runs; once setup has ended it reaps it, fills status and ends the loop.
    for (int n = 0; n < 2000000 && !caught && waitpid(child, &status, WNOHANG) == 0; ++n)
      for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename().string().rfind(".kr-replace-", 0) == 0) caught = true;
    // When caught is set, the child has not been reaped yet, so its process id cannot belong to
    // another process.
    if (caught) kill(child, signal);
    // After a signal this waits for the end. Otherwise the second waitpid tells the two cases
    // apart: 0 means the polling ran out with setup still running, so wait for it; an error means
    // the loop already reaped it, and status stands.
    if (caught || waitpid(child, &status, WNOHANG) == 0) waitpid(child, &status, 0);
    return caught;
  }
};

// WIFSIGNALED demands that setup dies by the signal itself; an exit code such as 128 + 15 would
// not pass. The signal can fall before or after the new file takes the name, so either complete
// version is right, but no mixture.
TEST_P(SignalWhileWritingTest, LeavesNoTemporaryFileAndEndsByTheSignal) {
  std::vector<uint8_t> old = ConfigBytes({});
  // 15 MiB, still under the 16 MiB that setup accepts.
  old.resize(15 << 20, 0x33);  // long enough to be caught in the middle
  std::vector<uint8_t> input = {'2', 'E'};
  WriteFile(io_ + "/in", input);
  std::vector<uint8_t> updated = old;
  PutSoundChoice(updated, '2');

  int caught = 0;
  // Whether the temporary file is seen depends on timing: up to ten runs are tried, and three
  // caught ones are enough.
  for (int attempt = 0; attempt < 10 && caught < 3; ++attempt) {
    // Written anew for each attempt, since a run that was not interrupted has already saved the
    // new choice.
    WriteFile("kr2.cfg", old);
    int status = 0;
    if (!SignalDuringTheWrite(GetParam(), status)) continue;
    ++caught;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam()) << "status " << status;
    EXPECT_EQ(Entries(), std::vector<std::string>{"kr2.cfg"});
    const std::vector<uint8_t> now = ReadBytes("kr2.cfg");
    EXPECT_TRUE(now == old || now == updated) << "neither the old nor the new file";
  }
  // Without this the test would pass even if no run had been interrupted.
  EXPECT_GT(caught, 0) << "the write was never caught in the middle";
}

// As under nohup: a hang-up that whoever started setup ignores does not end it.
TEST_F(SetupFileTest, InheritedIgnoredHangUpStaysIgnored) {
  const std::vector<uint8_t> old = ConfigBytes({});
  WriteFile("kr2.cfg", old);
  int answers[2];
  ASSERT_EQ(pipe(answers), 0);
  const pid_t child = fork();
  if (child == 0) {
    ::signal(SIGHUP, SIG_IGN);
    dup2(answers[0], STDIN_FILENO);
    // If setup kept its own copy of the write end, it could never see the end of its input.
    close(answers[1]);
    freopen((io_ + "/out").c_str(), "w", stdout);
    execl(SETUP_BINARY, SETUP_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  // With the parent's read end closed, setup holds the only one, so the write below fails if setup
  // has died.
  close(answers[0]);
  // setup waits at the sound prompt until the answers come.
  for (int i = 0; i < 500 && ReadText(io_ + "/out").find("? ") == std::string::npos; ++i)
    usleep(10000);
  // Sent only after the prompt has appeared, or after about five seconds of waiting (500 times 10
  // ms), so that setup is past its start. The pause that follows gives a wrongly handled signal
  // time to end it.
  kill(child, SIGHUP);
  usleep(200000);
  // A setup that the hang-up ended has closed the pipe.
  const auto oldPipeHandler = ::signal(SIGPIPE, SIG_IGN);
  // With SIGPIPE ignored, a write to a dead setup returns -1 and fails this check instead of
  // killing the test program.
  EXPECT_EQ(write(answers[1], "2E", 2), 2);
  ::signal(SIGPIPE, oldPipeHandler);
  close(answers[1]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  std::vector<uint8_t> expected = old;
  PutSoundChoice(expected, '2');
  EXPECT_EQ(ReadBytes("kr2.cfg"), expected);
}

// sigabbrev_np gives the name without its prefix, such as TERM for SIGTERM, which serves as the
// test name.
INSTANTIATE_TEST_SUITE_P(Signals, SignalWhileWritingTest,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
