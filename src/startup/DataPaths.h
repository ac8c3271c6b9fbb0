// Where the program keeps its files: the per-user data folder, worked out from the environment.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

// Reads one environment variable; nullptr when it is not set.
using EnvLookup = std::function<const char*(const char* name)>;

// The process environment (std::getenv).
const char* ProcessEnv(const char* name);

// $XDG_DATA_HOME/quintara, or $HOME/.local/share/quintara when XDG_DATA_HOME is unset, empty or
// not an absolute path (such a value is to be ignored). nullopt when HOME is unset, empty or
// relative too. The same rule as the history file's (DefaultHistoryPath): its folder.
std::optional<std::filesystem::path> DataFolder(const EnvLookup& env = ProcessEnv);

// Why there is no data folder.
inline constexpr const char* NoHomeFolderMessage = "no home folder: set HOME or XDG_DATA_HOME";

// Creates the folder and any missing parents, each with mode 0700 (the user's data is private).
// True when the folder exists afterwards.
bool MakePrivateFolder(const std::filesystem::path& folder);
