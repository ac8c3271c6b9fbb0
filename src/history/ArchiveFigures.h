// Figures worked out from the archive, kept while their arguments and the archive stay the same.
#pragma once

#include <cstdint>
#include <optional>
#include <tuple>

#include "history/DrawHistory.h"

// A screen asks for its figures at every paint and every tooltip; they are worked out again
// only for other arguments or after the archive has changed. The figures handed out stay valid
// until the next call.
template <typename Figures, typename... Args>
class ArchiveFigures {
 public:
  explicit ArchiveFigures(Figures (*count)(Args...)) : count_(count) {}

  const Figures& operator()(Args... args) {
    const Asked asked{std::tuple<Args...>(args...), ArchiveDrawCount(), ArchiveVersion()};
    if (kept_ != asked) {
      figures_ = count_(args...);
      kept_ = asked;
    }
    return figures_;
  }

 private:
  using Asked = std::tuple<std::tuple<Args...>, int, std::uint64_t>;
  Figures (*count_)(Args...);
  std::optional<Asked> kept_;
  Figures figures_;
};
