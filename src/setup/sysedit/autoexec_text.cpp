// The AUTOEXEC.BAT text: the line primitives, the proposed changes (DestDir at
// the front of every PATH, a SET TEMP= line when the file sets no TEMP) and the
// text composed when there is no AUTOEXEC.BAT at all.
#include <cstring>

#include "setupdlg/setupdlg.h"
#include "sysedit/sysedit.h"
#include "transfer/transfer.h"

namespace {

constexpr char kCrLf[] = "\r\n";
// Room the proposal keeps beyond the text it starts from: the two added lines
// and the first inserted PATH elements. It only sets the first allocation;
// the output grows when a file has many PATH lines.
constexpr DWORD kProposalMargin = 512;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// What may follow the four letters of PATH for the line to be a PATH command.
// Without this test a command such as PATHS or PATHCHK would get the
// destination joined into its name.
bool EndsPathKeyword(char c) {
  return c == 0 || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '=' || c == ';';
}

BOOL IsPathKeyword(LPCSTR text) { return KeywordMatch("PATH", text, 4) && EndsPathKeyword(text[4]); }

// Letters a to z only: the file is OEM text, where other bytes are not the
// Windows character set's letters.
void UpperAscii(LPSTR text) {
  for (; *text; ++text)
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}

// DestDir + "\TEMP"; a drive root already ends in its backslash.
void TempDirValue(char (&value)[kTextBytes]) {
  lstrcpyn(value, DestDir);
  int n = lstrlen(value);
  if (n == 0 || value[n - 1] != '\\') lstrcatn(value, "\\");
  lstrcatn(value, "TEMP");
}

// Creates DestDir\TEMP when it is missing. DestDir itself was made by the
// installation; a failure here only means TEMP points to a missing directory,
// which the user can create.
void MakeTempDirectory(LPCSTR value) {
  char oem[kTextBytes];
  lstrcpyn(oem, value);
  AnsiToOem(oem, oem);
  if (!DirExists(oem)) DosMakeDir(oem);
}

// DestDir occurs in the (upper-case) line and ends there a path element.
BOOL HasDestDir(LPCSTR line) {
  size_t n = std::strlen(DestDir);
  for (LPCSTR p = line; (p = std::strstr(p, DestDir)) != nullptr; ++p) {
    char after = p[n];
    if (after == 0 || after == '\r' || after == '\n' || after == ';') return TRUE;
  }
  return FALSE;
}

// The proposal being written: a zero-filled global block that grows as needed.
struct Output {
  HGLOBAL block = 0;
  char* text = nullptr;
  DWORD size = 0;
  DWORD used = 0;
  bool failed = false;
};

bool OutOpen(Output& out, DWORD size) {
  out.block = GlobalAlloc(GPTR, size);
  if (!out.block) return false;
  out.text = static_cast<char*>(GlobalLock(out.block));
  out.size = size;
  return true;
}

void OutClose(Output& out) {
  GlobalUnlock(out.block);
  GlobalFree(out.block);
  out = Output{};
}

// Appends n bytes, growing the block (one byte always stays for the zero).
void OutPut(Output& out, LPCSTR bytes, DWORD n) {
  if (out.failed) return;
  if (out.used + n + 1 > out.size) {
    DWORD size = out.size * 2 > out.used + n + 1 ? out.size * 2 : out.used + n + 1 + kProposalMargin;
    Output bigger;
    if (!OutOpen(bigger, size)) {
      out.failed = true;
      return;
    }
    std::memcpy(bigger.text, out.text, out.used);
    bigger.used = out.used;
    OutClose(out);
    out = bigger;
  }
  std::memcpy(out.text + out.used, bytes, n);
  out.used += n;
}

void OutPut(Output& out, LPCSTR text) { OutPut(out, text, static_cast<DWORD>(std::strlen(text))); }

char OutLast(const Output& out) { return out.used ? out.text[out.used - 1] : 0; }

}  // namespace

int LineLength(LPCSTR line) {
  // A byte 0x16 is an ordinary byte here: ending the line on it would drop
  // the rest of a user's line from the rewritten file.
  int n = 0;
  while (line[n] && line[n] != '\n') ++n;
  return line[n] == '\n' ? n + 1 : n;
}

LPCSTR NextLineStart(LPCSTR line) {
  // Measured with LineLength, so that a line is never copied twice: a lone CR
  // inside a line does not start a new one.
  LPCSTR p = line + LineLength(line);
  while (IsBlank(*p)) ++p;
  return p;
}

BOOL KeywordMatch(LPCSTR keyword, LPCSTR text, int n) {
  for (int i = 0; i < n; ++i) {
    // The text may end first: bit 0x20 would make its zero match a blank.
    if (keyword[i] == 0 || text[i] == 0) return FALSE;
    if ((keyword[i] | 0x20) != (text[i] | 0x20)) return FALSE;
  }
  return TRUE;
}

BOOL IsPathLine(LPCSTR line) {
  if (IsPathKeyword(line)) return TRUE;
  if (!KeywordMatch("SET", line, 3)) return FALSE;
  LPCSTR p = line + 3;
  // Blanks within the line only: a SET alone on its line is no PATH line.
  while (*p == ' ' || *p == '\t') ++p;
  return IsPathKeyword(p);
}

BOOL IsSetTempLine(LPCSTR line) {
  if (!KeywordMatch("SET TEMP", line, 8)) return FALSE;
  return line[8] == '=' || line[8] == ' ' || line[8] == '\t';
}

void TrimLineEnd(LPSTR line) {
  int n = LineLength(line);
  while (n > 0 && IsBlank(line[n - 1])) --n;
  line[n] = 0;
}

BOOL InsertDestInPath(LPSTR line, int size) {
  if (size > kPathLineBytes) size = kPathLineBytes;
  LPSTR keywordEnd = line;
  while (*keywordEnd && *keywordEnd != 'H' && *keywordEnd != 'h') ++keywordEnd;
  if (!*keywordEnd) return FALSE;
  ++keywordEnd;
  LPSTR rest = keywordEnd;
  while (*rest == ' ' || *rest == '\t' || *rest == '=') ++rest;
  // A bare PATH or PATH; (the empty path) gets its '=' so that the result is
  // still a PATH command; the ';' of PATH; would only add an empty element.
  bool addEquals = rest == keywordEnd;
  if (addEquals && *rest == ';') ++rest;

  int head = static_cast<int>(rest - line);
  if (addEquals) head = static_cast<int>(keywordEnd - line);
  int need = head + (addEquals ? 1 : 0) + lstrlen(DestDir) + 1 + lstrlen(rest);
  if (need > size - 1) return FALSE;

  char work[kPathLineBytes];
  lstrcpyn(work, line, head + 1);
  if (addEquals) lstrcatn(work, "=");
  lstrcatn(work, DestDir);
  lstrcatn(work, ";");
  lstrcatn(work, rest);
  lstrcpyn(line, work, size);
  return TRUE;
}

BOOL ProposeAutoexecChanges() {
  if (!AutoexecText || !DestDir[0]) return FALSE;
  char* held = static_cast<char*>(GlobalLock(AutoexecText));
  LPCSTR src = held;
  while (IsBlank(*src)) ++src;
  if (!*src) {
    GlobalUnlock(AutoexecText);
    return FALSE;
  }

  Output out;
  DWORD first = 9 + static_cast<DWORD>(std::strlen(src)) + 5 + 2 * static_cast<DWORD>(std::strlen(DestDir)) + 7 +
                kProposalMargin;
  if (!OutOpen(out, first)) {
    GlobalUnlock(AutoexecText);
    return FALSE;
  }

  bool pathSeen = false, tempSeen = false, changed = false;
  while (*src) {
    if (IsSetTempLine(src)) tempSeen = true;
    if (IsPathLine(src)) {
      pathSeen = true;
      int length = LineLength(src);
      char line[kPathLineBytes];
      bool rewritten = false;
      // A line too long for the line buffer is kept as it stands rather
      // than cut: the user's PATH must survive whole.
      if (length < kPathLineBytes) {
        lstrcpyn(line, src, length + 1);
        TrimLineEnd(line);
        UpperAscii(line);
        UpperAscii(DestDir);
        rewritten = !HasDestDir(line) && InsertDestInPath(line, kPathLineBytes);
      }
      if (rewritten) {
        OutPut(out, line);
        OutPut(out, kCrLf);
        changed = true;
      } else {
        OutPut(out, src, static_cast<DWORD>(length));
        if (!tempSeen && OutLast(out) != '\r' && OutLast(out) != '\n') OutPut(out, kCrLf);
      }
      src = NextLineStart(src);
      continue;
    }
    // The last line (typically the command that starts Windows) is held
    // back, so that the added lines come before it.
    LPCSTR next = NextLineStart(src);
    if (!*next) break;
    OutPut(out, src, static_cast<DWORD>(LineLength(src)));
    src = next;
  }

  if (!pathSeen) {
    OutPut(out, "PATH=");
    OutPut(out, DestDir);
    OutPut(out, kCrLf);
    changed = true;
  }
  if (!tempSeen) {
    char value[kTextBytes];
    TempDirValue(value);
    OutPut(out, "SET TEMP=");
    OutPut(out, value);
    OutPut(out, kCrLf);
    changed = true;
    MakeTempDirectory(value);
  }
  OutPut(out, src, static_cast<DWORD>(LineLength(src)));

  GlobalUnlock(AutoexecText);
  if (out.failed) {
    OutClose(out);
    return FALSE;
  }
  out.text[out.used] = 0;
  GlobalUnlock(out.block);
  GlobalFree(AutoexecText);
  AutoexecText = out.block;
  return changed ? TRUE : FALSE;
}

HGLOBAL NewAutoexecText() {
  char value[kTextBytes];
  TempDirValue(value);
  // "SET TEMP =" with its blank, "PATH " without '=': the text a new machine
  // gets; both forms are read back as SET TEMP and PATH lines.
  DWORD size = 10 + static_cast<DWORD>(lstrlen(value)) + 5 + static_cast<DWORD>(lstrlen(DestDir)) + 8;
  HGLOBAL block = GlobalAlloc(GPTR, size);
  if (!block) return 0;
  char* text = static_cast<char*>(GlobalLock(block));
  int n = static_cast<int>(size);
  lstrcpyn(text, "SET TEMP =", n);
  lstrcatn(text, value, n);
  lstrcatn(text, kCrLf, n);
  lstrcatn(text, "PATH ", n);
  lstrcatn(text, DestDir, n);
  lstrcatn(text, kCrLf, n);
  GlobalUnlock(block);
  // The composed text names DestDir\TEMP as well: make it exist.
  MakeTempDirectory(value);
  return block;
}
