// Expansion of SZDD files (the MS-DOS COMPRESS format) while they are copied.
//
// A 14-byte header (magic, mode 'A', last character of the name, expanded
// length) is followed by an LZSS stream over a 4096-byte window: groups of a
// flag byte and up to eight tokens, bit 0 first; a set bit is a literal byte,
// a clear bit a reference of two bytes b1 b2 to the absolute window position
// b1 | (b2 & 0xF0) << 4, of length (b2 & 0x0F) + 3. A file in any other form
// is copied unchanged, so callers need not know which kind they hold.
#include <cstring>

#include "transfer/transfer.h"

namespace {

constexpr UINT kHeaderBytes = 14;
constexpr BYTE kMagic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr BYTE kModeA = 'A';

constexpr UINT kWindowSize = 4096;
constexpr UINT kWindowMask = kWindowSize - 1;
constexpr UINT kWindowAlloc = 4111;  // the window and room for a reference's overrun
constexpr UINT kWindowStart = 4080;  // where the stream starts writing
constexpr BYTE kWindowFill = ' ';    // what positions 0..4079 hold at the start
constexpr UINT kMinMatch = 3;

constexpr UINT kLargestBlock = 32768;
constexpr UINT kBlockStep = 512;

constexpr int kEndOfInput = 500;
constexpr int kDecoded = 501;
constexpr int kTimeCopied = 502;
constexpr UINT kDosInvalidBlock = 9;

struct SzddHeader {
  BYTE magic[8];
  BYTE mode;
  BYTE lastChar;
  DWORD expandedLength;
  LONG fileLength;
};

// One expansion at a time: the buffers exist only inside ExpandFile.
struct ExpandState {
  HGLOBAL windowHandle, inputHandle, outputHandle;
  BYTE* window;
  UINT size;  // S: the size of the input and output buffers
  BYTE* input;
  BYTE* inputPos;
  BYTE* inputEnd;
  BYTE* output;
  BYTE* outputPos;
  BYTE* outputEnd;
  DWORD written;
  UINT lastError;
  UINT lastCount;
};

ExpandState X;

HGLOBAL AllocFixed(UINT bytes, BYTE** address) {
  HGLOBAL handle = GlobalAlloc(GMEM_FIXED, bytes);
  *address = handle != 0 ? static_cast<BYTE*>(GlobalLock(handle)) : nullptr;
  if (handle != 0 && *address == nullptr) {
    GlobalFree(handle);
    return 0;
  }
  return handle;
}

void FreeFixed(HGLOBAL* handle) {
  if (*handle == 0) return;
  GlobalUnlock(*handle);
  GlobalFree(*handle);
  *handle = 0;
}

void ReleaseExpandBuffers() {
  FreeFixed(&X.inputHandle);
  FreeFixed(&X.outputHandle);
  FreeFixed(&X.windowHandle);
}

// The window first, then the largest input and output buffers of one size
// that the heap allows, from 32768 down in steps of 512.
BOOL AllocExpandBuffers() {
  X.windowHandle = AllocFixed(kWindowAlloc, &X.window);
  if (X.windowHandle == 0) return FALSE;
  for (UINT size = kLargestBlock;; size -= kBlockStep) {
    if (size == 0) {
      FreeFixed(&X.windowHandle);
      return FALSE;
    }
    X.inputHandle = AllocFixed(size, &X.input);
    if (X.inputHandle == 0) continue;
    X.outputHandle = AllocFixed(size, &X.output);
    if (X.outputHandle == 0) {
      FreeFixed(&X.inputHandle);
      continue;
    }
    X.size = size;
    break;
  }
  X.inputPos = X.inputEnd = X.input + X.size;
  X.outputPos = X.output;
  X.outputEnd = X.output + X.size;
  return TRUE;
}

// TRUE when the header was read; FALSE for a file too short to hold one;
// kExpandReadError when seeking or reading failed. A failed read is no sign
// of another format: taken for one, a compressed file would be installed as
// its compressed bytes, and the copy reported as done.
int ReadSzddHeader(SzddHeader* header, HFILE source) {
  DWORD end = 0;
  if (Int21Seek(source, 0, 2, &end) != 0) return kExpandReadError;
  if (static_cast<LONG>(end) < static_cast<LONG>(kHeaderBytes)) return FALSE;
  DWORD start = 0;
  if (Int21Seek(source, 0, 0, &start) != 0 || start != 0) return kExpandReadError;
  BYTE raw[kHeaderBytes];
  UINT moved = 0;
  if (Int21Read(source, raw, kHeaderBytes, &moved) != 0) return kExpandReadError;
  if (moved < kHeaderBytes) return FALSE;
  memcpy(header->magic, raw, sizeof header->magic);
  header->mode = raw[8];
  header->lastChar = raw[9];
  header->expandedLength = static_cast<DWORD>(raw[10]) | static_cast<DWORD>(raw[11]) << 8 |
                           static_cast<DWORD>(raw[12]) << 16 | static_cast<DWORD>(raw[13]) << 24;
  header->fileLength = static_cast<LONG>(end);
  return TRUE;
}

// Reads the next block: its first byte, kEndOfInput, or kExpandReadError (the
// buffer then stays exhausted).
int FillInput(BYTE* byte, HFILE source) {
  X.lastError = Int21Read(source, X.input, X.size, &X.lastCount);
  if (X.lastError != 0) return kExpandReadError;
  if (X.lastCount == 0) return kEndOfInput;
  X.inputEnd = X.input + X.lastCount;
  X.inputPos = X.input;
  *byte = *X.inputPos++;
  return *byte;
}

int WriteOutput(HFILE destination) {
  UINT count = static_cast<UINT>(X.outputPos - X.output);
  X.lastError = Int21Write(destination, X.output, count, &X.lastCount);
  if (X.lastCount != count) return X.lastError == kDosInvalidBlock ? kExpandSeekError : kExpandShortWrite;
  X.written += count;
  X.outputPos = X.output;
  return 0;
}

// Writes the full buffer and starts it again with byte.
int FlushOutput(BYTE byte, HFILE destination) {
  int result = WriteOutput(destination);
  if (result < 0) return result;
  *X.outputPos++ = byte;
  return byte;
}

int CopyFileTime(HFILE source, HFILE destination) {
  WORD date = 0, time = 0;
  if (Int21GetFileTime(source, &date, &time) != 0) return kExpandReadError;
  if (Int21SetFileTime(destination, date, time) != 0) return kExpandSeekError;
  return kTimeCopied;
}

constexpr int kGroupTokens = 8;
constexpr UINT kMaxMatch = 18;
constexpr ptrdiff_t kLongestGroup = kGroupTokens * 2;  // bytes after the flag byte
constexpr ptrdiff_t kLongestGroupOutput = kGroupTokens * kMaxMatch;

// The eight tokens after the flag byte, all of whose bytes are at in, with
// room for all they make at out.
inline void DecodeGroup(BYTE flag, BYTE*& in, BYTE*& out, BYTE* window, UINT& p) {
  for (int k = 0; k < kGroupTokens; ++k, flag >>= 1) {
    if (flag & 1) {
      BYTE c = *in++;
      *out++ = c;
      window[p] = c;
      p = (p + 1) & kWindowMask;
      continue;
    }
    UINT b2 = in[1];
    UINT position = static_cast<UINT>(in[0]) | ((b2 & 0xF0) << 4);
    UINT count = (b2 & 0x0F) + kMinMatch;
    in += 2;
    if (position + count <= kWindowSize && p + count <= kWindowSize &&
        (position + count <= p || p + count <= position)) {
      // Apart in the window: a plain copy.
      memcpy(out, window + position, count);
      memcpy(window + p, window + position, count);
      out += count;
      p = (p + count) & kWindowMask;
    } else if (position + count <= kWindowSize && p + count <= kWindowSize) {
      // Forward, one byte at a time, as in the general case below.
      const BYTE* from = window + position;
      BYTE* to = window + p;
      for (UINT i = 0; i < count; ++i) {
        BYTE c = from[i];
        out[i] = c;
        to[i] = c;
      }
      out += count;
      p = (p + count) & kWindowMask;
    } else {
      for (UINT i = 0; i < count; ++i) {
        BYTE c = window[(position + i) & kWindowMask];
        *out++ = c;
        window[p] = c;
        p = (p + 1) & kWindowMask;
      }
    }
  }
}

// The decoder keeps the buffer positions in locals and goes through FillInput
// and FlushOutput only at a buffer boundary.
int LzDecode(HFILE source, HFILE destination) {
  BYTE* const window = X.window;
  // Positions 4080..4095 are not part of the format's start state; zeros make
  // a stream that reads them before writing them expand the same every time.
  memset(window, kWindowFill, kWindowStart);
  memset(window + kWindowStart, 0, kWindowAlloc - kWindowStart);
  UINT p = kWindowStart;

  BYTE* in = X.inputPos;
  BYTE* inEnd = X.inputEnd;
  BYTE* out = X.outputPos;
  BYTE* const outEnd = X.outputEnd;

  // The next input byte (0..255), kEndOfInput, or kExpandReadError.
  auto next = [&]() -> int {
    if (in < inEnd) return *in++;
    BYTE byte = 0;
    int result = FillInput(&byte, source);
    in = X.inputPos;
    inEnd = X.inputEnd;
    return result;
  };
  // Stores one output byte; a negative result is a failed write.
  auto emit = [&](BYTE byte) -> int {
    if (out < outEnd) {
      *out++ = byte;
      return byte;
    }
    X.outputPos = out;
    int result = FlushOutput(byte, destination);
    out = X.outputPos;
    return result;
  };

  int current = next();
  if (current < 0 || current == kEndOfInput) return kExpandReadError;
  UINT flags = 0;
  while (current != kEndOfInput) {
    flags >>= 1;
    if ((flags & 0x100) == 0 && inEnd - in >= kLongestGroup && outEnd - out >= kLongestGroupOutput) {
      // A whole group lies in the input buffer and fits in the output
      // buffer: no end or boundary can come inside it.
      DecodeGroup(static_cast<BYTE>(current), in, out, window, p);
      flags = 0;
      current = next();
      if (current < 0) return kExpandDamaged;
      continue;
    }
    if ((flags & 0x100) == 0) {
      flags = static_cast<UINT>(current) | 0xFF00;
      current = next();
      if (current < 0 || current == kEndOfInput) return kExpandDamaged;
    }
    if (flags & 1) {
      if (int r = emit(static_cast<BYTE>(current)); r < 0) return r;
      window[p] = static_cast<BYTE>(current);
      p = (p + 1) & kWindowMask;
    } else {
      int b2 = next();
      if (b2 < 0 || b2 == kEndOfInput) return kExpandDamaged;
      UINT position = static_cast<UINT>(current) | (static_cast<UINT>(b2 & 0xF0) << 4);
      UINT count = static_cast<UINT>(b2 & 0x0F) + kMinMatch;
      if (outEnd - out >= static_cast<ptrdiff_t>(count)) {
        // One byte at a time: a reference that reaches the positions being
        // written repeats the bytes it has just produced.
        for (UINT i = 0; i < count; ++i) {
          BYTE c = window[(position + i) & kWindowMask];
          *out++ = c;
          window[p] = c;
          p = (p + 1) & kWindowMask;
        }
      } else {
        for (UINT i = 0; i < count; ++i) {
          BYTE c = window[(position + i) & kWindowMask];
          if (int r = emit(c); r < 0) return r;
          window[p] = c;
          p = (p + 1) & kWindowMask;
        }
      }
    }
    current = next();
    if (current < 0) return kExpandDamaged;
  }
  X.outputPos = out;
  if (int r = WriteOutput(destination); r < 0) return r;
  return kDecoded;
}

// The source from its start to its end, in blocks of S bytes.
LONG PlainCopy(HFILE source, HFILE destination) {
  DWORD start = 0;
  if (Int21Seek(source, 0, 0, &start) != 0 || start != 0) return kExpandReadError;
  for (;;) {
    X.lastError = Int21Read(source, X.output, X.size, &X.lastCount);
    if (X.lastError != 0) return kExpandReadError;
    UINT count = X.lastCount;
    if (count == 0) return 0;
    X.lastError = Int21Write(destination, X.output, count, &X.lastCount);
    if (X.lastCount != count) return X.lastError == kDosInvalidBlock ? kExpandSeekError : kExpandShortWrite;
    X.written += count;
  }
}

LONG Expand(HFILE source, HFILE destination) {
  SzddHeader header;
  int read = ReadSzddHeader(&header, source);
  if (read < 0) return read;
  bool compressed = read == TRUE && memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.mode == kModeA;
  if (!compressed) return PlainCopy(source, destination);
  DWORD at = 0;
  if (Int21Seek(source, kHeaderBytes, 0, &at) != 0 || at != kHeaderBytes) return kExpandReadError;
  int result = LzDecode(source, destination);
  return result == kDecoded ? 0 : static_cast<LONG>(static_cast<SHORT>(result));
}

}  // namespace

LONG ExpandFile(HFILE source, HFILE destination) {
  DWORD at = 0;
  if (Int21Seek(destination, 0, 0, &at) != 0 || at != 0) return kExpandSeekError;
  X = ExpandState{};
  if (!AllocExpandBuffers()) return kExpandNoMemory;
  LONG result = Expand(source, destination);
  if (result == 0) CopyFileTime(source, destination);  // a failure here still expands
  ReleaseExpandBuffers();
  return result < 0 ? result : static_cast<LONG>(X.written);
}
