// Browser key names to the windowing layer's keys.
#include "web/WebKeys.h"

#include <utility>

namespace {

// Letters and digits by their place on the keyboard (.code), as Alt+letter gives another
// character on some layouts.
std::optional<char> CharOfCode(std::string_view code) {
  // The length test comes first, so code[3] exists when it is read; "KeyQ" gives 'q', in the lower
  // case that NamedKey also returns.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<char>(code[3] - 'A' + 'a');
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
    return code[5];
  // The exact length keeps out "NumpadEnter" and the like; "Numpad7" gives the same '7' as
  // "Digit7".
  if (code.size() == 7 && code.starts_with("Numpad") && code[6] >= '0' && code[6] <= '9')
    return code[6];
  return std::nullopt;
}

// Looks only at .key; the char is '\0' unless the key is Key::Char, and nullopt sends KeyDownOf on
// to .code.
std::optional<std::pair<Key, char>> NamedKey(std::string_view key) {
  static constexpr std::pair<std::string_view, Key> names[] = {
      {"Enter", Key::Enter},
      {"Escape", Key::Escape},
      {"Tab", Key::Tab},
      {" ", Key::Space},
      {"ArrowLeft", Key::Left},
      {"ArrowRight", Key::Right},
      {"ArrowUp", Key::Up},
      {"ArrowDown", Key::Down},
      {"PageUp", Key::PageUp},
      {"PageDown", Key::PageDown},
      {"Home", Key::Home},
      {"End", Key::End},
      {"F1", Key::F1},
      {"F10", Key::F10},
      {"Alt", Key::Alt},
      {"AltGraph", Key::Alt},
      {"Backspace", Key::Backspace},
  };
  for (const auto& [name, k] : names)
    if (key == name) return std::pair{k, '\0'};
  if (key == "+" || key == "=")
    return std::pair{Key::Char, '+'};  // '+' is Shift+'=' on most layouts
  if (key == "-" || key == ",") return std::pair{Key::Char, key[0]};
  if (key.size() == 1) {
    const char c = key[0];
    if (c >= 'a' && c <= 'z') return std::pair{Key::Char, c};
    // 'S' becomes 's', so Shift and Caps Lock don't matter here; KeepsFromBrowser compares with
    // lower case only.
    if (c >= 'A' && c <= 'Z') return std::pair{Key::Char, static_cast<char>(c - 'A' + 'a')};
    if (c >= '0' && c <= '9') return std::pair{Key::Char, c};
  }
  return std::nullopt;
}

}  // namespace

KeyDown KeyDownOf(const BrowserKey& key) {
  // What the key types wins over its place: .key "a" with .code "KeyQ" gives 'a'.
  if (const auto named = NamedKey(key.key)) return KeyDown{named->first, key.mods, named->second};
  if (const auto ch = CharOfCode(key.code)) return KeyDown{Key::Char, key.mods, *ch};
  return KeyDown{Key::Other, key.mods, '\0'};
}

bool KeepsFromBrowser(const KeyDown& key) {
  // F5, for example, ends as Key::Other and keeps its browser action, though OnKey still delivers
  // it.
  if (key.key == Key::Other) return false;
  if ((key.mods & KeyCtrl) != 0) return key.key == Key::Char && (key.ch == 'c' || key.ch == 's');
  return true;
}
