// Host keyboard to Windows virtual keys and characters.
#include "display/keymap.h"

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "display/input.h"
#include "dos/codepage.h"
#include "windows.h"

namespace win::display {
namespace {

// Virtual keys of the punctuation keys of a US keyboard.
constexpr int kVkNumpad0 = 0x60;
// Keypad operator keys, used by the table below.
constexpr int kVkMultiply = 0x6A;
constexpr int kVkAdd = 0x6B;
constexpr int kVkSubtract = 0x6D;
constexpr int kVkDecimal = 0x6E;
constexpr int kVkDivide = 0x6F;

struct KeyPair {
  SDL_Keycode sdl;
  int vk;
};

// Searched in order after VirtualKey's range checks. Left and right Shift, Ctrl and Alt each
// collapse to one virtual key, and both Enter keys give VK_RETURN.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},  {SDLK_TAB, VK_TAB},           {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE},     {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},    {SDLK_PAGEDOWN, VK_NEXT},     {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},       {SDLK_LEFT, VK_LEFT},         {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},     {SDLK_DOWN, VK_DOWN},         {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},   {SDLK_LSHIFT, VK_SHIFT},      {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},   {SDLK_RCTRL, VK_CONTROL},     {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},       {SDLK_SEMICOLON, 0xBA},       {SDLK_EQUALS, 0xBB},
    {SDLK_COMMA, 0xBC},         {SDLK_MINUS, 0xBD},           {SDLK_PERIOD, 0xBE},
    {SDLK_SLASH, 0xBF},         {SDLK_BACKQUOTE, 0xC0},       {SDLK_LEFTBRACKET, 0xDB},
    {SDLK_BACKSLASH, 0xDC},     {SDLK_RIGHTBRACKET, 0xDD},    {SDLK_QUOTE, 0xDE},
    {SDLK_KP_MULTIPLY, kVkMultiply}, {SDLK_KP_PLUS, kVkAdd},  {SDLK_KP_MINUS, kVkSubtract},
    {SDLK_KP_PERIOD, kVkDecimal},    {SDLK_KP_DIVIDE, kVkDivide},
};

}  // namespace

// Letters, digits, F-keys and keypad 1..9 are contiguous SDL ranges, mapped by offset. For
// example, SDLK_F3 gives VK_F1+2, and keypad 4 gives 0x60+1+3 = 0x64. SDL places keypad 0 after
// keypad 9, so it is checked on its own.
int VirtualKey(int sdlKeycode) {
  if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return 'A' + (sdlKeycode - SDLK_a);
  if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return '0' + (sdlKeycode - SDLK_0);
  if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) return VK_F1 + (sdlKeycode - SDLK_F1);
  if (sdlKeycode >= SDLK_KP_1 && sdlKeycode <= SDLK_KP_9) return kVkNumpad0 + 1 + (sdlKeycode - SDLK_KP_1);
  if (sdlKeycode == SDLK_KP_0) return kVkNumpad0;
  for (const KeyPair& k : kKeys)
    if (k.sdl == sdlKeycode) return k.vk;
  return 0;
}

// Decodes one sequence at a time and keeps only those characters that code page 1252 holds. For
// example, C3 A9 decodes to U+00E9, which becomes one byte.
std::string Utf8ToAnsi(std::string_view utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[i]);
    // Sequence length from the lead byte: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and 11110xxx
    // is 4. A continuation byte or any other lead gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > utf8.size()) {
      ++i;  // a stray or cut byte
      continue;
    }
    // 0x7F >> len keeps the lead byte's payload bits: 0x1F for 2, 0x0F for 3 and 0x07 for 4. For
    // C3 A9 this gives 3, then (3<<6)|0x29 = 0xE9.
    uint32_t cp = len == 1 ? b : b & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(utf8[i + k]);
      if ((c >> 6) != 0x2) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // For example, C0 AF decodes to 0x2F, which is below kLeast[2] = 0x80, so it is rejected.
    if (ok && cp < kLeast[len]) ok = false;  // an over-long form hides a character
    // After a bad sequence only one byte is skipped, so the bytes that follow are tried as fresh
    // lead bytes.
    i += ok ? len : 1;
    if (!ok) continue;
    if (std::optional<unsigned char> a = dos::cp::UnicodeToAnsi(cp)) out.push_back(static_cast<char>(*a));
  }
  return out;
}

}  // namespace win::display
