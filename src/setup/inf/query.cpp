// Queries on an INF image: sections, lines, keys, addressed values, fields.
// None of them changes the image; lines are pointers into it.
#include "inf/inf.h"
#include "shell/shell.h"

namespace {

constexpr char kEndMark = 0x1A;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsSeparator(char c) { return c == '=' || c == ','; }

// Whether text begins with name, both bytes taken with bit 0x20 set (this
// folds the case of ASCII and of the accented ANSI letters). The text's zero
// byte matches nothing: a name holding a blank would otherwise match it
// (0x00 | 0x20 is a blank) and read on past the end of the line.
int MatchName(LPCSTR name, LPCSTR text) {
  if (name == nullptr || name[0] == '\0') return 0;
  int i = 0;
  for (; name[i] != '\0'; ++i) {
    if (text[i] == '\0' || (text[i] | 0x20) != (name[i] | 0x20)) return 0;
  }
  return i;
}

LPCSTR SkipLine(LPCSTR line) {
  while (*line != '\0') ++line;
  return line;
}

bool HeaderMatches(LPCSTR line, LPCSTR name) {
  if (line[1] == '"') {
    int length = MatchName(name, line + 2);
    // The closing quote itself is not checked, only the bracket after it.
    return length > 0 && line[2 + length + 1] == ']';
  }
  int length = MatchName(name, line + 1);
  return length > 0 && line[1 + length] == ']';
}

// Writes at most limit characters of text and a zero.
void CopyCut(LPSTR buffer, LPCSTR text, int limit) {
  int i = 0;
  for (; i < limit && text[i] != '\0'; ++i) buffer[i] = text[i];
  buffer[i] = '\0';
}

// Removes trailing blanks and double quotes, never going back past the start.
void TrimEnd(LPSTR buffer) {
  int length = lstrlen(buffer);
  while (length > 0 && (IsBlank(buffer[length - 1]) || buffer[length - 1] == '"')) --length;
  buffer[length] = '\0';
}

bool HoldsListSeparator(LPCSTR value) {
  bool quoted = false;
  for (; *value != '\0'; ++value) {
    if (*value == '"') quoted = !quoted;
    else if (!quoted && IsSeparator(*value)) return true;
  }
  return false;
}

// A list value is handed over as written, so that its fields can be taken;
// a single value loses its surrounding blanks and double quotes.
void TakeValue(LPCSTR value, LPSTR buffer, int limit) {
  if (HoldsListSeparator(value)) {
    CopyCut(buffer, value, limit);
    return;
  }
  while (IsBlank(*value) || *value == '"') ++value;
  CopyCut(buffer, value, limit);
  TrimEnd(buffer);
}

void Clear(LPSTR buffer) {
  if (buffer != nullptr) buffer[0] = '\0';
}

}  // namespace

LPCSTR InfFindSection(const char* image, LPCSTR section) {
  if (image == nullptr) image = CurrentImage;
  if (image == nullptr) return nullptr;
  LPCSTR line = image;
  for (;;) {
    if (*line == kEndMark) return nullptr;
    bool found = *line == '[' && HeaderMatches(line, section);
    // A stray 0x1A inside a line ends the line and, at the next step, the
    // walk: it is the DOS end-of-file mark.
    while (*line != '\0' && *line != kEndMark) ++line;
    while (*line == '\0') ++line;
    if (found) return (*line == '[' || *line == kEndMark) ? nullptr : line;
  }
}

LPCSTR InfNextLine(LPCSTR line) {
  if (line == nullptr) return nullptr;
  LPCSTR end = SkipLine(line);
  return end[1] == '\0' ? nullptr : end + 1;
}

int InfCountLines(LPCSTR line) {
  int count = 0;
  for (; line != nullptr; line = InfNextLine(line)) ++count;
  return count;
}

BOOL InfGetKeyN(const char* image, LPCSTR section, LPCSTR key, LPSTR buffer, int limit) {
  if (limit < 0) limit = 0;
  for (LPCSTR line = InfFindSection(image, section); line != nullptr; line = InfNextLine(line)) {
    int length = MatchName(key, line);
    if (length == 0) continue;
    LPCSTR rest = line + length;
    while (IsBlank(*rest)) ++rest;
    if (*rest != '=') continue;  // a longer key, or a line without "="
    if (buffer != nullptr) TakeValue(rest + 1, buffer, limit);
    return TRUE;
  }
  Clear(buffer);
  return FALSE;
}

BOOL InfGetValueN(LPCSTR address, LPSTR buffer, int limit) {
  LPCSTR dot = nullptr;
  if (address != nullptr) {
    for (LPCSTR p = address; *p != '\0'; ++p) {
      if (*p == '.') dot = p;
    }
  }
  if (dot == nullptr) {
    Clear(buffer);
    return FALSE;
  }
  // Copies first: the buffer may be the address text itself. A name too long
  // for the program's text buffers is not cut (a cut name could find another
  // section); it finds nothing.
  char section[kTextBytes];
  char key[kTextBytes];
  int sectionLength = static_cast<int>(dot - address);
  if (sectionLength >= kTextBytes || lstrlen(dot + 1) >= kTextBytes) {
    Clear(buffer);
    return FALSE;
  }
  lstrcpyn(section, address, sectionLength + 1);
  lstrcpyn(key, dot + 1);
  return InfGetKeyN(CurrentImage, section, key, buffer, limit);
}

BOOL InfGetFieldN(LPCSTR text, int index, LPSTR buffer, int limit) {
  if (text == nullptr || buffer == nullptr || index < 0) return FALSE;
  if (limit < 0) limit = 0;
  LPCSTR separator = text;
  while (*separator != '\0' && !IsSeparator(*separator)) ++separator;
  bool keyed = *separator == '=';

  LPCSTR field = text;
  if (index == 0) {
    if (!keyed) return FALSE;
  } else {
    if (keyed) field = separator + 1;
    for (int skip = 1; skip < index; ++skip) {
      bool quoted = false;
      while (*field != '\0' && (quoted || !IsSeparator(*field))) {
        if (*field == '"') quoted = !quoted;
        ++field;
      }
      if (*field == '\0') return FALSE;
      ++field;
    }
  }
  while (IsBlank(*field)) ++field;

  bool quoted = false;
  int copied = 0;
  for (; *field != '\0' && copied < limit; ++field) {
    if (*field == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && IsSeparator(*field)) break;
    buffer[copied++] = *field;
  }
  buffer[copied] = '\0';
  TrimEnd(buffer);
  return TRUE;
}
