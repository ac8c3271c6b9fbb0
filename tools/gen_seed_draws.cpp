// Generator of src/history/SeedDraws.cpp: the 1029 built-in draws in the ring and archive layouts.
//
// Usage: gen_seed_draws [OUTPUT.cpp]   (writes to standard output without an argument)
//
// The draws are fair random draws from a fixed seed, with the known rows pinned and a few numbers
// moved between draws so that the known counts hold. The output is the same on every run.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kDraws = 1029;
constexpr int kNumbers = 26;
constexpr int kRingSlots = 312;
constexpr std::uint64_t kSeed = 0x51A7'4A5E'EDD2'0293ULL;

using Draw = std::array<int, 5>;

// splitmix64: small, well mixed and identical everywhere (unlike the standard distributions).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in 0..n-1, by rejection so that no value is favoured.
  int Below(int n) {
    const std::uint64_t range = static_cast<std::uint64_t>(n);
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    std::uint64_t x = 0;
    do {
      x = Next();
    } while (x >= limit);
    return static_cast<int>(x % range);
  }

 private:
  std::uint64_t state_;
};

// Rows whose numbers are known, in their stored order.
const std::map<int, Draw> kPinned = {
    {1, {6, 8, 14, 22, 26}},    {2, {1, 10, 18, 21, 22}},  {270, {2, 5, 17, 9, 11}},
    {632, {12, 11, 1, 23, 14}}, {717, {1, 4, 5, 15, 18}},  {718, {4, 5, 7, 22, 26}},
    {936, {7, 11, 15, 23, 24}}, {937, {5, 8, 12, 15, 23}}, {1028, {5, 9, 11, 18, 22}},
    {1029, {6, 7, 9, 11, 15}},
};
// Draws stored out of order: the pinned 270 and 632, and four more whose order is made here.
const std::vector<int> kUnsorted = {270, 272, 632, 640, 648, 654};

constexpr int kRarest = 13, kRarestCount = 172;
constexpr int kCommonest = 9, kCommonestCount = 224;
constexpr int kLast20Min = 1, kLast20Max = 8;
constexpr int kLast312Min = 45, kLast312Max = 75;

[[noreturn]] void Fail(const std::string& why) {
  std::cerr << "gen_seed_draws: " << why << "\n";
  std::exit(1);
}

bool Contains(const Draw& d, int number) {
  return std::find(d.begin(), d.end(), number) != d.end();
}

bool Ascending(const Draw& d) {
  return std::adjacent_find(d.begin(), d.end(), [](int a, int b) { return a >= b; }) == d.end();
}

class SeedBuilder {
 public:
  SeedBuilder() : random_(kSeed), draws_(kDraws + 1) {}

  void Generate() {
    for (int n = 1; n <= kDraws; ++n) draws_[n] = FairDraw();
    for (const auto& [n, draw] : kPinned) draws_[n] = draw;
    // Innermost window first: moves inside draws 1010..1029 touch all three windows, moves in
    // 718..1009 only the last 312 and the whole, moves in 1..717 only the whole.
    RepairWindow(1010, 1029, 1010, kLast20Min, kLast20Max);
    RepairWindow(718, 1009, 718, kLast312Min, kLast312Max);
    RepairWhole(1, 717);
    for (int n = 1; n <= kDraws; ++n) {
      if (kPinned.count(n)) continue;
      std::sort(draws_[n].begin(), draws_[n].end());
      if (std::find(kUnsorted.begin(), kUnsorted.end(), n) != kUnsorted.end()) {
        while (Ascending(draws_[n])) Shuffle(draws_[n]);
      }
    }
  }

  const std::vector<Draw>& Draws() const { return draws_; }
  int Moves() const { return moves_; }

 private:
  Draw FairDraw() {
    std::array<int, kNumbers> pool{};
    for (int i = 0; i < kNumbers; ++i) pool[i] = i + 1;
    for (int i = 0; i < 5; ++i) std::swap(pool[i], pool[i + random_.Below(kNumbers - i)]);
    Draw d{pool[0], pool[1], pool[2], pool[3], pool[4]};
    std::sort(d.begin(), d.end());
    return d;
  }

  void Shuffle(Draw& d) {
    for (int i = 4; i > 0; --i) std::swap(d[i], d[random_.Below(i + 1)]);
  }

  std::array<int, kNumbers + 1> Counts(int first, int last) const {
    std::array<int, kNumbers + 1> c{};
    for (int n = first; n <= last; ++n)
      for (int x : draws_[n]) ++c[x];
    return c;
  }

  // Replaces `from` by `to` in a randomly chosen unpinned draw of first..last that has `from`
  // and not `to`.
  void Move(int first, int last, int from, int to) {
    const int span = last - first + 1;
    const int start = random_.Below(span);
    for (int i = 0; i < span; ++i) {
      const int n = first + (start + i) % span;
      Draw& d = draws_[n];
      if (kPinned.count(n) || !Contains(d, from) || Contains(d, to)) continue;
      *std::find(d.begin(), d.end(), from) = to;
      ++moves_;
      return;
    }
    Fail("no draw in " + std::to_string(first) + ".." + std::to_string(last) + " can move " +
         std::to_string(from) + " to " + std::to_string(to));
  }

  // Numbers by count, lowest first (ties by number), leaving out `skip`.
  static std::vector<int> ByCount(const std::array<int, kNumbers + 1>& c,
                                  std::vector<int> skip = {}) {
    std::vector<int> order;
    for (int x = 1; x <= kNumbers; ++x)
      if (std::find(skip.begin(), skip.end(), x) == skip.end()) order.push_back(x);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return c[a] < c[b]; });
    return order;
  }

  // Moves numbers inside draws first..last until the counts of the window windowFirst..1029 range
  // from exactly lo to exactly hi. The rarest and commonest numbers of the whole history are not
  // made the window's extremes the other way round.
  void RepairWindow(int first, int last, int windowFirst, int lo, int hi) {
    for (int step = 0; step < 10000; ++step) {
      const auto c = Counts(windowFirst, kDraws);
      const auto order = ByCount(c);
      const int minNumber = order.front(), maxNumber = order.back();
      const int median = order[kNumbers / 2];
      if (c[maxNumber] > hi || c[minNumber] < lo) {
        Move(first, last, maxNumber, minNumber);
      } else if (c[maxNumber] < hi) {
        const auto tops = ByCount(c, {kRarest});
        Move(first, last, median == tops.back() ? order[kNumbers / 2 - 1] : median, tops.back());
      } else if (c[minNumber] > lo) {
        const auto bottoms = ByCount(c, {kCommonest});
        Move(first, last, bottoms.front(),
             median == bottoms.front() ? order[kNumbers / 2 + 1] : median);
      } else {
        return;
      }
    }
    Fail("window repair does not settle");
  }

  // Moves numbers inside draws first..last until, over all draws, the rarest and commonest
  // numbers stand alone at their counts.
  void RepairWhole(int first, int last) {
    for (int step = 0; step < 10000; ++step) {
      const auto c = Counts(1, kDraws);
      const auto others = ByCount(c, {kRarest, kCommonest});
      const int low = others.front(), high = others.back();
      if (c[kRarest] > kRarestCount) {
        Move(first, last, kRarest, low);
      } else if (c[kRarest] < kRarestCount) {
        Move(first, last, high, kRarest);
      } else if (c[kCommonest] < kCommonestCount) {
        Move(first, last, high, kCommonest);
      } else if (c[kCommonest] > kCommonestCount) {
        Move(first, last, kCommonest, low);
      } else if (c[high] >= kCommonestCount || c[low] <= kRarestCount) {
        Move(first, last, high, low);
      } else {
        return;
      }
    }
    Fail("whole-history repair does not settle");
  }

  Random random_;
  std::vector<Draw> draws_;  // draws_[n] is draw number n; draws_[0] unused
  int moves_ = 0;
};

// Every fact the built-in history promises, checked on what is about to be written.
void Verify(const std::vector<Draw>& draws) {
  for (int n = 1; n <= kDraws; ++n) {
    const Draw& d = draws[n];
    for (int x : d)
      if (x < 1 || x > kNumbers) Fail("number out of range in draw " + std::to_string(n));
    Draw s = d;
    std::sort(s.begin(), s.end());
    if (std::adjacent_find(s.begin(), s.end()) != s.end())
      Fail("repeated number in draw " + std::to_string(n));
    const bool unsorted = std::find(kUnsorted.begin(), kUnsorted.end(), n) != kUnsorted.end();
    if (Ascending(d) == unsorted) Fail("order of draw " + std::to_string(n));
    const auto pin = kPinned.find(n);
    if (pin != kPinned.end() && pin->second != d) Fail("pinned draw " + std::to_string(n));
  }
  auto range = [&](int first) {
    std::array<int, kNumbers + 1> c{};
    for (int n = first; n <= kDraws; ++n)
      for (int x : draws[n]) ++c[x];
    return std::pair{*std::min_element(c.begin() + 1, c.end()),
                     *std::max_element(c.begin() + 1, c.end())};
  };
  if (range(kDraws - 19) != std::pair{kLast20Min, kLast20Max}) Fail("last 20 draws' counts");
  if (range(kDraws - kRingSlots + 1) != std::pair{kLast312Min, kLast312Max})
    Fail("last 312 draws' counts");
  std::array<int, kNumbers + 1> c{};
  for (int n = 1; n <= kDraws; ++n) {
    for (int x : draws[n]) ++c[x];
    if (std::all_of(c.begin() + 2, c.end(), [&](int v) { return v == c[1]; }))
      Fail("all counts equal after draw " + std::to_string(n));
  }
  for (int x = 1; x <= kNumbers; ++x) {
    if (x == kRarest || x == kCommonest) continue;
    if (c[x] <= kRarestCount || c[x] >= kCommonestCount) Fail("count of " + std::to_string(x));
  }
  if (c[kRarest] != kRarestCount || c[kCommonest] != kCommonestCount) Fail("extreme counts");
}

std::string Row(const Draw& d) {
  std::ostringstream out;
  for (int x : d) {
    std::string number = std::to_string(x) + ",";
    out << std::string(4 - number.size(), ' ') << number;
  }
  return out.str();
}

std::string Render(const std::vector<Draw>& draws) {
  const int head = (kDraws - 1) % kRingSlots + 1;
  const int cycles = (kDraws - head) / kRingSlots;
  std::vector<int> slotDraw(kRingSlots + 1, 0);
  for (int n = kDraws - kRingSlots + 1; n <= kDraws; ++n) slotDraw[(n - 1) % kRingSlots + 1] = n;

  std::ostringstream out;
  char header[80];
  std::snprintf(header, sizeof header, "0x%02X, 0x%02X, 0x%02X, 0x00, 0xFA,", head >> 8,
                head & 0xFF, cycles);
  out << "// The built-in seed draws: generated by tools/gen_seed_draws, do not edit by hand.\n"
      << "// To change them, change the generator and run: gen_seed_draws "
         "src/history/SeedDraws.cpp\n"
      << "#include \"history/SeedDraws.h\"\n\n"
      << "// Slot 0 is the header: RingHead " << head << " (big-endian), RingCycles " << cycles
      << ", two reserved bytes.\n"
      << "const std::array<std::uint8_t, RecentRingBytes> SeedRing = {\n"
      << "    " << header << "\n";
  for (int s = 1; s <= kRingSlots; ++s)
    out << "   " << Row(draws[slotDraw[s]]) << "  // slot " << s << ": draw " << slotDraw[s]
        << "\n";
  out << "};\n\n"
      << "// Archive index i (draw i + 1) is bytes 5i..5i+4.\n"
      << "const std::array<std::uint8_t, SeedDrawCount * DrawBytes> SeedArchive = {\n";
  for (int n = 1; n <= kDraws; ++n) out << "   " << Row(draws[n]) << "  // draw " << n << "\n";
  out << "};\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  SeedBuilder builder;
  builder.Generate();
  Verify(builder.Draws());
  const std::string text = Render(builder.Draws());
  if (argc > 1) {
    std::ofstream file(argv[1], std::ios::binary);
    file << text;
    if (!file.flush()) Fail(std::string("cannot write ") + argv[1]);
  } else {
    std::cout << text;
  }
  std::cerr << "gen_seed_draws: " << kDraws << " draws, " << builder.Moves() << " numbers moved\n";
  return 0;
}
