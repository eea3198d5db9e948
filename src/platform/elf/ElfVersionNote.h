#pragma once

#include <cstdint>
#include <string_view>

namespace quivvo::platform::elf {

/**
 * The version record is one ELF note in the section .note.quivvo.version. Its owner name is noteName, its type
 * noteType; the descriptor is a 32-bit format number (recordFormat, in the file's byte order) followed by
 * "key=value\0" entries in UTF-8. A value may contain '=', the key may not; the first '=' ends the key.
 */
inline constexpr std::string_view noteName = "quivvo";
inline constexpr std::uint32_t noteType = 0x51560001; // "QV" and record kind 1: version information
inline constexpr std::uint32_t recordFormat = 1;

/** The note's owner name as stored: with its terminator, padded to the note's four-byte alignment. */
inline constexpr std::uint32_t noteNameSize = static_cast<std::uint32_t>(noteName.size() + 1);
inline constexpr std::uint32_t noteNamePadded = (noteNameSize + 3) / 4 * 4;

} // namespace quivvo::platform::elf
