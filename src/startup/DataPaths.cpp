// The per-user data folder and its creation.
#include "startup/DataPaths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "history/HistoryStore.h"

namespace {

bool IsFolder(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

const char* ProcessEnv(const char* name) {
  return std::getenv(name);
}

std::optional<std::filesystem::path> DataFolder(const EnvLookup& env) {
  // One rule for the history file, the lock and the tools: the history file's folder.
  const std::string history = DefaultHistoryPath(env);
  if (history.empty()) return std::nullopt;
  return std::filesystem::path(history).parent_path();
}

bool MakePrivateFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return false;
  // One level at a time, so that every folder we create gets 0700 rather than the 0777 (less the
  // umask) of std::filesystem::create_directories.
  std::filesystem::path partial;
  for (const auto& part : folder) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return IsFolder(folder);
}
