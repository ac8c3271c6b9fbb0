// Colours as (r, g, b) triples in 32-bit pixels and the program's fourteen-colour palette.
#pragma once

#include <cstdint>

// Four bytes in the order b, g, r, unused (always 0): a pixel is one 32-bit word 0x00RRGGBB,
// which fills and copies move whole and which is the screen's own pixel format, so the frame
// goes to the screen as it is.
struct alignas(4) Colour {
  constexpr Colour() = default;
  constexpr Colour(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
      : b(blue), g(green), r(red) {}
  std::uint8_t b = 0, g = 0, r = 0;
  std::uint8_t unused = 0;
  friend constexpr bool operator==(Colour, Colour) = default;
};
static_assert(sizeof(Colour) == 4);

// Half intensity is 127, not 128.
inline constexpr Colour Black{0, 0, 0};
inline constexpr Colour Maroon{127, 0, 0};
inline constexpr Colour DarkGreen{0, 127, 0};
inline constexpr Colour Navy{0, 0, 127};
inline constexpr Colour Purple{127, 0, 127};
inline constexpr Colour Grey{127, 127, 127};
inline constexpr Colour Violet{127, 0, 255};
inline constexpr Colour LightGrey{192, 192, 192};
inline constexpr Colour Red{255, 0, 0};
inline constexpr Colour Green{0, 255, 0};
inline constexpr Colour Blue{0, 0, 255};
inline constexpr Colour Yellow{255, 255, 0};
inline constexpr Colour Magenta{255, 0, 255};
inline constexpr Colour Cyan{0, 255, 255};
// Not one of the screens' colours: the fresh canvas's text background and the frame's white parts.
inline constexpr Colour White{255, 255, 255};
