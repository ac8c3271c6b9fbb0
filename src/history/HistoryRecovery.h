// The way out of a history file that fails its checks: the newest backup and the commands.
#pragma once

#include <string>

// Lines for a person facing a refused history file at path: the newest automatic backup that
// can be restored and the command that puts it back, and the command that saves the draws the
// file still holds. No line end after the last line.
std::string RecoveryAdvice(const std::string& path);
