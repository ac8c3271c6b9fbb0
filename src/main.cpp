// quintara: its command line, then the desktop program on the SDL backend.
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/SdlPlatform.h"
#include "startup/DesktopProgram.h"

namespace {

constexpr const char* Usage =
    "usage: quintara [--help | --version]\n"
    "The Quintara Lottery Analyzer: the draw history of the five-number game and its analyses,\n"
    "in one window. It takes no other arguments; see quintara(1).\n"
    "  --help     this text\n"
    "  --version  the version\n"
    "One copy runs per user: a second start brings its window to the front and ends (exit 0).\n"
    "Exit status: 0 closed normally or another copy runs, 1 it could not start, 2 bad usage.\n";

// --help and --version answer and end; nullopt: start the program.
std::optional<int> CommandLine(int argc, char** argv) {
  // Covers argc 0 as well as 1, so argv[1] below is read only when an argument exists.
  if (argc < 2) return std::nullopt;
  const std::string_view arg = argv[1];
  if (argc == 2 && (arg == "--help" || arg == "-h")) {
    std::fputs(Usage, stdout);
    return 0;
  }
  if (argc == 2 && arg == "--version") {
    std::printf("quintara %s\n", QUINTARA_VERSION);
    return 0;
  }
  // Options count only when alone: "--help x" has argc 3, matches neither test above, and is
  // reported by its second argument, x.
  std::fprintf(stderr, "quintara: unknown argument %s (see --help)\n", argv[argc == 2 ? 1 : 2]);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Tests whether there is a value, not the value itself: the 0 from --help still ends the program
  // here, and only nullopt goes on.
  if (const std::optional<int> done = CommandLine(argc, argv)) return *done;
  // Constructed after the command line is settled, so --help, --version and usage errors end
  // without a platform object.
  SdlPlatform platform;
  return RunDesktopProgram(platform);
}
