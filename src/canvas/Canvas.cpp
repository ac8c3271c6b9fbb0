// Drawing objects and their lifetime, canvas state, opaque text and bitmap copies.
#include "canvas/Canvas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

#include "canvas/Font.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QUINTARA_LANE_MASK_TEXT 1
#endif

namespace {

// Every non-stock drawing object that exists; kept on the heap so that it outlives any static
// object destroyed at exit.
std::unordered_set<const GdiObject*>& LiveObjects() {
  static auto* live = new std::unordered_set<const GdiObject*>;
  return *live;
}

int liveMemoryCanvases = 0;

[[noreturn]] void Misuse(const char* what) {
  std::fprintf(stderr, "canvas: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

template <typename T>
T* MakeStock(T* object) {
  object->stock = true;
  LiveObjects().erase(object);
  return object;
}

// Made once and never freed: stock objects belong to no one.
struct StockObjects {
  Brush* white = MakeStock(new Brush(White));
  Brush* lightGrey = MakeStock(new Brush(LightGrey));
  Pen* black = MakeStock(new Pen(PS_SOLID, 1, Black));
};

const StockObjects& Stock() {
  static const StockObjects stock;
  return stock;
}

Pen* StockPen() {
  return Stock().black;
}
Brush* StockBrush() {
  return Stock().white;
}

// Tells stock objects by address, so that a stale pointer is never read.
bool IsStock(const GdiObject* object) {
  const StockObjects& s = Stock();
  return object == s.white || object == s.lightGrey || object == s.black;
}

bool IsLive(const GdiObject* object) {
  return LiveObjects().count(object) != 0;
}

void CheckAlive(const GdiObject* object) {
  if (object == nullptr) Misuse("using a null drawing object");
  if (!IsLive(object) && !IsStock(object)) Misuse("using a drawing object that was deleted");
}

// Stand-in target of memory canvases, which draw on their selected bitmap instead.
Surface& NoPixels() {
  static auto* none = new Surface();
  return *none;
}

template <typename T>
T* Swap(T*& current, T* next) {
  T* previous = current;
  if (next != nullptr) ++next->selections;
  if (previous != nullptr) --previous->selections;
  current = next;
  return previous;
}

}  // namespace

GdiObject::GdiObject() {
  LiveObjects().insert(this);
}

GdiObject::~GdiObject() {
  if (selections > 0) Misuse("a drawing object was destroyed while still selected");
  if (listed_) LiveObjects().erase(this);
}

CallPen::CallPen(Canvas& canvas, int style, int width, Colour colour)
    : canvas_(canvas),
      pen_(Pen::Unlisted{}, style, width, colour),
      previous_(Swap(canvas.pen, &pen_)) {}

CallPen::~CallPen() {
  Swap(canvas_.pen, previous_);
}

CallBrush::CallBrush(Canvas& canvas, Colour colour)
    : canvas_(canvas), brush_(Brush::Unlisted{}, colour), previous_(Swap(canvas.brush, &brush_)) {}

CallBrush::~CallBrush() {
  Swap(canvas_.brush, previous_);
}

int LiveGdiObjects() {
  return static_cast<int>(LiveObjects().size()) + liveMemoryCanvases;
}

GdiObject* GetStockObject(StockObject which) {
  switch (which) {
    case WHITE_BRUSH: return Stock().white;
    case LTGRAY_BRUSH: return Stock().lightGrey;
    case BLACK_PEN: return Stock().black;
  }
  Misuse("unknown stock object");
}

Canvas::Canvas(Surface& target, Rect clip, Point origin)
    : target(target), clip(clip), origin(origin), pen(StockPen()), brush(StockBrush()) {
  ++pen->selections;
  ++brush->selections;
}

Canvas::Canvas(Surface& target) : Canvas(target, target.Bounds()) {}

Canvas::~Canvas() {
  --pen->selections;
  --brush->selections;
  if (bitmap != nullptr) --bitmap->selections;
  if (memory) --liveMemoryCanvases;
}

void Canvas::Plot(int x, int y, Colour c) {
  if (!clip.Contains({x, y})) return;
  Pixels().Set(x + origin.x, y + origin.y, c);
}

void Canvas::FillRect(Rect r, Colour c) {
  r = Intersect(r, clip);
  if (r.Empty()) return;
  Pixels().FillRect({r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y},
                    c);
}

void FillWithRow(Canvas& canvas, Rect r, std::span<const Colour> row) {
  if (row.size() < static_cast<std::size_t>(std::max(r.Width(), 0)))
    Misuse("FillWithRow with a row shorter than the band");
  const Rect shown = Intersect(r, canvas.clip);
  if (shown.Empty()) return;
  const Point o = canvas.origin;
  canvas.Pixels().FillWithRow(
      {shown.left + o.x, shown.top + o.y, shown.right + o.x, shown.bottom + o.y},
      row.data() + (shown.left - r.left));
}

void RepeatFirstRow(Canvas& canvas, Rect r) {
  Surface& pixels = canvas.Pixels();
  const Point o = canvas.origin;
  const int y = r.top + o.y;
  if (y < 0 || y >= pixels.Height()) return;
  // The rows below the first that the clip shows, in the columns it shows, on the surface.
  const Rect below = Intersect({r.left, r.top + 1, r.right, r.bottom}, canvas.clip);
  const Rect on = Intersect(
      {below.left + o.x, below.top + o.y, below.right + o.x, below.bottom + o.y}, pixels.Bounds());
  if (on.Empty()) return;
  pixels.RepeatRow(y, on);
}

Pen* CreatePen(int style, int width, Colour colour) {
  return new Pen(style, width, colour);
}

Brush* CreateSolidBrush(Colour colour) {
  return new Brush(colour);
}

Pen* SelectObject(Canvas& canvas, Pen* pen) {
  CheckAlive(pen);
  return Swap(canvas.pen, pen);
}

Brush* SelectObject(Canvas& canvas, Brush* brush) {
  CheckAlive(brush);
  return Swap(canvas.brush, brush);
}

// A null bitmap deselects; a bitmap lives in at most one memory canvas at a time.
Bitmap* SelectObject(Canvas& canvas, Bitmap* bitmap) {
  if (!canvas.memory) Misuse("a bitmap can only be selected into a memory canvas");
  if (bitmap != nullptr) {
    CheckAlive(bitmap);
    if (bitmap->selections > 0 && canvas.bitmap != bitmap)
      Misuse("a bitmap is already selected into another memory canvas");
  }
  Bitmap* previous = Swap(canvas.bitmap, bitmap);
  canvas.clip = bitmap != nullptr ? bitmap->pixels.Bounds() : Rect{};
  return previous;
}

void DeleteObject(GdiObject* object) {
  if (object == nullptr || IsStock(object)) return;
  if (!IsLive(object)) Misuse("deleting a drawing object that does not exist");
  if (object->selections > 0) Misuse("deleting a drawing object that is still selected");
  delete object;
}

void SetTextColor(Canvas& canvas, Colour colour) {
  canvas.textColour = colour;
}

void SetBkColor(Canvas& canvas, Colour colour) {
  canvas.backColour = colour;
}

namespace {

// For each byte of a glyph row, the eight pixels it stands for, as words: all ones where it has
// ink. Made once from nothing but the bits (8 KB): text then puts a cell row in as one or two
// blocks of eight words, ink and ground together, instead of a fill and then the ink.
using EightMasks = std::array<std::uint32_t, 8>;

const EightMasks* InkMasks() {
  static const auto* const table = [] {
    auto* masks = new std::array<EightMasks, 256>;
    for (int bits = 0; bits < 256; ++bits)
      for (int i = 0; i < 8; ++i) (*masks)[bits][i] = (bits & (0x80 >> i)) != 0 ? ~0u : 0u;
    return masks;
  }();
  return table->data();
}

std::uint32_t WordOf(Colour c) {
  static_assert(sizeof(Colour) == sizeof(std::uint32_t));
  std::uint32_t word;
  std::memcpy(&word, &c, sizeof word);
  return word;
}

// Four pixels as one vector, which every x86-64 has: through an array of eight words the
// compiler kept a copy of each block on the stack as well.
using Four = std::uint32_t __attribute__((vector_size(16)));

// Eight pixels from `to` on: ink where mask is set, ground elsewhere (change = ground ^ ink).
inline void PutEight(Colour* to, const EightMasks& mask, std::uint32_t ground,
                     std::uint32_t change) {
  Four a, b;
  std::memcpy(&a, mask.data(), sizeof a);
  std::memcpy(&b, mask.data() + 4, sizeof b);
  a = ground ^ (change & a);
  b = ground ^ (change & b);
  std::memcpy(static_cast<void*>(to), &a, sizeof a);
  std::memcpy(static_cast<void*>(to + 4), &b, sizeof b);
}

// The same, but only the lanes set in keep: the rest keep the pixels they had.
inline void PutEightWithin(Colour* to, const EightMasks& mask, const EightMasks& keep,
                           std::uint32_t ground, std::uint32_t change) {
  for (int half = 0; half < 8; half += 4) {
    Four m, k, old;
    std::memcpy(&m, mask.data() + half, sizeof m);
    std::memcpy(&k, keep.data() + half, sizeof k);
    std::memcpy(&old, static_cast<const void*>(to + half), sizeof old);
    const Four put = old ^ ((old ^ (ground ^ (change & m))) & k);
    std::memcpy(static_cast<void*>(to + half), &put, sizeof put);
  }
}

// One TextOut's box on the surface, and what every cell of it writes with.
struct TextBox {
  Rect box;        // in canvas coordinates, clipped
  Colour* corner;  // the box's top-left pixel
  std::ptrdiff_t stride;
  int rowFrom, rows;  // the glyph rows the box shows
  Colour ground, ink;
  std::uint32_t groundWord, change;
  const EightMasks* masks;
};

// A cell wholly inside the box, as blocks of eight: what lands past the cell is the next cells',
// which are written after this one and cover it.
inline void PutWholeCell(const TextBox& t, const Glyph& glyph, int cell, int blocks) {
  Colour* const column = t.corner + (cell - t.box.left);
  if (t.rows == FontCellHeight && blocks == 1) {
    // The usual cell: all its rows, one block each, with no count to keep.
#pragma GCC unroll 16
    for (int j = 0; j < FontCellHeight; ++j)
      PutEight(column + j * t.stride, t.masks[glyph.rows[j] >> 8], t.groundWord, t.change);
    return;
  }
  for (int j = 0; j < t.rows; ++j) {
    Colour* const row = column + j * t.stride;
    const unsigned bits = glyph.rows[t.rowFrom + j];
    PutEight(row, t.masks[bits >> 8], t.groundWord, t.change);
    if (blocks == 2) PutEight(row + 8, t.masks[bits & 0xFFu], t.groundWord, t.change);
  }
}

// A last cell before the box's right edge: its blocks too, keeping what lies past the edge.
inline void PutCellAtRightEdge(const TextBox& t, const Glyph& glyph, int cell) {
  Colour* const column = t.corner + (cell - t.box.left);
  const int shown = t.box.right - cell;  // fewer than the blocks' pixels
  const EightMasks& keep = t.masks[(0xFF00u >> std::min(shown, 8)) & 0xFFu];
  const EightMasks& keepSecond = t.masks[(0xFF00u >> std::max(shown - 8, 0)) & 0xFFu];
  for (int j = 0; j < t.rows; ++j) {
    Colour* const row = column + j * t.stride;
    const unsigned bits = glyph.rows[t.rowFrom + j];
    if (shown < 8) {
      PutEightWithin(row, t.masks[bits >> 8], keep, t.groundWord, t.change);
      continue;
    }
    PutEight(row, t.masks[bits >> 8], t.groundWord, t.change);
    if (shown > 8)
      PutEightWithin(row + 8, t.masks[bits & 0xFFu], keepSecond, t.groundWord, t.change);
  }
}

// A cell cut on the left, or at the surface's very end: pixel by pixel.
inline void PutCellByPixel(const TextBox& t, const Glyph& glyph, int cell) {
  const int left = std::max(t.box.left, cell), right = std::min(t.box.right, cell + glyph.width);
  for (int j = 0; j < t.rows; ++j) {
    Colour* const row = t.corner + j * t.stride + (left - t.box.left);
    const unsigned bits = glyph.rows[t.rowFrom + j];
    for (int px = left; px < right; ++px)
      row[px - left] = px - cell < 16 && (bits & (0x8000u >> (px - cell))) != 0 ? t.ink : t.ground;
  }
}

#if QUINTARA_LANE_MASK_TEXT
// Text by AVX-512's lane masks, where the processor has them: a cell row of up to 16 pixels is
// one blend of ground and ink under a 16-bit mask and one store, about a third of the
// instructions of the blocks from the byte-mask table, and text is bound by its instructions.
// The same pixels as the cells above: whole cells by blocks of 8 or 16 lanes, a last cell
// before the box's right edge by a masked store of the lanes that are in the box (a masked
// store touches nothing past them, so the surface's end needs no care), a cell cut on the left
// pixel by pixel.

// The font's rows with pixel x at bit x (they hold it at bit 15 - x): a lane mask each.
const std::uint16_t* LaneMaskRows() {
  static const auto* const table = [] {
    constexpr int Glyphs = FontLastChar - FontFirstChar + 1;
    auto* rows = new std::array<std::uint16_t, Glyphs * FontCellHeight>;
    for (int g = 0; g < Glyphs; ++g)
      for (int j = 0; j < FontCellHeight; ++j) {
        unsigned bits = FontGlyphTable[g].rows[j], reversed = 0;
        for (int x = 0; x < 16; ++x) reversed |= ((bits >> (15 - x)) & 1u) << x;
        (*rows)[static_cast<std::size_t>(g * FontCellHeight + j)] =
            static_cast<std::uint16_t>(reversed);
      }
    return rows;
  }();
  return table->data();
}

bool ProcessorHasLaneMasks() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vl");
  return has;
}

bool useLaneMasks = true;  // tests turn it off to compare the two ways

// A cell's rows of 8 or 16 lanes: a blend and a store a row. The usual cell, all 16 rows, with
// no count to keep. The box's fields are copied into locals by the caller: the stores could
// alias them, and the compiler had read them again for every row.
#define QUINTARA_LANE_TARGET __attribute__((target("avx512f,avx512bw,avx512vl"), always_inline))

QUINTARA_LANE_TARGET inline void PutEightLaneRows(Colour* to, std::ptrdiff_t stride,
                                                  const std::uint16_t* rows, int count,
                                                  __m256i ground, __m256i ink) {
  if (count == FontCellHeight) {
#pragma GCC unroll 16
    for (int j = 0; j < FontCellHeight; ++j)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + j * stride),
                          _mm256_mask_blend_epi32(static_cast<__mmask8>(rows[j]), ground, ink));
    return;
  }
  for (int j = 0; j < count; ++j)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + j * stride),
                        _mm256_mask_blend_epi32(static_cast<__mmask8>(rows[j]), ground, ink));
}

QUINTARA_LANE_TARGET inline void PutSixteenLaneRows(Colour* to, std::ptrdiff_t stride,
                                                    const std::uint16_t* rows, int count,
                                                    __m512i ground, __m512i ink) {
  if (count == FontCellHeight) {
#pragma GCC unroll 16
    for (int j = 0; j < FontCellHeight; ++j)
      _mm512_storeu_si512(to + j * stride,
                          _mm512_mask_blend_epi32(static_cast<__mmask16>(rows[j]), ground, ink));
    return;
  }
  for (int j = 0; j < count; ++j)
    _mm512_storeu_si512(to + j * stride,
                        _mm512_mask_blend_epi32(static_cast<__mmask16>(rows[j]), ground, ink));
}

__attribute__((target("avx512f,avx512bw,avx512vl"))) void PutTextByLaneMasks(
    const TextBox& t, std::string_view text, int x, const std::uint16_t* laneRows) {
  const __m512i ground = _mm512_set1_epi32(static_cast<int>(t.groundWord));
  const __m512i ink = _mm512_set1_epi32(static_cast<int>(t.groundWord ^ t.change));
  const __m256i ground8 = _mm256_set1_epi32(static_cast<int>(t.groundWord));
  const __m256i ink8 = _mm256_set1_epi32(static_cast<int>(t.groundWord ^ t.change));
  const std::ptrdiff_t stride = t.stride;
  const int count = t.rows, left = t.box.left, right = t.box.right;
  Colour* const corner = t.corner;
  for (std::size_t i = 0; i < text.size() && x < right; ++i) {
    const Glyph& glyph = GlyphFor(text[i]);
    const int cell = x;
    x += glyph.width;
    if (x <= left) continue;
    if (cell < left || glyph.width > 16) {
      PutCellByPixel(t, glyph, cell);
      continue;
    }
    const std::uint16_t* const rows =
        laneRows + (&glyph - FontGlyphTable) * FontCellHeight + t.rowFrom;
    Colour* const column = corner + (cell - left);
    const int lanes = glyph.width > 8 ? 16 : 8;
    if (cell + lanes <= right) {
      if (lanes == 8)
        PutEightLaneRows(column, stride, rows, count, ground8, ink8);
      else
        PutSixteenLaneRows(column, stride, rows, count, ground, ink);
      continue;
    }
    const auto shown = static_cast<__mmask16>((1u << (right - cell)) - 1u);  // the lanes in the box
    for (int j = 0; j < count; ++j)
      _mm512_mask_storeu_epi32(
          column + j * stride, shown,
          _mm512_mask_blend_epi32(static_cast<__mmask16>(rows[j]), ground, ink));
  }
}
#endif

}  // namespace

bool UseLaneMaskText(bool use) {
#if QUINTARA_LANE_MASK_TEXT
  return std::exchange(useLaneMasks, use);
#else
  (void)use;
  return false;
#endif
}

bool LaneMaskTextAvailable() {
#if QUINTARA_LANE_MASK_TEXT
  return ProcessorHasLaneMasks();
#else
  return false;
#endif
}

void TextOut(Canvas& canvas, int x, int y, std::string_view text, int count) {
  const auto n = std::min(static_cast<std::size_t>(std::max(count, 0)), text.size());
  if (n == 0) return;
  // Text is most of what the screens draw. The cells side by side make one box, and every pixel
  // of it is written once, ground or ink, a cell row at a time.
  Surface& pixels = canvas.Pixels();
  const Point o = canvas.origin;
  const Rect visible =
      Intersect(canvas.clip, {-o.x, -o.y, pixels.Width() - o.x, pixels.Height() - o.y});
  const int width = TextWidth(text.substr(0, n));
  const Rect box = Intersect({x, y, x + width, y + FontCellHeight}, visible);
  if (box.Empty()) return;
  const std::uint32_t groundWord = WordOf(canvas.backColour);
  const TextBox t{box,
                  pixels.Row(box.top + o.y) + (box.left + o.x),
                  pixels.Width(),
                  box.top - y,
                  box.Height(),
                  canvas.backColour,
                  canvas.textColour,
                  groundWord,
                  groundWord ^ WordOf(canvas.textColour),
                  InkMasks()};
#if QUINTARA_LANE_MASK_TEXT
  if (useLaneMasks && ProcessorHasLaneMasks())
    return PutTextByLaneMasks(t, text.substr(0, n), x, LaneMaskRows());
#endif
  for (std::size_t i = 0; i < n && x < box.right; ++i) {
    const Glyph& glyph = GlyphFor(text[i]);
    const int cell = x;
    x += glyph.width;
    if (x <= box.left) continue;
    const int blocks = glyph.width > 8 ? 2 : 1;
    if (cell >= box.left && cell + 8 * blocks <= box.right && glyph.width <= 16)
      PutWholeCell(t, glyph, cell, blocks);
    else if (cell >= box.left && glyph.width <= 16 &&
             (box.bottom + o.y < pixels.Height() || cell + 8 * blocks + o.x <= pixels.Width()))
      PutCellAtRightEdge(t, glyph, cell);  // its blocks end inside the surface
    else
      PutCellByPixel(t, glyph, cell);
  }
}

Canvas* CreateCompatibleDC(Canvas& /*canvas*/) {
  // Every canvas holds the same RGB pixels, so a memory canvas needs nothing from its model.
  auto* memory = new Canvas(NoPixels(), Rect{});
  memory->memory = true;
  ++liveMemoryCanvases;
  return memory;
}

void DeleteDC(Canvas* memory) {
  if (memory == nullptr) return;
  if (!memory->memory) Misuse("DeleteDC of a canvas that is not a memory canvas");
  delete memory;
}

void GetObject(Bitmap* bitmap, BITMAP& info) {
  CheckAlive(bitmap);
  info.bmWidth = bitmap->pixels.Width();
  info.bmHeight = bitmap->pixels.Height();
}

void BitBlt(Canvas& dst, int x, int y, int w, int h, Canvas& src, int sx, int sy) {
  if (w <= 0 || h <= 0) return;
  const Surface& from = src.Pixels();
  Surface& to = dst.Pixels();
  // Offsets (i, j) into the w x h block that are copied: where the source has a pixel to copy,
  // inside the destination's clip and on its surface; the rest of the block is left alone.
  const int fx = sx + src.origin.x, fy = sy + src.origin.y;
  Rect block = Intersect({0, 0, w, h}, {-fx, -fy, from.Width() - fx, from.Height() - fy});
  const Point o = dst.origin;
  const Rect visible = Intersect(dst.clip, {-o.x, -o.y, to.Width() - o.x, to.Height() - o.y});
  block =
      Intersect(block, {visible.left - x, visible.top - y, visible.right - x, visible.bottom - y});
  if (block.Empty()) return;
  const auto width = static_cast<std::size_t>(block.Width());
  // Within one surface the whole source is read first, so that the copy cannot read its own
  // output.
  std::vector<Colour> copy;
  if (&from == &to) {
    copy.reserve(width * static_cast<std::size_t>(block.Height()));
    for (int j = block.top; j < block.bottom; ++j) {
      const Colour* in = from.Row(fy + j) + fx + block.left;
      copy.insert(copy.end(), in, in + width);
    }
  }
  for (int j = block.top; j < block.bottom; ++j) {
    const Colour* in = copy.empty() ? from.Row(fy + j) + fx + block.left
                                    : copy.data() + static_cast<std::size_t>(j - block.top) * width;
    std::copy_n(in, width, to.Row(y + j + o.y) + x + block.left + o.x);
  }
}
