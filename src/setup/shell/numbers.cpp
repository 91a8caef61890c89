// Digit strings to numbers, as the INF writes them.
#include "shell/shell.h"

// Leading digits only: no blanks, no sign; a text that does not begin with a
// digit gives 0. Both wrap around on overflow, in their own width.
short ParseDecimal(LPCSTR text) {
  uint16_t value = 0;
  for (; text && *text >= '0' && *text <= '9'; ++text) value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(*text - '0'));
  return static_cast<short>(value);
}

LONG ParseDecimalLong(LPCSTR text) {
  uint32_t value = 0;
  for (; text && *text >= '0' && *text <= '9'; ++text) value = value * 10u + static_cast<uint32_t>(*text - '0');
  return static_cast<LONG>(value);
}
