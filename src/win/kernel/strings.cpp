// KERNEL and USER string helpers: bounded copies, comparisons, letter case
// and character-set conversion (Windows 1252 <-> DOS 437).
#include "dos/codepage.h"
#include "windows.h"

namespace cp = win::dos::cp;

namespace {

// Bytes above 127 become 128 to 255, so comparisons and code-page lookups never see a negative
// char.
unsigned char U(char c) { return static_cast<unsigned char>(c); }

}  // namespace

int lstrlen(LPCSTR text) {
  if (!text) return 0;
  int n = 0;
  while (text[n]) ++n;
  return n;
}

// Copies at most size - 1 characters and always terminates when size > 0; a null src gives an
// empty string. With size 4, "hello" gives "hel".
LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int size) {
  if (!dst || size <= 0) return dst;
  int i = 0;
  if (src) {
    for (; i < size - 1 && src[i]; ++i) dst[i] = src[i];
  }
  dst[i] = '\0';
  return dst;
}

// Finds the end of dst within size, then hands the remaining room, size - n, to lstrcpyn, so the
// result plus terminator stays within size.
LPSTR lstrcatn(LPSTR dst, LPCSTR src, int size) {
  if (!dst || size <= 0) return dst;
  int n = 0;
  while (n < size - 1 && dst[n]) ++n;
  // A destination without a terminator inside size is cut there.
  lstrcpyn(dst + n, src, size - n);
  return dst;
}

// Ordered by character code (unsigned); the program only tests for equality
// and sign.
int lstrcmp(LPCSTR a, LPCSTR b) {
  a = a ? a : "";
  b = b ? b : "";
  while (*a && *a == *b) ++a, ++b;
  // Comparing as unsigned puts bytes above 127 after every ASCII character.
  return static_cast<int>(U(*a)) - static_cast<int>(U(*b));
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
  a = a ? a : "";
  b = b ? b : "";
  for (;; ++a, ++b) {
    int ca = cp::AnsiUpper(U(*a));
    int cb = cp::AnsiUpper(U(*b));
    // Stops at the first pair that differs after folding, or when both reach the terminator
    // together and return 0.
    if (ca != cb || !ca) return ca - cb;
  }
}

char AnsiUpperChar(char c) { return static_cast<char>(cp::AnsiUpper(U(c))); }
char AnsiLowerChar(char c) { return static_cast<char>(cp::AnsiLower(U(c))); }

LPSTR AnsiUpper(LPSTR text) {
  if (text) {
    for (char* p = text; *p; ++p) *p = AnsiUpperChar(*p);
  }
  return text;
}

LPSTR AnsiLower(LPSTR text) {
  if (text) {
    for (char* p = text; *p; ++p) *p = AnsiLowerChar(*p);
  }
  return text;
}

UINT AnsiUpperBuff(LPSTR text, UINT count) {
  if (!text) return 0;
  // The Buff forms convert exactly count bytes, zeros included, and add no terminator.
  for (UINT i = 0; i < count; ++i) text[i] = AnsiUpperChar(text[i]);
  return count;
}

UINT AnsiLowerBuff(LPSTR text, UINT count) {
  if (!text) return 0;
  for (UINT i = 0; i < count; ++i) text[i] = AnsiLowerChar(text[i]);
  return count;
}

void AnsiToOem(LPCSTR ansi, LPSTR oem) {
  if (!ansi || !oem) return;
  size_t i = 0;
  for (; ansi[i]; ++i) oem[i] = static_cast<char>(cp::AnsiToOem(U(ansi[i])));
  oem[i] = '\0';
}

void OemToAnsi(LPCSTR oem, LPSTR ansi) {
  if (!oem || !ansi) return;
  size_t i = 0;
  for (; oem[i]; ++i) ansi[i] = static_cast<char>(cp::OemToAnsi(U(oem[i])));
  ansi[i] = '\0';
}

void AnsiToOemBuff(LPCSTR ansi, LPSTR oem, UINT count) {
  if (!ansi || !oem) return;
  for (UINT i = 0; i < count; ++i) oem[i] = static_cast<char>(cp::AnsiToOem(U(ansi[i])));
}

void OemToAnsiBuff(LPCSTR oem, LPSTR ansi, UINT count) {
  if (!oem || !ansi) return;
  for (UINT i = 0; i < count; ++i) ansi[i] = static_cast<char>(cp::OemToAnsi(U(oem[i])));
}
