#pragma once

// The fixed format of number_text.h written into a character buffer, for
// the writers that join several numbers into one text (station notation).

namespace quarvane {

// fixedText into `out` (at least kFixedCharsSize characters) when the value
// lies away from a half, where both rounding rules agree: the number of
// characters written, or -1 when only fixedText can tell.
inline constexpr int kFixedCharsSize = 48;
int fixedChars(double value, int decimals, int integerDigits, char* out);

} // namespace quarvane
