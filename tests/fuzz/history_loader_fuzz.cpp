// libFuzzer target for the history loader; QUINTARA_FUZZ_KIND picks how an input becomes files.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/LoaderChecks.h"

#ifndef QUINTARA_FUZZ_KIND
#define QUINTARA_FUZZ_KIND File  // File, Rows or Journal (loader_checks::InputKind)
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One folder for the whole run: made once, emptied before every input.
  static loader_checks::PrivateFolder folder;
  const std::string faults = loader_checks::CheckInput(loader_checks::InputKind::QUINTARA_FUZZ_KIND,
                                                       folder.path(), data, size);
  if (!faults.empty()) {
    std::fprintf(stderr, "history loader broke a promise:\n%s", faults.c_str());
    std::abort();  // libFuzzer keeps the input as a crash
  }
  return 0;
}
