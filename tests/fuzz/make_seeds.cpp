// Writes and checks the seed corpus of the history loader fuzz targets (tests/fuzz/corpus/<kind>/).
// Names starting with valid- or refused- say what the loader must make of the seed.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/LoaderChecks.h"

namespace {

using loader_checks::BuildRowsFile;
using loader_checks::InputKind;

std::string Bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s.push_back(static_cast<char>(b));
  return s;
}

// Rows inputs (see BuildRowsFile): choices, count word, then edits.
const std::string Rows312 = Bytes({0x00, 0x04, 0x00});            // 308 + 4 draws, as they come
const std::string Rows312SmallPages = Bytes({0x10, 0x04, 0x00});  // the same in 512-byte pages
const std::string RowsBadNumber = Rows312 + Bytes({0, 0x10, 0, 0, 27});  // draw 17's n1 is 27
const std::string RowsBadNumberSmallPages = Rows312SmallPages + Bytes({0, 0x10, 0, 0, 27});
// Draw 101 deleted and a draw 313 added: 312 rows with a gap.
const std::string RowsGap = Rows312 + Bytes({3, 100, 0, 0, 5, 0, 0, 0, 0, 1});

std::string Built(const std::string& rows) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(rows.data());
  loader_checks::BuiltFile built = BuildRowsFile(data, rows.size());
  if (!built.failure.empty()) {
    std::fprintf(stderr, "cannot build a seed: %s\n", built.failure.c_str());
    std::exit(1);
  }
  return built.bytes;
}

bool Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
  std::fprintf(stderr, "%s: %s\n", sql, error ? error : "?");
  sqlite3_free(error);
  return false;
}

// A history file made from rows and the hot journal an unfinished save leaves: the file is copied
// while a transaction that spilled pages into it is still open, so the copy's journal is hot.
std::pair<std::string, std::string> HotJournalPair(const std::string& folder,
                                                   const std::string& rows) {
  const std::string path = folder + "/saving.sqlite3";
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (!loader_checks::WriteNew(path, Built(rows))) std::exit(1);
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::exit(1);
  std::pair<std::string, std::string> pair;
  if (!Exec(db,
            "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 2; BEGIN;"
            "UPDATE draws SET n1 = n2, n2 = n1 WHERE draw % 2 = 0")) {
    std::exit(1);
  }
  pair.first = loader_checks::ReadAll(path).value_or("");
  pair.second = loader_checks::ReadAll(path + "-journal").value_or("");
  Exec(db, "ROLLBACK");
  sqlite3_close(db);
  std::filesystem::remove(path, ec);
  if (pair.first == Built(rows) || pair.second.empty()) {
    std::fprintf(stderr, "the transaction did not spill into the file\n");
    std::exit(1);
  }
  return pair;
}

std::string JournalInput(const std::string& file, const std::string& journal) {
  if (file.size() > 0xFFFF) std::exit(1);
  return Bytes({static_cast<int>(file.size() & 0xFF), static_cast<int>(file.size() >> 8)}) + file +
         journal;
}

struct Seed {
  InputKind kind;
  std::string name;
  std::string bytes;
};

const char* Folder(InputKind kind) {
  switch (kind) {
    case InputKind::File: return "file";
    case InputKind::Rows: return "rows";
    default: return "journal";
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds <corpus folder>\n");
    return 2;
  }
  const std::string corpus = argv[1];
  loader_checks::PrivateFolder scratch;

  std::string wal = Built(Rows312);
  wal[18] = wal[19] = 2;
  const auto [hotFile, hotJournal] = HotJournalPair(scratch.path(), Rows312SmallPages);
  // The save would not have made it good: the committed state has the bad draw.
  const auto [badFile, badJournal] = HotJournalPair(scratch.path(), RowsBadNumberSmallPages);
  std::string brokenJournal = hotJournal;
  for (std::size_t i = 512; i < brokenJournal.size(); i += 7) brokenJournal[i] ^= 0x5A;

  const std::vector<Seed> seeds = {
      {InputKind::File, "refused-empty", ""},
      {InputKind::File, "refused-text.csv", "draw,n1,n2,n3,n4,n5\n1,6,8,14,22,26\n"},
      {InputKind::File, "valid-312-draws.sqlite3", Built(Rows312)},
      {InputKind::File, "valid-312-draws-small-pages.sqlite3", Built(Rows312SmallPages)},
      {InputKind::File, "refused-bad-number.sqlite3", Built(RowsBadNumber)},
      {InputKind::File, "refused-gap.sqlite3", Built(RowsGap)},
      {InputKind::File, "refused-wal.sqlite3", wal},
      {InputKind::Rows, "valid-312", Rows312},
      {InputKind::Rows, "valid-32767", Bytes({0xC0, 0xFF, 0x03})},
      {InputKind::Rows, "refused-311", Bytes({0x00, 0x03, 0x00})},
      {InputKind::Rows, "refused-32768", Bytes({0xC0, 0xFF, 0x04})},
      {InputKind::Rows, "refused-bad-number", RowsBadNumber},
      {InputKind::Rows, "refused-gap", RowsGap},
      // NULL as draw 6's n1 in a table declared without NOT NULL, then declared as history files
      // do.
      {InputKind::Rows, "refused-null-under-rewritten-declaration",
       Bytes({0x04, 0x04, 0x00, 2, 5, 0, 0, 4, 0})},
      {InputKind::Rows, "refused-index", Bytes({0x08, 0x00, 0x04, 0x00})},
      {InputKind::Rows, "refused-application-id",
       Bytes({0x03, 0x31, 0x41, 0x54, 0x52, 1, 0, 0, 0, 0x04, 0})},
      {InputKind::Rows, "valid-free-page-auto-vacuum", Bytes({0x28, 0x07, 0x04, 0x00})},
      {InputKind::Journal, "valid-hot-journal", JournalInput(hotFile, hotJournal)},
      {InputKind::Journal, "valid-no-journal", JournalInput(Built(Rows312SmallPages), "")},
      {InputKind::Journal, "damaged-hot-journal", JournalInput(hotFile, brokenJournal)},
      {InputKind::Journal, "refused-hot-journal-bad-number", JournalInput(badFile, badJournal)},
  };

  int bad = 0;
  for (const Seed& seed : seeds) {
    const std::string folder = corpus + "/" + Folder(seed.kind);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + seed.name;
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (!loader_checks::WriteNew(path, seed.bytes)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(seed.bytes.data());
    const std::string faults = loader_checks::CheckInput(
        seed.kind, scratch.path(), data, seed.bytes.size(), loader_checks::NamedVerdict(seed.name));
    std::printf("%-8s %-45s %6zu bytes %s\n", Folder(seed.kind), seed.name.c_str(),
                seed.bytes.size(), faults.empty() ? "ok" : "FAILS");
    if (!faults.empty()) {
      std::fprintf(stderr, "%s", faults.c_str());
      ++bad;
    }
  }
  return bad == 0 ? 0 : 1;
}
