// The data folder and lock file rules, and the private folder creation.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "history/HistoryStore.h"
#include "startup/DataPaths.h"
#include "startup/InstanceLock.h"

namespace {

using Vars = std::map<std::string, std::string>;

// The lookup holds the map by reference and returns pointers into its strings, so the map must
// outlive every use of it. A missing name gives null while an empty value gives "", which lets the
// tables tell unset from empty.
EnvLookup From(const Vars& vars) {
  return [&vars](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

// Turns an absent path into "(none)", so one expected column covers both a path and a refusal.
std::string Shown(const std::optional<std::filesystem::path>& path) {
  return path ? path->string() : "(none)";
}

struct PathCase {
  const char* what;
  Vars vars;
  const char* expected;
};

TEST(DataFolder, FollowsXdgDataHomeThenHome) {
  // An absolute XDG_DATA_HOME wins, and HOME is not needed then. Unset, empty or relative values
  // fall through to HOME, which must itself be absolute: "d" with /home/ann gives
  // /home/ann/.local/share/quintara, but "d" with home/bob gives no folder.
  const PathCase cases[] = {
      {"XDG_DATA_HOME set",
       {{"XDG_DATA_HOME", "/srv/d"}, {"HOME", "/home/ann"}},
       "/srv/d/quintara"},
      {"XDG_DATA_HOME empty",
       {{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}},
       "/home/ann/.local/share/quintara"},
      {"XDG_DATA_HOME unset", {{"HOME", "/home/ann"}}, "/home/ann/.local/share/quintara"},
      {"XDG_DATA_HOME relative is ignored",
       {{"XDG_DATA_HOME", "d"}, {"HOME", "/home/ann"}},
       "/home/ann/.local/share/quintara"},
      {"XDG_DATA_HOME alone", {{"XDG_DATA_HOME", "/srv/d"}}, "/srv/d/quintara"},
      {"HOME empty", {{"HOME", ""}}, "(none)"},
      {"HOME relative", {{"HOME", "home/bob"}}, "(none)"},
      {"both relative", {{"XDG_DATA_HOME", "d"}, {"HOME", "home/bob"}}, "(none)"},
      {"trailing slashes", {{"XDG_DATA_HOME", "/srv/d//"}}, "/srv/d/quintara"},
      {"nothing", {}, "(none)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shown(DataFolder(From(c.vars))), c.expected) << c.what;
    // The one rule: the history file lives in exactly this folder, or nowhere.
    const std::string history = DefaultHistoryPath(From(c.vars));
    // An empty history path stands for no folder, so it is mapped to the same "(none)" before the
    // comparison.
    EXPECT_EQ(history.empty() ? "(none)" : std::filesystem::path(history).parent_path().string(),
              c.expected)
        << c.what;
  }
}

// One lock for one history: a program started without the session's runtime folder (cron, ssh)
// must meet the same lock as one started with it.
TEST(InstanceLockPath, IsBesideTheHistoryWhateverTheRuntimeFolder) {
  // Each runtime value here is set, empty, unset or relative, and none of them shows up in the
  // expected path.
  const PathCase cases[] = {
      {"runtime folder set",
       {{"XDG_RUNTIME_DIR", "/run/user/7"}, {"XDG_DATA_HOME", "/srv/d"}},
       "/srv/d/quintara/quintara.lock"},
      {"runtime empty",
       {{"XDG_RUNTIME_DIR", ""}, {"XDG_DATA_HOME", "/srv/d"}},
       "/srv/d/quintara/quintara.lock"},
      {"runtime unset", {{"HOME", "/home/ann"}}, "/home/ann/.local/share/quintara/quintara.lock"},
      {"runtime relative is ignored",
       {{"XDG_RUNTIME_DIR", "run"}, {"HOME", "/home/ann"}},
       "/home/ann/.local/share/quintara/quintara.lock"},
      {"runtime unset, HOME relative", {{"HOME", "home/bob"}}, "(none)"},
      {"nothing", {}, "(none)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shown(InstanceLockPath(From(c.vars))), c.expected) << c.what;
  }
}

// The default lookup must be the real environment, not some copy taken earlier.
class ProcessEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_DATA_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
      // The value is copied because a later setenv or unsetenv may invalidate the pointer getenv
      // returned. A name that was unset gets no entry.
      if (const char* v = std::getenv(name)) saved_[name] = v;
    }
  }
  void TearDown() override {
    for (const char* name : {"XDG_DATA_HOME", "XDG_RUNTIME_DIR", "HOME"}) {
      auto it = saved_.find(name);
      if (it == saved_.end()) {
        // No entry means the variable was unset before the test; restoring it as "" would be a
        // different state.
        unsetenv(name);
      } else {
        setenv(name, it->second.c_str(), 1);
      }
    }
  }
  Vars saved_;
};

TEST_F(ProcessEnvironment, DefaultsReadTheProcessEnvironment) {
  setenv("HOME", "/home/bob", 1);
  unsetenv("XDG_RUNTIME_DIR");
  setenv("XDG_DATA_HOME", "/srv/x", 1);
  EXPECT_EQ(Shown(DataFolder()), "/srv/x/quintara");
  // Changed after a first lookup, so a value cached by that call would fail the next check.
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(Shown(DataFolder()), "/home/bob/.local/share/quintara");
  EXPECT_EQ(Shown(InstanceLockPath()), "/home/bob/.local/share/quintara/quintara.lock");
  setenv("XDG_RUNTIME_DIR", "/run/user/9", 1);
  EXPECT_EQ(Shown(InstanceLockPath()), "/home/bob/.local/share/quintara/quintara.lock");
}

class PrivateFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer, which afterwards
    // holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "qplatformXXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    oldMask_ = umask(022);  // the usual mask, under which plain creation would give 0755
  }
  void TearDown() override {
    // The mask belongs to the whole process, so later tests would inherit 022 without this.
    umask(oldMask_);
    std::filesystem::remove_all(root_);
  }
  // Masking with 07777 drops the file type and keeps the permission and special bits: 040700
  // becomes 0700. If stat fails, the zeroed struct gives 0, which matches no expected mode.
  static mode_t ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    EXPECT_EQ(stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
  }
  std::filesystem::path root_;
  mode_t oldMask_ = 0;
};

TEST_F(PrivateFolder, CreatesEveryMissingLevelPrivate) {
  const auto folder = root_ / "a" / "b" / "quintara";
  ASSERT_TRUE(MakePrivateFolder(folder));
  // The parents are checked too, since making only the last level private would leave "a" and "b"
  // at 0755.
  for (const auto& level : {root_ / "a", root_ / "a" / "b", folder}) {
    EXPECT_TRUE(std::filesystem::is_directory(level)) << level;
    EXPECT_EQ(ModeOf(level), 0700u) << level;
  }
  // An existing folder is fine, and its mode is left as it is.
  chmod(folder.c_str(), 0750);
  EXPECT_TRUE(MakePrivateFolder(folder));
  // 0750 is neither the private 0700 nor the mask's 0755, so a reset to either would show.
  EXPECT_EQ(ModeOf(folder), 0750u);
}

TEST_F(PrivateFolder, FailsWhereAFileStandsInTheWay) {
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // calls below.
  std::ofstream(root_ / "file") << "x";
  EXPECT_FALSE(MakePrivateFolder(root_ / "file"));
  // Here the file blocks a parent level rather than the target itself.
  EXPECT_FALSE(MakePrivateFolder(root_ / "file" / "quintara"));
}

}  // namespace
