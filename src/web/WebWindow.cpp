// The canvas, title, favicon and clipboard of the page.
#include "web/WebWindow.h"

#include <emscripten/emscripten.h>
#include <wasm_simd128.h>

#include <algorithm>
#include <stdexcept>

namespace {

// clang-format off
// Rows top to bottom (exclusive) of the frame, `rgba` pointing at the first of them.
EM_JS(void, quintara_put_rows, (const std::uint8_t* rgba, int width, int top, int bottom), {
  const canvas = document.getElementById("quintara");
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * (bottom - top) * 4);
  canvas.getContext("2d").putImageData(new ImageData(bytes, width, bottom - top), 0, top);
  // For the page's benchmark: when the last frame went onto the canvas.
  window.quintaraFrameShownMs = performance.now();
});
EM_JS(void, quintara_set_title, (const char* title), {
  document.title = UTF8ToString(title);
});
EM_JS(void, quintara_copy_text, (const char* text), {
  const copied = UTF8ToString(text);
  if (navigator.clipboard) navigator.clipboard.writeText(copied).catch(() => {});
});
EM_JS(void, quintara_set_icon, (const std::uint8_t* rgba, int width, int height), {
  const picture = document.createElement("canvas");
  picture.width = width;
  picture.height = height;
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  picture.getContext("2d").putImageData(new ImageData(bytes.slice(), width, height), 0, 0);
  let link = document.querySelector("link[rel=icon]");
  if (!link) {
    link = document.createElement("link");
    link.rel = "icon";
    document.head.appendChild(link);
  }
  link.type = "image/png";
  link.href = picture.toDataURL("image/png");
});
EM_JS(void, quintara_set_state, (const char* state), {
  document.body.dataset.quintara = UTF8ToString(state);
});
EM_JS(void, quintara_set_message, (const char* text), {
  document.getElementById("quintara-message").textContent = UTF8ToString(text);
});
EM_JS(void, quintara_show_ended, (), {
  document.getElementById("quintara").hidden = true;
  document.getElementById("quintara-message").textContent = "Quintara has ended.";
  document.getElementById("quintara-again").hidden = false;
  document.title = "Quintara Lottery Analyzer (ended)";
  document.body.dataset.quintara = "ended";
});
EM_JS(void, quintara_keep_folder, (), {
  Module.quintaraKeep();
});
// The browser's own PNG encoder on the frame, offered as a download.
EM_JS(void, quintara_offer_picture, (const std::uint8_t* rgba, int width, int height,
                                     const char* name), {
  const picture = document.createElement("canvas");
  picture.width = width;
  picture.height = height;
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  picture.getContext("2d").putImageData(new ImageData(bytes.slice(), width, height), 0, 0);
  const fileName = UTF8ToString(name);
  picture.toBlob((blob) => Module.quintaraDownload(fileName, blob, "image/png"), "image/png");
});
// clang-format on

void ToRgba(const Surface& surface, std::vector<std::uint8_t>& rgba, bool groundClear) {
  rgba.resize(surface.Pixels().size() * 4);
  std::size_t k = 0;
  for (const Colour& c : surface.Pixels()) {
    const bool clear = groundClear && c == LightGrey;
    rgba[k++] = c.r;
    rgba[k++] = c.g;
    rgba[k++] = c.b;
    rgba[k++] = clear ? 0 : 255;
  }
}

// A frame row is whole groups of four pixels, one 16-byte vector each.
static_assert(FrameWidth % 4 == 0 && sizeof(Colour) == 4);

// Four pixels (b, g, r, 0 each) as the canvas takes them: r, g, b and 255, opaque.
v128_t ToCanvas(v128_t pixels) {
  const v128_t rgb =
      wasm_i8x16_shuffle(pixels, pixels, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
  return wasm_v128_or(rgb, wasm_i32x4_splat(static_cast<int>(0xff000000u)));
}

// Whether a frame row converts to the canvas row `shown`.
bool Shows(const std::uint8_t* shown, const Colour* row) {
  v128_t differ = wasm_i32x4_splat(0);
  for (int x = 0; x < FrameWidth; x += 4)
    differ = wasm_v128_or(
        differ, wasm_v128_xor(ToCanvas(wasm_v128_load(row + x)), wasm_v128_load(shown + 4 * x)));
  return !wasm_v128_any_true(differ);
}

void ToCanvasRow(const Colour* row, std::uint8_t* out) {
  for (int x = 0; x < FrameWidth; x += 4)
    wasm_v128_store(out + 4 * x, ToCanvas(wasm_v128_load(row + x)));
}

}  // namespace

void WebWindow::Present(const Surface& frame) {
  if (frame.Width() != FrameWidth || frame.Height() != FrameHeight)
    throw std::invalid_argument("WebWindow::Present: the frame is 640 x 480");
  // The rows from the first to the last that differ from the frame presented before.
  const Colour* in = frame.Pixels().data();
  const std::size_t row = FrameWidth;
  const auto at = [&](int y) { return rgba_.data() + y * row * 4; };
  int top = 0, bottom = FrameHeight;
  if (rgba_.empty()) {
    rgba_.resize(row * FrameHeight * 4);
  } else {
    while (top < bottom && Shows(at(top), in + top * row)) ++top;
    while (bottom > top && Shows(at(bottom - 1), in + (bottom - 1) * row)) --bottom;
  }
  if (top == bottom) return;
  for (int y = top; y < bottom; ++y) ToCanvasRow(in + y * row, at(y));
  // Frames presented while the canvas waits add up.
  if (putTop_ == putBottom_) {
    putTop_ = top;
    putBottom_ = bottom;
  } else {
    putTop_ = std::min(putTop_, top);
    putBottom_ = std::max(putBottom_, bottom);
  }
}

void WebWindow::Flush() {
  if (putTop_ == putBottom_) return;
  quintara_put_rows(rgba_.data() + static_cast<std::size_t>(putTop_) * FrameWidth * 4, FrameWidth,
                    putTop_, putBottom_);
  putTop_ = putBottom_ = 0;
  if (!shown_) {
    shown_ = true;
    SetPageState("ready");
  }
}

void WebWindow::SetTitle(const std::string& title) {
  quintara_set_title(title.c_str());
}

bool WebWindow::SetClipboardText(const std::string& text) {
  quintara_copy_text(text.c_str());
  return true;
}

void WebWindow::SetIcon(const Surface& icon) {
  // As the desktop's theme icons: the LightGrey ground is transparent.
  std::vector<std::uint8_t> rgba;
  ToRgba(icon, rgba, true);
  quintara_set_icon(rgba.data(), icon.Width(), icon.Height());
}

OpenedWindow WebPlatform::OpenWindow() {
  return {std::make_unique<WebWindow>(), {}};
}

void WebPlatform::ShowStartupError(const std::string&, const std::string& message) {
  SetPageMessage(message);
  SetPageState("failed");
}

void SetPageState(const char* state) {
  quintara_set_state(state);
}

void SetPageMessage(const std::string& text) {
  quintara_set_message(text.c_str());
}

void ShowPageEnded() {
  quintara_show_ended();
}

void KeepHistoryFolder() {
  quintara_keep_folder();
}

void OfferPicture(const Surface& frame, const std::string& name) {
  std::vector<std::uint8_t> rgba;
  ToRgba(frame, rgba, false);
  quintara_offer_picture(rgba.data(), frame.Width(), frame.Height(), name.c_str());
}
