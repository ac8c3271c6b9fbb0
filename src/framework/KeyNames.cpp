// Key names: the text form of keys used by the snapshot tool's steps and the tests.
#include "framework/KeyNames.h"

#include <array>
#include <cctype>
#include <utility>

namespace {

// Searched in both directions. The array size must equal the number of entries: a spare one would
// have an empty text, and KeyFromName would then accept an empty name.
constexpr std::array<std::pair<Key, std::string_view>, 16> Names = {{
    {Key::Enter, "Enter"},
    {Key::Escape, "Escape"},
    {Key::Tab, "Tab"},
    {Key::Space, "Space"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::PageUp, "PageUp"},
    {Key::PageDown, "PageDown"},
    {Key::Home, "Home"},
    {Key::End, "End"},
    {Key::F1, "F1"},
    {Key::F10, "F10"},
    {Key::Alt, "Alt"},
    {Key::Backspace, "Backspace"},
}};

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool IsKeyChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == ',';
}

}  // namespace

std::optional<KeyDown> KeyFromName(std::string_view name) {
  KeyDown key;
  for (;;) {
    const std::size_t plus = name.find('+');
    // "ctrl++" is cut at its first plus to leave "+", which ends the loop. "shift+" also stops
    // here, but with its plus still attached, so it matches nothing and gives nullopt.
    if (plus == std::string_view::npos || plus + 1 == name.size()) break;  // "+" is a key itself
    const std::string_view mod = name.substr(0, plus);
    if (SameText(mod, "shift"))
      key.mods |= KeyShift;
    else if (SameText(mod, "ctrl"))
      key.mods |= KeyCtrl;
    else if (SameText(mod, "alt"))
      key.mods |= KeyAlt;
    else
      return std::nullopt;
    name.remove_prefix(plus + 1);
  }
  for (const auto& [k, text] : Names)
    if (SameText(name, text)) {
      key.key = k;
      return key;
    }
  if (name.size() == 1) {
    // An upper-case letter is folded without setting KeyShift: "A" gives ch 'a' and mods 0, while
    // "shift+a" sets the bit.
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    if (IsKeyChar(c)) {
      key.key = Key::Char;
      key.ch = c;
      return key;
    }
  }
  return std::nullopt;
}

std::string KeyName(Key key) {
  for (const auto& [k, text] : Names)
    if (k == key) return std::string(text);
  // A bare Key has no character to show; the KeyDown overload handles Key::Char itself before
  // calling this one.
  return key == Key::Char ? "Char" : "Other";
}

std::string KeyName(const KeyDown& key) {
  std::string text;
  if ((key.mods & KeyShift) != 0) text += "shift+";
  if ((key.mods & KeyCtrl) != 0) text += "ctrl+";
  if ((key.mods & KeyAlt) != 0) text += "alt+";
  // The character is appended unchanged, so Ctrl with '+' is written "ctrl++", which KeyFromName
  // reads back as the same key.
  if (key.key == Key::Char) return text + std::string(1, key.ch);
  return text + KeyName(key.key);
}
