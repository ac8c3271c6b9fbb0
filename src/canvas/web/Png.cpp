// PNG files of surfaces on the page: none. The page has no libpng and reads no pictures; its
// Ctrl+S hands the frame to the browser's own encoder (web/WebWindow.h, OfferPicture).
#include "canvas/Png.h"

#include <cerrno>

bool WritePng(const Surface&, const std::string&, std::string* why) {
  if (why != nullptr) *why = "the page writes no picture files";
  return false;
}

int WriteNewPng(const Surface&, const std::string&) {
  return ENOTSUP;
}

std::optional<Surface> ReadPng(const std::string&) {
  return std::nullopt;
}
