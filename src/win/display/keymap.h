// Host keyboard to Windows: SDL key codes to virtual keys, UTF-8 text input
// to characters of the Windows character set (1252).
#pragma once

#include <string>
#include <string_view>

namespace win::display {

// The virtual-key code of an SDL key code (SDL_Keycode), 0 for keys that
// Windows 3.0 programs never see.
int VirtualKey(int sdlKeycode);

// The text in code page 1252; characters that the code page lacks (and
// malformed UTF-8) are dropped.
std::string Utf8ToAnsi(std::string_view utf8);

}  // namespace win::display
