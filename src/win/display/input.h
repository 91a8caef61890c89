// Input events that a display backend hands to USER.
//
// Keys carry Windows virtual-key codes: VK_* of windows.h, 'A'..'Z' and
// '0'..'9' for letters and digits, VK_F1 + n for function key n + 1.
// Characters are single bytes of the Windows character set (1252): only the
// printable characters that the host's text input produced (layout and
// shift already applied); control characters such as Enter, Tab, Esc and
// Backspace are left to TranslateMessage, as their key-downs carry them.
// Mouse positions are in screen pixels of the emulated screen.
#pragma once

namespace win::display {

enum class InputKind { KeyDown, KeyUp, Char, MouseMove, MouseDown, MouseUp, Quit };

enum class MouseButton { Left, Right };

struct InputEvent {
  InputKind kind = InputKind::Quit;
  int vk = 0;             // KeyDown, KeyUp: the virtual-key code
  bool repeat = false;    // KeyDown: auto-repeat of a held key
  unsigned char ch = 0;   // Char: the character
  int x = 0;              // mouse events: screen position
  int y = 0;
  MouseButton button = MouseButton::Left;  // MouseDown, MouseUp
};

// Virtual-key codes that windows.h does not name.
constexpr int kVkF5 = 0x74;
constexpr int kVkF9 = 0x78;
constexpr int kVkF10 = 0x79;
constexpr int kVkF11 = 0x7A;
constexpr int kVkF12 = 0x7B;

}  // namespace win::display
