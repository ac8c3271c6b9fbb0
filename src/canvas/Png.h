// PNG files of surfaces: 8-bit RGB, for snapshots and golden images.
#pragma once

#include <optional>
#include <string>

#include "canvas/Surface.h"

// Writes the surface as an 8-bit RGB PNG; false when the file cannot be written, with *why (when
// given) saying why ("No such file or directory").
bool WritePng(const Surface& surface, const std::string& path, std::string* why = nullptr);
// Writes the surface as a new file at path, which nothing may have taken (not even a symbolic
// link to nothing, which a plain write would follow). Returns 0, or the errno: EEXIST when the
// name is taken.
int WriteNewPng(const Surface& surface, const std::string& path);
// Reads any PNG libpng understands, converted to 8-bit RGB; nullopt when it cannot be read.
std::optional<Surface> ReadPng(const std::string& path);
