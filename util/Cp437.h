#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The panel's texts are code page 437. The control bytes are shown as the glyphs the code page
// gives them, so that no byte of an image can break a listed line in two.
std::string Cp437ToUtf8(const std::uint8_t *bytes, std::size_t count);

// The Unicode character of one byte.
char32_t Cp437Char(std::uint8_t byte);
