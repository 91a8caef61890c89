// Reading the setup information file into its compact image.
//
// The compaction does most of the parsing once: comments, blank lines, CRs and
// every blank outside double quotes go; each line ends in a zero byte; an empty
// line stands before every section header; the image ends in 0, 0, 0x1A. The
// queries then walk the image with plain pointer steps.
#include "inf/inf.h"
#include "setupdlg/setupdlg.h"
#include "shell/shell.h"

namespace {

constexpr UINT kReadBlock = 1024;      // the file is read in blocks of this size
constexpr UINT kImageStep = 20000;     // the image grows in steps of this size
constexpr UINT kImageCap = 60000;      // three steps: the largest image held
constexpr BYTE kEndMark = 0x1A;        // DOS end-of-file mark; also ends the image
constexpr int kInputEnd = -1;

// The file being read, one byte at a time through a 1024-byte block.
struct InfInput {
  HFILE file = HFILE_ERROR;
  BYTE* block = nullptr;
  DWORD taken = 0;   // bytes handed out so far
  DWORD length = 0;  // bytes to hand out in all
  bool failed = false;
};

// The image as it grows. Once growing fails the buffer is gone and nothing
// more is stored: the load then fails as a whole.
struct InfOutput {
  HLOCAL handle = 0;
  BYTE* bytes = nullptr;
  UINT written = 0;
  bool failed = false;
};

InfInput Input;
InfOutput Output;

int NextInputByte() {
  if (Input.failed || Input.taken >= Input.length) return kInputEnd;
  if (Input.taken % kReadBlock == 0) {
    UINT moved = 0;
    if (Int21Read(Input.file, Input.block, kReadBlock, &moved) != 0) {
      Input.failed = true;
      return kInputEnd;
    }
    // A file that shrank under us simply ends where its data ends.
    if (moved < kReadBlock && Input.taken + moved < Input.length) Input.length = Input.taken + moved;
    if (moved == 0) return kInputEnd;
  }
  return Input.block[Input.taken++ % kReadBlock];
}

void DropImage() {
  if (Output.handle != 0) {
    LocalUnlock(Output.handle);
    LocalFree(Output.handle);
  }
  Output.handle = 0;
  Output.bytes = nullptr;
  Output.failed = true;
}

void PutImageByte(BYTE b) {
  if (Output.failed) return;
  if (Output.written % kImageStep == 0 && Output.written != 0) {
    UINT size = (Output.written / kImageStep + 1) * kImageStep;
    if (Output.written >= kImageCap) {
      DropImage();
      return;
    }
    LocalUnlock(Output.handle);
    HLOCAL grown = LocalReAlloc(Output.handle, size, LMEM_MOVEABLE);
    if (grown == 0) {
      LocalFree(Output.handle);
      Output.handle = 0;
      DropImage();
      return;
    }
    Output.handle = grown;
    Output.bytes = static_cast<BYTE*>(LocalLock(grown));
  }
  Output.bytes[Output.written++] = b;
}

bool IsLineBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One pass over the input with one byte of look-ahead.
void Compact() {
  bool quoted = false;
  int c = NextInputByte();
  while (c != kInputEnd && !Output.failed) {
    if (c == '\n') {
      do c = NextInputByte();
      while (IsLineBlank(c));
      if (c == kInputEnd) break;
      // A comment line adds nothing, not even its line end: the zero that ends
      // the previous line is written in front of the next real line only.
      if (c != ';') PutImageByte(0);
      if (c == '[') PutImageByte(0);
      quoted = false;
      continue;
    }
    if (c == '\r') {
      c = NextInputByte();
      continue;
    }
    if (quoted) {
      PutImageByte(static_cast<BYTE>(c));
      if (c == '"') quoted = false;
      c = NextInputByte();
      continue;
    }
    if (c == ';') {
      // A CR or zero byte ends the comment as well as an LF does; that byte is
      // then taken as any other.
      do c = NextInputByte();
      while (c != kInputEnd && c != '\n' && c != '\r' && c != 0);
      continue;
    }
    if (c == '"') quoted = true;
    if (c != ' ' && c != '\t') PutImageByte(static_cast<BYTE>(c));
    c = NextInputByte();
  }
  PutImageByte(0);
  PutImageByte(0);
  PutImageByte(kEndMark);
}

// The number of bytes to read: the whole file (a file of 64 KB or more is
// still read whole; its image is held to the cap like any other), less a
// final end-of-file mark, so that a file ending in 0x1A gives the same image
// as one ending in its last line end. The last byte of any other file is
// read: dropping it would cut the last character off a last line without a
// line end.
bool MeasureInput(HFILE file, DWORD* length) {
  DWORD end = 0;
  if (Int21Seek(file, 0, 2, &end) != 0) return false;
  *length = end;
  if (end > 0) {
    DWORD at = 0;
    BYTE last = 0;
    UINT moved = 0;
    if (Int21Seek(file, static_cast<LONG>(end - 1), 0, &at) != 0) return false;
    if (Int21Read(file, &last, 1, &moved) != 0) return false;
    if (moved == 1 && last == kEndMark) *length = end - 1;
  }
  DWORD start = 0;
  return Int21Seek(file, 0, 0, &start) == 0 && start == 0;
}

char* CompactFile(HFILE file) {
  Input = InfInput{};
  Output = InfOutput{};
  Input.file = file;
  if (!MeasureInput(file, &Input.length)) return nullptr;

  HLOCAL block = LocalAlloc(LMEM_FIXED, kReadBlock);
  if (block == 0) return nullptr;
  Output.handle = LocalAlloc(LMEM_MOVEABLE, kImageStep);
  if (Output.handle == 0) {
    LocalFree(block);
    return nullptr;
  }
  Input.block = static_cast<BYTE*>(LocalLock(block));
  Output.bytes = static_cast<BYTE*>(LocalLock(Output.handle));

  Compact();

  LocalUnlock(block);
  LocalFree(block);
  if (Input.failed) DropImage();
  if (Output.failed) return nullptr;

  LocalUnlock(Output.handle);
  HLOCAL shrunk = LocalReAlloc(Output.handle, Output.written, LMEM_MOVEABLE);
  if (shrunk != 0) Output.handle = shrunk;  // else the larger block stays the image
  return static_cast<char*>(LocalLock(Output.handle));
}

// DestDir\system\NAME, or false when that does not fit in a path buffer: a
// cut name could open some other file.
bool SystemName(LPCSTR fileName, char (&name)[kPathBytes]) {
  char full[kFullPathBytes + kTextBytes + 16];
  lstrcpyn(full, DestDir);
  PathAppend(full, "system");
  PathAppend(full, fileName);
  if (lstrlen(full) > kPathChars) return false;
  lstrcpyn(name, full);
  return true;
}

}  // namespace

char* InfLoad(LPCSTR fileName) {
  if (fileName == nullptr) fileName = "SETUP.INF";
  HFILE file = HFILE_ERROR;
  if (Int21Open(fileName, 0, &file) != 0) {
    char second[kPathBytes];
    if (!SystemName(fileName, second) || Int21Open(second, 0, &file) != 0) return nullptr;
  }
  char* image = CompactFile(file);
  Int21Close(file);
  if (image != nullptr && CurrentImage == nullptr) CurrentImage = image;
  return image;
}
