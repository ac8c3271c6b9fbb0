// The page's wmemset: exactly the words asked for, from any start and of any count.
#include <gtest/gtest.h>

#include <cwchar>
#include <vector>

namespace {

TEST(PageWmemset, FillsTheWordsAskedForAndNoneAround) {
  constexpr wchar_t Word = static_cast<wchar_t>(0x00c0c0c0), Ground = 7;
  for (std::size_t start = 0; start < 8; ++start)
    for (std::size_t count = 0; count <= 70; ++count) {
      std::vector<wchar_t> words(96, Ground);
      EXPECT_EQ(std::wmemset(words.data() + start, Word, count), words.data() + start);
      for (std::size_t k = 0; k < words.size(); ++k)
        ASSERT_EQ(words[k], k >= start && k < start + count ? Word : Ground)
            << "start " << start << ", count " << count << ", word " << k;
    }
}

}  // namespace
