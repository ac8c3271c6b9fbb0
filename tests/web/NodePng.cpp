// PNG files for the unit tests under node, through node's fs and zlib: the goldens read, a
// differing picture written beside the build (the page's canvas/web/Png.cpp reads and writes none).
#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "canvas/Png.h"

namespace {

// clang-format off
// Decodes a file of the machine's disk (not of the memory file system), an 8-bit RGB or RGBA PNG
// without interlace as the goldens are, and keeps its pixels for quintara_png_pixels; its width
// and height into size[0..1], or 0 when it cannot be read.
EM_JS(int, quintara_png_read, (const char* path, int* size), {
  let file;
  try { file = require("fs").readFileSync(UTF8ToString(path)); } catch (e) { return 0; }
  const view = new DataView(file.buffer, file.byteOffset, file.byteLength);
  if (file.length < 8 || view.getUint32(0) !== 0x89504e47) return 0;
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at + 8 <= file.length;) {
    const length = view.getUint32(at);
    const type = String.fromCharCode(...file.subarray(at + 4, at + 8));
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = view.getUint32(at + 8);
      height = view.getUint32(at + 12);
      channels = body[9] === 2 ? 3 : body[9] === 6 ? 4 : 0;
      if (body[8] !== 8 || body[12] !== 0) channels = 0;
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  if (channels === 0 || width === 0 || height === 0) return 0;
  let raw;
  try { raw = require("zlib").inflateSync(Buffer.concat(data)); } catch (e) { return 0; }
  const stride = width * channels;
  if (raw.length < (stride + 1) * height) return 0;
  const rows = new Uint8Array(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    if (filter > 4) return 0;
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let v = raw[y * (stride + 1) + 1 + x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = v & 0xff;
    }
  }
  Module.quintaraPng = { rows, channels };
  HEAP32[size >> 2] = width;
  HEAP32[(size >> 2) + 1] = height;
  return 1;
});
// The pixels of the last picture read, as 32-bit words 0x00RRGGBB.
EM_JS(void, quintara_png_pixels, (std::uint32_t* out, int count), {
  const { rows, channels } = Module.quintaraPng;
  for (let i = 0; i < count; ++i) {
    const j = i * channels;
    HEAPU32[(out >> 2) + i] = (rows[j] << 16) | (rows[j + 1] << 8) | rows[j + 2];
  }
  Module.quintaraPng = null;
});
// An 8-bit RGB PNG of the words on the machine's disk (as the goldens are read); 0 when written.
EM_JS(int, quintara_png_write, (const char* path, const std::uint32_t* pixels, int width,
                                int height), {
  const raw = new Uint8Array((width * 3 + 1) * height);
  for (let y = 0, k = 0; y < height; ++y) {
    raw[k++] = 0;
    for (let x = 0; x < width; ++x) {
      const p = HEAPU32[(pixels >> 2) + y * width + x];
      raw[k++] = (p >> 16) & 0xff;
      raw[k++] = (p >> 8) & 0xff;
      raw[k++] = p & 0xff;
    }
  }
  const crcTable = [];
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crcTable.push(c >>> 0);
  }
  const chunk = (type, body) => {
    const out = Buffer.alloc(12 + body.length);
    out.writeUInt32BE(body.length, 0);
    out.write(type, 4, "latin1");
    Buffer.from(body).copy(out, 8);
    let crc = 0xffffffff;
    for (const byte of out.subarray(4, 8 + body.length)) crc = crcTable[(crc ^ byte) & 0xff] ^ (crc >>> 8);
    out.writeUInt32BE((crc ^ 0xffffffff) >>> 0, 8 + body.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 2;
  const file = Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
                              chunk("IHDR", header),
                              chunk("IDAT", require("zlib").deflateSync(raw)),
                              chunk("IEND", Buffer.alloc(0))]);
  try { require("fs").writeFileSync(UTF8ToString(path), file); } catch (e) { return 5; }
  return 0;
});
// clang-format on

std::vector<std::uint32_t> Words(const Surface& surface) {
  std::vector<std::uint32_t> words;
  words.reserve(surface.Pixels().size());
  for (const Colour& c : surface.Pixels())
    words.push_back(std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b);
  return words;
}

}  // namespace

bool WritePng(const Surface& surface, const std::string& path, std::string* why) {
  const int error =
      quintara_png_write(path.c_str(), Words(surface).data(), surface.Width(), surface.Height());
  if (error != 0 && why != nullptr) *why = "cannot write the picture";
  return error == 0;
}

int WriteNewPng(const Surface&, const std::string&) {
  return ENOTSUP;  // no test here saves a picture under a name of its own
}

std::optional<Surface> ReadPng(const std::string& path) {
  int size[2] = {0, 0};
  if (quintara_png_read(path.c_str(), size) == 0) return std::nullopt;
  std::vector<std::uint32_t> words(static_cast<std::size_t>(size[0]) * size[1]);
  quintara_png_pixels(words.data(), static_cast<int>(words.size()));
  Surface surface(size[0], size[1]);
  for (int y = 0; y < size[1]; ++y)
    for (int x = 0; x < size[0]; ++x) {
      const std::uint32_t p = words[static_cast<std::size_t>(y) * size[0] + x];
      surface.Set(x, y, {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
    }
  return surface;
}
