// The unused part of the page's memory, from the heap's end to the memory's.
#include "web/PageMemory.h"

#include <emscripten/heap.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>

void TouchUnusedMemory() {
  constexpr std::size_t slack = 1 << 16;  // what malloc adds to a block: no growth for it
  constexpr std::size_t page = 4096;
  const auto used = reinterpret_cast<std::size_t>(sbrk(0));
  const std::size_t size = emscripten_get_heap_size();
  if (used + slack >= size) return;
  const std::size_t bytes = size - used - slack;
  // Volatile, so that the writes to a block given back at once are not left out.
  if (auto* block = static_cast<volatile char*>(std::malloc(bytes))) {
    for (std::size_t at = 0; at < bytes; at += page) block[at] = 0;
    std::free(const_cast<char*>(block));
  }
}
