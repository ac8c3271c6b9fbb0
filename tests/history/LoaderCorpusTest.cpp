// Every saved fuzz input of the history loader (seeds and found cases) run through its promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/LoaderChecks.h"

namespace {

using loader_checks::InputKind;
using loader_checks::Verdict;

const std::string FuzzFolder = QUINTARA_GOLDEN_DIR "/../fuzz";

struct Kind {
  const char* folder;  // under corpus/ and regressions/
  InputKind kind;
};

void PrintTo(const Kind& kind, std::ostream* out) {
  *out << kind.folder;
}

const Kind Kinds[] = {
    {"file", InputKind::File},
    {"rows", InputKind::Rows},
    {"journal", InputKind::Journal},
};

std::vector<std::filesystem::path> Inputs(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string Faults(InputKind kind, const loader_checks::PrivateFolder& scratch,
                   const std::string& bytes, Verdict named) {
  return loader_checks::CheckInput(kind, scratch.path(),
                                   reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size(), named);
}

class LoaderCorpusTest : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override { ASSERT_FALSE(scratch.path().empty()) << "no scratch folder"; }
  void TearDown() override { LoadBuiltInHistory(); }
  loader_checks::PrivateFolder scratch;
};

// Each input gives a refusal that names the file, or a valid history loaded whole; the file and
// its folder stay as they were. Seeds named valid-... or refused-... must give just that.
TEST_P(LoaderCorpusTest, EverySavedInputIsRefusedClearlyOrLoadsAValidHistory) {
  const Kind& kind = GetParam();
  int named[3] = {0, 0, 0};
  for (const char* set : {"corpus", "regressions"}) {
    const std::string folder = FuzzFolder + "/" + set + "/" + kind.folder;
    const auto inputs = Inputs(folder);
    if (std::string(set) == "corpus") {
      ASSERT_FALSE(inputs.empty()) << "no seeds in " << folder;
    }
    for (const auto& input : inputs) {
      SCOPED_TRACE(input.string());
      const auto bytes = loader_checks::ReadAll(input.string());
      ASSERT_TRUE(bytes.has_value());
      const Verdict verdict = loader_checks::NamedVerdict(input.filename().string());
      ++named[static_cast<int>(verdict)];
      EXPECT_EQ(Faults(kind.kind, scratch, *bytes, verdict), "");
    }
  }
  // Without both kinds of named seeds a loader that refused (or took) everything would pass.
  EXPECT_GT(named[static_cast<int>(Verdict::Valid)], 0) << "no valid-... seed";
  EXPECT_GT(named[static_cast<int>(Verdict::Refused)], 0) << "no refused-... seed";
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoaderCorpusTest, ::testing::ValuesIn(Kinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                           return std::string(info.param.folder);
                         });

// The checks must be able to fail: a seed run under the opposite name is caught.
TEST(LoaderChecksTest, ASeedUnderTheWrongNameIsCaught) {
  loader_checks::PrivateFolder scratch;
  struct Case {
    InputKind kind;
    const char* seed;
    Verdict claimed;
  };
  const Case cases[] = {
      {InputKind::File, "corpus/file/refused-gap.sqlite3", Verdict::Valid},
      {InputKind::File, "corpus/file/valid-312-draws.sqlite3", Verdict::Refused},
      {InputKind::Rows, "corpus/rows/refused-null-under-rewritten-declaration", Verdict::Valid},
      {InputKind::Journal, "corpus/journal/valid-hot-journal", Verdict::Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    const auto bytes = loader_checks::ReadAll(FuzzFolder + "/" + c.seed);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_NE(Faults(c.kind, scratch, *bytes, c.claimed), "");
  }
  LoadBuiltInHistory();
}

}  // namespace
