// The canvas, title, favicon and clipboard of the page.
#include "web/WebWindow.h"

#include <emscripten/emscripten.h>

namespace {

// clang-format off
EM_JS(void, quintara_put_frame, (const std::uint8_t* rgba, int width, int height), {
  const canvas = document.getElementById("quintara");
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  canvas.getContext("2d").putImageData(new ImageData(bytes, width, height), 0, 0);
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

}  // namespace

void WebWindow::Present(const Surface& frame) {
  ToRgba(frame, rgba_, false);
  pending_ = true;
}

void WebWindow::Flush() {
  if (!pending_) return;
  pending_ = false;
  quintara_put_frame(rgba_.data(), FrameWidth, FrameHeight);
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
