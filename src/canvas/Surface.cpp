// Raster surface of RGB pixels and the rectangle arithmetic used for clipping.
#include "canvas/Surface.h"

#include <algorithm>

Rect Intersect(Rect a, Rect b) {
  Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (r.Empty()) return {};
  return r;
}

Rect Union(Rect a, Rect b) {
  if (a.Empty()) return b.Empty() ? Rect{} : b;
  if (b.Empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

Surface::Surface(int width, int height, Colour fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

Colour Surface::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Black;
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Surface::Set(int x, int y, Colour c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void Surface::Fill(Colour c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void Surface::FillRect(Rect r, Colour c) {
  r = Intersect(r, Bounds());
  for (int y = r.top; y < r.bottom; ++y) {
    auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    std::fill(row + r.left, row + r.right, c);
  }
}

void Surface::Blit(const Surface& src, int x, int y) {
  const Rect r = Intersect(Rect{x, y, x + src.width_, y + src.height_}, Bounds());
  for (int ty = r.top; ty < r.bottom; ++ty) {
    const auto from = src.pixels_.begin() + static_cast<std::ptrdiff_t>(ty - y) * src.width_ +
                      (r.left - x);
    std::copy(from, from + r.Width(),
              pixels_.begin() + static_cast<std::ptrdiff_t>(ty) * width_ + r.left);
  }
}
