#pragma once
#include <span>
// A fixed multi-line text: one zero-terminated single-byte (Windows-1251) string per line.
using TLines = std::span<const char* const>;
