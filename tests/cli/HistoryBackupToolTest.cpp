// The real programs on backups, undo, restore, salvage, special files, the lock, the size limit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "analyses/CraftedHistory.h"
#include "cli/ToolRuns.h"
#include "e2e/Process.h"
#include "history/DrawHistory.h"
#include "startup/InstanceLock.h"

namespace {

using namespace std::chrono_literals;

// Runs the built programs as child processes against a history in a scratch folder and judges them
// by exit status, output and the files they leave. RunProgram starts a program with the scratch
// environment and collects its Outcome; Run does so for the history tool, and Exported turns the
// current history into text that can be compared. Most tests first import a crafted CSV, since
// that is what creates the history file, then provoke a refusal and check that the file's bytes
// are the same as before. The lock tests hold the lock from this process or from a running
// quintara.
class BackupTool : public ::testing::Test {
 protected:
  Outcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                     std::map<std::string, std::string> env = {}) {
    // A number per run gives each its own output files, so a later run does not overwrite what an
    // earlier one printed.
    const std::string n = std::to_string(runs_++);
    // merge adds only the keys that env lacks, so a test's own value wins over the scratch one,
    // even when it is an empty string.
    env.merge(scratch_.Environment());
    return RunToEnd(program, args, env, scratch_.Path("out" + n), scratch_.Path("err" + n));
  }
  Outcome Run(const std::vector<std::string>& args) { return RunProgram(Tool(), args); }
  static std::string Tool() { return std::string(QUINTARA_BINARY_DIR) + "/tools/quintara-history"; }

  // Where the programs put the history under the scratch environment; tests read, damage and
  // compare this file directly.
  std::string History() const {
    return (scratch_.Path("data") / "quintara" / "history.sqlite3").string();
  }
  // Replaces an existing file, and the name may lead into a subfolder that already exists. The
  // stream is a temporary, closed at the end of its statement, so the text is on disk before the
  // path is returned.
  std::string File(const std::string& name, const std::string& text) {
    std::ofstream(scratch_.Path(name), std::ios::binary) << text;
    return scratch_.Path(name).string();
  }
  std::string Path(const std::string& name) const { return scratch_.Path(name).string(); }
  // The draws lines of an export (without the header).
  std::string Exported() {
    const Outcome o = Run({"export"});
    EXPECT_EQ(o.status, "exit 0") << o.err;
    return o.out;
  }

  e2e::Scratch scratch_;
  int runs_ = 0;
};

// Importing the wrong file is undone with one command.
TEST_F(BackupTool, AMistakenImportIsUndoneWithOneCommand) {
  ASSERT_EQ(Run({"import", File("right.csv", CsvOf(crafted::Background(400, 26)))}).status,
            "exit 0");
  const std::string right = Exported();
  // The first import replaced nothing, so there is nothing to keep yet.
  Outcome o = Run({"backups"});
  EXPECT_EQ(o.status, "exit 0");
  EXPECT_EQ(o.out.find("no backups in "), 0u) << o.out;

  ASSERT_EQ(Run({"import", File("wrong.csv", CsvOf(crafted::Background(350, 3)))}).status,
            "exit 0");
  // If both imports exported the same text, the comparison after the restore would prove nothing.
  ASSERT_NE(Exported(), right);
  o = Run({"backups"});
  EXPECT_EQ(o.status, "exit 0");
  // The second import kept the 400 draws it replaced, as backup 1 and, by the line count below,
  // the only one.
  EXPECT_EQ(o.out.rfind("1  ", 0), 0u) << o.out;
  EXPECT_NE(o.out.find("  400 draws, newest draw 400 on "), std::string::npos) << o.out;
  EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << o.out;

  o = Run({"restore", "--backup", "1"});
  ASSERT_EQ(o.status, "exit 0") << o.err;
  // Which file "backup 1" is, and when it was taken, comes first.
  EXPECT_EQ(o.out.find("restoring backup 1, taken 20"), 0u) << o.out;
  EXPECT_NE(o.out.find("/backups/history-"), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("\nrestored 400 draws"), std::string::npos) << o.out;
  EXPECT_EQ(Exported(), right);
  // The wrong history is itself kept, so the undo can be undone.
  o = Run({"backups"});
  const std::size_t second = o.out.find("\n2  ");
  ASSERT_NE(second, std::string::npos) << o.out;
  EXPECT_LT(o.out.find("  350 draws, newest draw 350 on "), second) << o.out;
  EXPECT_GT(o.out.find("  400 draws, newest draw 400 on "), second) << o.out;
  // A number beyond the list is refused and leaves the history alone.
  EXPECT_EQ(Run({"restore", "--backup", "9"}).status, "exit 2");
  EXPECT_EQ(Exported(), right);
}

TEST_F(BackupTool, BackupAndRestoreGiveTheHistoryBack) {
  ASSERT_EQ(Run({"backup", Path("b.sqlite3")}).status, "exit 2") << "no history file yet";
  ASSERT_EQ(Run({"import", File("a.csv", CsvOf(crafted::Background(420, 5)))}).status, "exit 0");
  // Compared as exported draws, not as bytes: a restored database has to hold the same draws, not
  // be the same file.
  const std::string before = Exported();
  Outcome o = Run({"backup", Path("b.sqlite3")});
  ASSERT_EQ(o.status, "exit 0") << o.err;
  ASSERT_EQ(Run({"import", File("c.csv", CsvOf(crafted::Background(500, 9)))}).status, "exit 0");
  o = Run({"restore", Path("b.sqlite3")});
  ASSERT_EQ(o.status, "exit 0") << o.err;
  EXPECT_EQ(Exported(), before);

  // Never onto the history file, whatever the name.
  const auto bytes = e2e::ReadText(History());
  // Three ways to reach one file: its plain path, a symbolic link and a path with a detour through
  // the parent folder. Comparing names alone would miss the last two, and the backup would
  // overwrite its own source. The message repeats the path as it was given.
  ASSERT_EQ(::symlink(History().c_str(), Path("link").c_str()), 0);
  for (const std::string& target :
       {History(), Path("link"), Path("data/quintara/../quintara/history.sqlite3")}) {
    o = Run({"backup", target});
    EXPECT_EQ(o.status, "exit 2") << target << ": " << o.err;
    EXPECT_NE(o.err.find(target + " is the history file"), std::string::npos) << o.err;
    EXPECT_EQ(e2e::ReadText(History()), bytes);
  }
  // Restoring the history from itself is refused as well, here through the link.
  o = Run({"restore", Path("link")});
  EXPECT_EQ(o.status, "exit 2") << o.err;
  EXPECT_NE(o.err.find("is the history file"), std::string::npos) << o.err;

  // A file that is no history is refused before anything happens.
  o = Run({"restore", File("junk.sqlite3", "not a database at all, just text")});
  EXPECT_EQ(o.status, "exit 2");
  EXPECT_NE(o.err.find("not an SQLite database"), std::string::npos) << o.err;
  EXPECT_EQ(e2e::ReadText(History()), bytes);
}

TEST_F(BackupTool, RestoreAndImportAreRefusedWhileTheLockIsHeldAndSayByWhom) {
  ASSERT_EQ(Run({"import", File("a.csv", CsvOf(crafted::Background(400, 1)))}).status, "exit 0");
  ASSERT_EQ(Run({"backup", Path("b.sqlite3")}).status, "exit 0");
  // The lock file lies in the history's own folder, which the import above has created.
  const std::string lockFile = Path("data") + "/quintara/quintara.lock";
  const std::string csv = File("c.csv", CsvOf(crafted::Background(400, 2)));
  const struct {
    const char* holder;
    const char* message;
  } holders[] = {
      {"quintara", "quintara is running; close it first"},
      {"quintara-history import", "another quintara-history import is running"},
  };
  // Read once before the loop: nothing that runs under either holder may change the file.
  const auto bytes = e2e::ReadText(History());
  for (const auto& h : holders) {
    SCOPED_TRACE(h.holder);
    // The holder's name decides the message: quintara has to be closed, while another tool run is
    // named with its command.
    InstanceLock held({lockFile}, h.holder);  // this process holds it; the tool is another
    ASSERT_EQ(held.Acquire(), LockOutcome::Acquired);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"import", csv},
                                                 {"restore", Path("b.sqlite3")},
                                                 {"restore", "--backup", "1"}}) {
      const Outcome o = Run(args);
      EXPECT_EQ(o.status, "exit 1") << args[0];
      // Import adds a second line about the history being unchanged; both forms of restore print
      // only the reason.
      const std::string after =
          args[0] == "import" ? "Nothing was imported; the history is unchanged.\n" : "";
      EXPECT_EQ(o.err, std::string("quintara-history: ") + h.message + "\n" + after);
    }
    // A backup only reads the history, so it needs no lock and works while another program holds
    // it.
    EXPECT_EQ(Run({"backup", Path("b2.sqlite3")}).status, "exit 0") << "reading goes on";
    EXPECT_EQ(e2e::ReadText(History()), bytes);
  }
}

TEST_F(BackupTool, SalvageWritesWhatADamagedFileStillHolds) {
  ASSERT_EQ(Run({"import", File("a.csv", CsvOf(crafted::Background(5000, 4)))}).status, "exit 0");
  std::string bytes = e2e::ReadText(History());
  // Whole 4096-byte pages, the default page size of SQLite. The middle one lies away from the file
  // header in page 0 and from the last pages; a file of 101 pages would lose page 50.
  const std::size_t page = 4096, middle = bytes.size() / page / 2;
  // Same length in and out, so the file keeps its size and only the content of one page is lost.
  bytes.replace(middle * page, page, std::string(page, '\xA5'));
  File("data/quintara/history.sqlite3", bytes);
  const Outcome checked = Run({"check"});
  EXPECT_EQ(checked.status, "exit 2");
  // The way out, named by check as by the program's message.
  EXPECT_NE(checked.err.find("quintara refuses to start with it; it is left as it is.\n"
                             "There is no automatic backup of it.\n"
                             "To keep the draws it still holds, as CSV:\n"
                             "    quintara-history salvage FILE.csv\n"),
            std::string::npos)
      << checked.err;

  Outcome o = Run({"salvage", Path("s.csv")});
  ASSERT_EQ(o.status, "exit 0") << o.err;
  // The summary goes to the error stream because the CSV itself goes to the named file.
  EXPECT_EQ(o.err.find("salvaged "), 0u) << o.err;
  EXPECT_NE(o.err.find("; lost "), std::string::npos) << o.err;
  const std::string csv = e2e::ReadText(Path("s.csv"));
  // Draws from both sides of the damage must be there: the first draw, a comment line that marks a
  // gap, and draw 5000 after it. Stopping at the first unreadable page would lose the last.
  EXPECT_EQ(csv.find("draw,date,n1,n2,n3,n4,n5\n1,1993-04-28,"), 0u);
  EXPECT_NE(csv.find("\n# draws "), std::string::npos);
  EXPECT_NE(csv.find("\n5000,"), std::string::npos);
  // Importing it as it is stops at the gap's line and changes nothing.
  o = Run({"import", Path("s.csv")});
  EXPECT_EQ(o.status, "exit 2");
  // These bytes are the damaged ones: neither salvage nor the refused import may repair or replace
  // the file.
  EXPECT_EQ(e2e::ReadText(History()), bytes);
  // Not onto the history file itself.
  o = Run({"salvage", History()});
  EXPECT_EQ(o.status, "exit 2");
  EXPECT_EQ(e2e::ReadText(History()), bytes);
}

// A FIFO in the journal's place hung every reader: now each program says so at once.
TEST_F(BackupTool, AFifoJournalIsRefusedAtOnceByEveryProgram) {
  ASSERT_EQ(Run({"import", File("a.csv", CsvOf(crafted::Background(400, 6)))}).status, "exit 0");
  // SQLite looks for a rollback journal under the database's name with this ending, so whatever
  // stands there concerns every program that opens the history.
  const std::string journal = History() + "-journal";
  // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody does
  // here; a program that simply opened it would not return.
  ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0);
  const std::string named = "its journal " + journal + " is a FIFO (named pipe)";
  for (const std::vector<std::string>& args : {std::vector<std::string>{"check"},
                                               {"export"},
                                               {"import", Path("a.csv")},
                                               {"backup", Path("b.sqlite3")},
                                               {"salvage", Path("s.csv")}}) {
    // Reading and writing commands alike must stop with the same reason, which names the journal's
    // path and its kind.
    const Outcome o = Run(args);
    EXPECT_EQ(o.status, "exit 2") << args[0];
    EXPECT_NE(o.err.find(named), std::string::npos) << args[0] << ": " << o.err;
  }
  // The snapshot program gives the same reason but ends with 1, where the history tool ends with
  // 2.
  const Outcome snap = RunProgram(e2e::SnapPath(), {"-o", Path("x.png")});
  EXPECT_EQ(snap.status, "exit 1");
  EXPECT_NE(snap.err.find(named), std::string::npos) << snap.err;
  struct stat st {};
  // lstat looks at the entry itself without opening it: the FIFO must still be there, neither
  // deleted nor replaced by a regular file.
  ASSERT_EQ(::lstat(journal.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// ulimit -f killed the import with SIGXFSZ (exit 153); now it says why and writes nothing.
TEST_F(BackupTool, TheFileSizeLimitIsReportedNotFatal) {
  // Written by this process, before and outside the limit, which applies only to the shell below
  // and what it starts.
  const std::string csv = File("big.csv", CsvOf(crafted::Background(30000, 7)));
  // The limit is 64 blocks, 32 KiB where a block is 512 bytes, too little for 30000 draws. exec
  // replaces the shell, so the status is the tool's own. The two paths are passed as arguments and
  // not pasted into the script, so they need no escaping.
  const Outcome o =
      RunProgram("/bin/sh", {"-c", "ulimit -f 64 && exec \"$0\" import \"$1\"", Tool(), csv});
  EXPECT_EQ(o.status, "exit 1") << o.err;
  EXPECT_NE(o.err.find("the file size limit was reached"), std::string::npos) << o.err;
  // The import fails part of the way through its writing, yet no half-made history may remain to
  // be taken for a real one.
  EXPECT_FALSE(std::filesystem::exists(History()));
}

// HOME=home/bob put the lock beside the working folder and refused every save later on.
TEST_F(BackupTool, ARelativeHomeIsRefusedAtStartWithTheReason) {
  // An empty XDG_DATA_HOME counts as unset, which leaves HOME to decide; it must be listed here or
  // the scratch value would be filled in. The relative HOME is then treated like none at all.
  const std::map<std::string, std::string> env = {{"HOME", "home/bob"}, {"XDG_DATA_HOME", ""}};
  const Outcome snap = RunProgram(e2e::SnapPath(), {"-o", Path("x.png")}, env);
  EXPECT_EQ(snap.status, "exit 1");
  EXPECT_EQ(snap.err, "quintara-snap: no home folder: set HOME or XDG_DATA_HOME\n");
  // Commands that write and commands that only read must both refuse, since they look for the
  // history in the same place.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"restore", "--backup", "1"}, {"check"}, {"backups"}}) {
    const Outcome o = RunProgram(Tool(), args, env);
    EXPECT_EQ(o.status, "exit 2") << args[0];
    EXPECT_EQ(o.err.find("quintara-history: no home folder: set HOME or XDG_DATA_HOME"), 0u)
        << o.err;
  }
  EXPECT_FALSE(std::filesystem::exists("home/bob")) << "created relative to the working folder";
}

// While quintara runs, a snap may look but not save.
TEST_F(BackupTool, ASnapThatWouldSaveIsRefusedWhileQuintaraRuns) {
  ASSERT_EQ(Run({"import", File("a.csv", CsvOf(crafted::Background(400, 8)))}).status, "exit 0");
  const auto bytes = e2e::ReadText(History());
  InstanceLock quintara({Path("data") + "/quintara/quintara.lock"}, "quintara");
  ASSERT_EQ(quintara.Acquire(), LockOutcome::Acquired);
  // A new draw of 1 2 3 4 5, picked on the first column of the grid (a save of an unchanged
  // draw would write nothing).
  const std::vector<std::string> saving = {
      "-o",           Path("x.png"),  "button:1006",  "button:1022",  "button:1020", "click:85,151",
      "click:85,190", "click:85,229", "click:85,268", "click:85,307", "button:1000"};
  // The steps are counted after the output option: three buttons, five clicks, then button:1000 as
  // step 9. The message names that step and its text, so a long command line can be corrected.
  Outcome o = RunProgram(e2e::SnapPath(), saving);
  EXPECT_EQ(o.status, "exit 1");
  EXPECT_EQ(o.err,
            "quintara-snap: step 9 \"button:1000\" would save the history: quintara is "
            "running; close it first\n");
  EXPECT_EQ(e2e::ReadText(History()), bytes);
  // The same lock does not matter to a snap whose steps save nothing.
  o = RunProgram(e2e::SnapPath(), {"-o", Path("y.png"), "button:1006"});
  EXPECT_EQ(o.status, "exit 0") << o.err;
  // The same steps succeed once the lock is free, so the lock was the only thing in their way.
  quintara.Release();
  o = RunProgram(e2e::SnapPath(), saving);
  EXPECT_EQ(o.status, "exit 0") << o.err;
}

// One lock beside the history, whatever the environment: programs started without the session's
// runtime folder (cron, sudo -u, ssh) meet quintara's lock; one that cannot be made stops
// quintara, which never runs unlocked.
TEST_F(BackupTool, OneLockBesideTheHistoryWhateverTheEnvironmentAndNeverUnlocked) {
  // SDL then draws offscreen and in software, so quintara runs on a machine without a display.
  const std::map<std::string, std::string> offscreen = {{"SDL_VIDEODRIVER", "offscreen"},
                                                        {"SDL_RENDER_DRIVER", "software"},
                                                        {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};
  auto env = offscreen;
  // Needed because the child below is started directly and not through RunProgram, which would add
  // the scratch environment itself.
  env.merge(scratch_.Environment());
  const std::string lock = Path("data") + "/quintara/quintara.lock";
  auto withoutRuntime = offscreen;
  // Set to empty and not just left out: a missing key would be filled from the scratch environment
  // if that has one.
  withoutRuntime["XDG_RUNTIME_DIR"] = "";
  ASSERT_EQ(Run({"import", File("a.csv", CsvOf(crafted::Background(400, 8)))}).status, "exit 0");
  const std::string imported = e2e::ReadText(History());
  {
    // In a block of its own, so this first quintara is gone before the lock file is replaced by a
    // folder below.
    e2e::Child first(e2e::QuintaraPath(), {}, env, Path("first.out"), Path("first.err"));
    ASSERT_TRUE(first.Started());
    // It has the lock once it has written its name into the lock file.
    for (int i = 0; i < 6000 && first.Running(); ++i) {
      // Waits up to 60 seconds, 6000 times 10 ms, and stops early if the child ends. The file can
      // exist before the name is in it, so its content decides; starting the second program sooner
      // could let that one take the lock.
      if (std::filesystem::exists(lock) && e2e::ReadText(lock) == "quintara\n") break;
      std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(first.Running()) << first.Err();
    ASSERT_EQ(e2e::ReadText(lock), "quintara\n");
    // A second start is not an error: it ends with 0 and says why, although it has no runtime
    // folder and the first one may.
    const Outcome second = RunProgram(e2e::QuintaraPath(), {}, withoutRuntime);
    EXPECT_EQ(second.status, "exit 0") << "a second start ends at once";
    EXPECT_EQ(second.err.find("quintara: already running"), 0u) << second.err;
    const Outcome import = RunProgram(
        Tool(), {"import", File("b.csv", CsvOf(crafted::Background(400, 9)))}, withoutRuntime);
    EXPECT_EQ(import.status, "exit 1");
    EXPECT_EQ(import.err,
              "quintara-history: quintara is running; close it first\n"
              "Nothing was imported; the history is unchanged.\n");
    EXPECT_EQ(e2e::ReadText(History()), imported);
    // The lock file is no output either.
    for (const char* command : {"export", "backup", "salvage"}) {
      // These three take a file to write to. Writing over the lock file would wipe the holder's
      // name, which is checked again after the loop.
      const Outcome o = Run({command, lock});
      EXPECT_EQ(o.status, "exit 2") << command << ": " << o.err;
      EXPECT_NE(o.err.find("the history's lock file"), std::string::npos) << command << o.err;
    }
    EXPECT_EQ(e2e::ReadText(lock), "quintara\n");
    first.Signal(SIGTERM);
    // Waits for the real end, so that the process holds no lock when the next steps begin.
    ASSERT_TRUE(first.Wait(60s).has_value());
  }
  std::filesystem::remove(lock);
  // A folder under the lock's name cannot be opened for writing as a file, so no lock can be made,
  // whoever runs the test.
  std::filesystem::create_directory(lock);
  // Without a lock quintara must stop with 1 and name the path, unlike the second start above,
  // which found the lock held and ended with 0.
  const Outcome refused = RunProgram(e2e::QuintaraPath(), {}, offscreen);
  EXPECT_EQ(refused.status, "exit 1");
  EXPECT_EQ(refused.err.find("quintara: no instance lock can be taken: "), 0u) << refused.err;
  EXPECT_NE(refused.err.find(lock), std::string::npos) << refused.err;
  // The CSV is the one written for the refused import above. The tool follows the same rule:
  // without a lock it imports nothing.
  const Outcome import = Run({"import", Path("b.csv")});
  EXPECT_EQ(import.status, "exit 1");
  EXPECT_NE(import.err.find("no instance lock can be taken"), std::string::npos) << import.err;
}

}  // namespace
