// The per-user data folder and its creation.
#include "platform/DataPaths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// An unset variable and an empty one mean the same.
const char* NonEmpty(const EnvLookup& env, const char* name) {
  const char* value = env(name);
  return value && *value ? value : nullptr;
}

bool IsFolder(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

const char* ProcessEnv(const char* name) { return std::getenv(name); }

std::optional<std::filesystem::path> DataFolder(const EnvLookup& env) {
  if (const char* data = NonEmpty(env, "XDG_DATA_HOME"); data && *data == '/') {
    return std::filesystem::path(data) / "quintara";
  }
  if (const char* home = NonEmpty(env, "HOME")) {
    return std::filesystem::path(home) / ".local" / "share" / "quintara";
  }
  return std::nullopt;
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
