// Where the program keeps its files: the per-user data folder, worked out from the environment.
#pragma once

// Depends on the standard library only, so any layer that needs the folder can use it.
#include <filesystem>
#include <functional>
#include <optional>

// Reads one environment variable; nullptr when it is not set.
using EnvLookup = std::function<const char*(const char* name)>;

// The process environment (std::getenv).
const char* ProcessEnv(const char* name);

// $XDG_DATA_HOME/quintara, or $HOME/.local/share/quintara when XDG_DATA_HOME is unset, empty or
// not an absolute path (such a value is to be ignored). nullopt when HOME is unset or empty too.
std::optional<std::filesystem::path> DataFolder(const EnvLookup& env = ProcessEnv);

// Creates the folder and any missing parents, each with mode 0700 (the user's data is private).
// True when the folder exists afterwards.
bool MakePrivateFolder(const std::filesystem::path& folder);
