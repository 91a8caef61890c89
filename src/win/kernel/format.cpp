// wsprintf: our own formatter, always cut to its buffer.
#include <cstdint>
#include <string>

#include "windows.h"

namespace {

// Writes characters into a caller buffer of size bytes and counts only the ones that fit; later
// characters are dropped, so a long result is cut rather than written past the buffer.
class Output {
 public:
  Output(LPSTR buffer, int size) : buffer_(buffer), size_(size) {}
  void Put(char c) {
    // Stops at size_ - 1 so one byte always stays free for the terminator Finish writes; with size
    // 1 only the terminator fits.
    if (n_ < size_ - 1) buffer_[n_++] = c;
  }
  void Repeat(char c, int count) {
    for (int i = 0; i < count && n_ < size_ - 1; ++i) Put(c);
  }
  // n_ never exceeds size_ - 1, so the terminator lands inside the buffer; the count returned is
  // the characters kept, not the characters the format would produce.
  int Finish() {
    if (size_ > 0) buffer_[n_] = '\0';
    return n_;
  }

 private:
  LPSTR buffer_;
  int size_;
  int n_ = 0;
};

struct Conversion {
  bool left = false;
  bool zero = false;
  int width = 0;
  // -1 means no precision was given; a '.' with no digits after it sets 0.
  int precision = -1;
  bool isLong = false;
  char type = 0;
};

// A field: sign (may be empty), digits or text; padded to the width.
void Emit(Output& out, const Conversion& conv, const std::string& sign, const std::string& body, bool numeric) {
  int length = static_cast<int>(sign.size() + body.size());
  // Width 6 with sign "-" and body "42" gives length 3 and pad 3; a field already wider than width
  // gets no padding and is not cut.
  int pad = conv.width > length ? conv.width - length : 0;
  if (conv.left) {
    for (char c : sign) out.Put(c);
    for (char c : body) out.Put(c);
    out.Repeat(' ', pad);
  } else if (conv.zero && numeric) {
    for (char c : sign) out.Put(c);
    out.Repeat('0', pad);
    for (char c : body) out.Put(c);
  } else {
    out.Repeat(' ', pad);
    for (char c : sign) out.Put(c);
    for (char c : body) out.Put(c);
  }
}

// Builds digits from the least significant end; the do-while gives "0" for zero, and precision
// pads with leading zeros, so 7 with precision 3 gives "007".
std::string Digits(uint32_t value, unsigned base, bool upper, int precision) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), digits[value % base]);
    value /= base;
  } while (value);
  if (precision >= 0 && static_cast<int>(text.size()) < precision) {
    text.insert(0, static_cast<size_t>(precision) - text.size(), '0');
  }
  return text;
}

}  // namespace

int wvsprintfn(LPSTR buffer, int size, LPCSTR format, va_list args) {
  if (!buffer || size <= 0) return 0;
  Output out(buffer, size);
  if (!format) return out.Finish();
  for (const char* p = format; *p; ++p) {
    if (*p != '%') {
      out.Put(*p);
      continue;
    }
    ++p;
    if (*p == '%') {
      out.Put('%');
      continue;
    }
    Conversion conv;
    for (;; ++p) {
      if (*p == '-') conv.left = true;
      else if (*p == '0') conv.zero = true;
      else break;
    }
    // Width and precision stop growing past 100000, so a long digit run cannot overflow int; the
    // extra digits are still consumed.
    for (; *p >= '0' && *p <= '9'; ++p) conv.width = conv.width < 100000 ? conv.width * 10 + (*p - '0') : conv.width;
    if (*p == '.') {
      conv.precision = 0;
      for (++p; *p >= '0' && *p <= '9'; ++p) {
        conv.precision = conv.precision < 100000 ? conv.precision * 10 + (*p - '0') : conv.precision;
      }
    }
    if (*p == 'l') {
      conv.isLong = true;
      ++p;
    }
    // p stays on the conversion letter so the outer loop's ++p steps past it.
    conv.type = *p;
    switch (conv.type) {
      case 'd':
      case 'i': {
        int32_t v = conv.isLong ? va_arg(args, LONG) : va_arg(args, int);
        // Negating in unsigned arithmetic keeps INT32_MIN representable: its magnitude is
        // 2147483648.
        uint32_t magnitude = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
        Emit(out, conv, v < 0 ? "-" : "", Digits(magnitude, 10, false, conv.precision), true);
        break;
      }
      case 'u': {
        uint32_t v = conv.isLong ? va_arg(args, DWORD) : va_arg(args, unsigned);
        Emit(out, conv, "", Digits(v, 10, false, conv.precision), true);
        break;
      }
      case 'x':
      case 'X': {
        uint32_t v = conv.isLong ? va_arg(args, DWORD) : va_arg(args, unsigned);
        Emit(out, conv, "", Digits(v, 16, conv.type == 'X', conv.precision), true);
        break;
      }
      case 'c':
        Emit(out, conv, "", std::string(1, static_cast<char>(va_arg(args, int))), false);
        break;
      case 's': {
        LPCSTR s = va_arg(args, LPCSTR);
        std::string text = s ? s : "(null)";
        // Precision on 's' is a maximum length: "%.3s" of "hello" gives "hel".
        if (conv.precision >= 0 && static_cast<int>(text.size()) > conv.precision) text.resize(conv.precision);
        Emit(out, conv, "", text, false);
        break;
      }
      case '\0':
        return out.Finish();  // a lone '%' at the end
      default:
        out.Put(conv.type);  // an unknown conversion shows its letter, as Windows does
        break;
    }
  }
  return out.Finish();
}

int wsprintfn(LPSTR buffer, int size, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = wvsprintfn(buffer, size, format, args);
  va_end(args);
  return n;
}
