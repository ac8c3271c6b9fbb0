// Raster surface of RGB pixels and the rectangle arithmetic used for clipping.
#include "canvas/Surface.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

Rect Union(Rect a, Rect b) {
  if (a.Empty()) return b.Empty() ? Rect{} : b;
  if (b.Empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

// Zeroed memory first, which is quick; the fill is owed, since a window's client area is
// usually painted over before anyone looks.
Surface::Surface(int width, int height, Colour fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
  if (fill != Black) OweFill(Bounds(), fill);
}

Colour Surface::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Black;
  Settle();
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Surface::Set(int x, int y, Colour c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Settle();
  pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void Surface::Fill(Colour c) {
  FillRect(Bounds(), c);
}

void Surface::FillRect(Rect r, Colour c) {
  r = Intersect(r, Bounds());
  if (r.Empty()) return;
  if (!Intersect(r, owed_).Empty()) {
    // The owed colour inside the owed area: the owed fill alone gives these pixels, and it is
    // one block, down to r's bottom, where the pieces around r would be three.
    if (c == owedColour_ && Intersect(r, owed_) == r) return SettleAbove(r.bottom);
    // Otherwise the owed pixels outside r, all of them: as one block above r and one below
    // it, they are quicker now than piece by piece under later fills.
    SettleAround(r);
    Settle();
  }
  Paint(r, c);
}

void Surface::FillWithRow(Rect r, const Colour* row) {
  const Rect whole = r;
  r = Intersect(r, Bounds());
  if (r.Empty()) return;
  SettleAround(r);
  const auto bytes = static_cast<std::size_t>(r.Width()) * sizeof(Colour);
  const Colour* const from = row + (r.left - whole.left);
  for (int y = r.top; y < r.bottom; ++y)
    std::memcpy(static_cast<void*>(pixels_.data() + static_cast<std::size_t>(y) * width_ + r.left),
                from, bytes);
}

void Surface::RepeatRow(int from, Rect r) {
  if (r.Empty()) return;
  // The source row as drawn, owed pixels and all, and the owed pixels around the copies.
  if (from < r.top)
    SettleAround(r);
  else
    Settle();
  const auto stride = static_cast<std::size_t>(width_);
  Colour* const top = pixels_.data() + static_cast<std::size_t>(r.top) * stride + r.left;
  const Colour* const source = pixels_.data() + static_cast<std::size_t>(from) * stride + r.left;
  const auto bytes = static_cast<std::size_t>(r.Width()) * sizeof(Colour);
  std::memcpy(static_cast<void*>(top), source, bytes);
  const auto rows = static_cast<std::size_t>(r.Height());
  if (r.Width() != width_) {
    for (std::size_t y = 1; y < rows; ++y)
      std::memcpy(static_cast<void*>(top + y * stride), source, bytes);
    return;
  }
  // Whole rows follow one another: the first doubled up to a block of ChunkRows rows, then that
  // block copied onto the rows after it. A copy of one row (2.5 KB) goes by vector stores, which
  // read each cache line before they write it; a copy of 20 KB goes by the string copy (glibc's
  // memcpy from 8 KB on), which wrote the Regression Analyzer's band nearly at memset's speed,
  // from a source that stays in the L1 cache.
  constexpr std::size_t ChunkRows = 8;
  std::size_t done = 1;
  while (done < rows) {
    const std::size_t n = std::min({done, ChunkRows, rows - done});
    std::memcpy(static_cast<void*>(top + done * stride), top, n * bytes);
    done += n;
  }
}

void Surface::SettleAround(Rect r) {
  if (owed_.Empty() || owed_.top >= r.bottom) return;
  // The band above r, and the pieces left and right of it.
  const Rect o = owed_;
  const Rect mid = Intersect(o, {o.left, r.top, o.right, r.bottom});
  for (const Rect piece : {Rect{o.left, o.top, o.right, std::min(o.bottom, r.top)},
                           Rect{mid.left, mid.top, std::min(mid.right, r.left), mid.bottom},
                           Rect{std::max(mid.left, r.right), mid.top, mid.right, mid.bottom}}) {
    if (!piece.Empty()) Paint(piece, owedColour_);
  }
  owed_ = Intersect(o, {o.left, r.bottom, o.right, o.bottom});
}

void Surface::SettleAbove(int bottom) {
  const Rect done = Intersect(owed_, {owed_.left, owed_.top, owed_.right, bottom});
  owed_ = Intersect(owed_, {owed_.left, bottom, owed_.right, owed_.bottom});
  if (!done.Empty()) Paint(done, owedColour_);
}

void Surface::OweFill(Rect r, Colour c) {
  r = Intersect(r, Bounds());
  if (Intersect(owed_, r) != owed_) Settle();  // an owed fill that r covers is never seen
  owed_ = r;
  owedColour_ = c;
}

void Surface::SettleOwed() const {
  const Rect o = owed_;
  owed_ = {};
  Paint(o, owedColour_);
}

// A pixel is one 32-bit word, so a row is filled by wmemset, which runs at memset's speed where
// a loop over pixels runs at a copy's. The pixels live in the vector's own storage, and the
// library call only writes the bytes of the row.
static_assert(sizeof(wchar_t) == sizeof(Colour));

namespace {

[[maybe_unused]] constexpr std::size_t BigBlock = std::size_t{1} << 18;  // 1 MB of pixels

// A rectangle narrower than a vector: W stores a row, unrolled, with no call and no loop inside.
template <int W>
void FillNarrow(Colour* row, int rows, int stride, Colour c) {
  for (int y = 0; y < rows; ++y, row += stride)
    for (int i = 0; i < W; ++i) row[i] = c;
}

// Rows of 8 to 16 pixels (digit blocks, wide bars): two blocks of eight stores, the second
// ending at the row's end, where they overlap in the middle.
void FillEightToSixteen(Colour* row, int rows, int stride, int width, Colour c) {
  for (int y = 0; y < rows; ++y, row += stride) {
    for (int i = 0; i < 8; ++i) row[i] = c;
    for (int i = width - 8; i < width; ++i) row[i] = c;
  }
}

// A block of count pixels. One bigger than a core's L2 cache (a whole client area) goes faster
// by x86's string store, which memset uses too and which writes lines without reading them
// first: 6.3 us against wmemset's 7.9 us for 638 x 440 pixels here. Below that size wmemset's
// vector stores are the quicker.
void FillBlock(Colour* to, wchar_t word, std::size_t count) {
#if defined(__x86_64__)
  if (count >= BigBlock) {
    asm volatile("rep stosl" : "+D"(to), "+c"(count) : "a"(word) : "memory");
    return;
  }
#endif
  std::wmemset(reinterpret_cast<wchar_t*>(to), word, count);
}

}  // namespace

void Surface::Paint(Rect r, Colour c) const {
  const auto width = static_cast<std::size_t>(r.Width());
  const int rows = r.Height();
  wchar_t word;
  std::memcpy(&word, &c, sizeof word);
  Colour* row = pixels_.data() + static_cast<std::size_t>(r.top) * width_ + r.left;
  // Rows as wide as the surface follow one another: one call for the whole block.
  if (r.Width() == width_) {
    FillBlock(row, word, width * static_cast<std::size_t>(rows));
    return;
  }
  // Bars, pens' stamps and one-pixel lines are a few pixels wide and many rows tall.
  switch (width) {
    case 1: return FillNarrow<1>(row, rows, width_, c);
    case 2: return FillNarrow<2>(row, rows, width_, c);
    case 3: return FillNarrow<3>(row, rows, width_, c);
    case 4: return FillNarrow<4>(row, rows, width_, c);
    case 5: return FillNarrow<5>(row, rows, width_, c);
    case 6: return FillNarrow<6>(row, rows, width_, c);
    case 7: return FillNarrow<7>(row, rows, width_, c);
    default:
      if (width <= 16) return FillEightToSixteen(row, rows, width_, r.Width(), c);
      for (int y = 0; y < rows; ++y, row += width_)
        std::wmemset(reinterpret_cast<wchar_t*>(row), word, width);
  }
}

void Surface::Blit(const Surface& src, int x, int y) {
  Settle();
  src.Settle();
  const Rect r = Intersect(Rect{x, y, x + src.width_, y + src.height_}, Bounds());
  for (int ty = r.top; ty < r.bottom; ++ty) {
    const auto from =
        src.pixels_.begin() + static_cast<std::ptrdiff_t>(ty - y) * src.width_ + (r.left - x);
    std::copy(from, from + r.Width(),
              pixels_.begin() + static_cast<std::ptrdiff_t>(ty) * width_ + r.left);
  }
}
