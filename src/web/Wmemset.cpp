// wmemset for the page: the page's C library stores one word a turn, and the surfaces fill every
// rectangle of a paint and the whole frame at each composition with it; here 16 bytes a store.
#include <wasm_simd128.h>

#include <cstdint>
#include <cwchar>

static_assert(sizeof(wchar_t) == 4);

extern "C" wchar_t* wmemset(wchar_t* to, wchar_t word, std::size_t count) {
  wchar_t* const start = to;
  for (; count > 0 && reinterpret_cast<std::uintptr_t>(to) % 16 != 0; --count) *to++ = word;
  const v128_t four = wasm_i32x4_splat(word);
  for (; count >= 16; count -= 16, to += 16) {
    wasm_v128_store(to, four);
    wasm_v128_store(to + 4, four);
    wasm_v128_store(to + 8, four);
    wasm_v128_store(to + 12, four);
  }
  for (; count >= 4; count -= 4, to += 4) wasm_v128_store(to, four);
  for (; count > 0; --count) *to++ = word;
  return start;
}
