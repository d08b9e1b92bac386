// What the window says after a checked write (cp1251).
#pragma once

#include <string>

#include "link/WriteCheck.h"

namespace zq {

/// The box of a write whose read-back differs: the area, its unit and byte,
/// the two bytes ("... программа, страница 3, байт 17: записано 41h, считано 42h").
std::string VerifyDifferenceText(const UnitDifference& difference);

/// The box of a write whose area could not be read back.
std::string VerifyNotReadText();

/// The status-bar note of a write read back as it was sent.
std::string VerifiedText(std::size_t units);

}  // namespace zq
