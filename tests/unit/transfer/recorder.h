// A CopyCallback that writes down every notification and answers as the test
// says, and an INF image made from lines, for the transfer tests.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "inf/inf.h"
#include "transfer/transfer.h"

namespace transfer_test {

// "NAME VALUE TEXT" for each notification, e.g. "QUERY 1 1:B.TXT"; a null
// text is "-".
inline std::vector<std::string> Events;
// The answer to each notification (default: 1 to all). May rewrite the text.
inline std::function<WORD(WORD code, WORD value, LPSTR text)> Answer;

inline WORD Record(WORD code, WORD value, LPSTR text) {
  static const char* const kNames[] = {"?", "ERROR", "PROGRESS", "NEEDDISK", "QUERY", "BEGIN", "END"};
  std::string event = code < 7 ? kNames[code] : "?";
  event += " " + std::to_string(value) + " " + (text ? text : "-");
  Events.push_back(event);
  return Answer ? Answer(code, value, text) : 1;
}

inline void ResetRecorder() {
  Events.clear();
  Answer = nullptr;
}

// An INF image as the loader makes it, from its lines ("" an empty line, as
// before each header but the first).
inline std::string Image(std::initializer_list<const char*> lines) {
  std::string image;
  for (const char* line : lines) image.append(line).push_back('\0');
  image.push_back('\0');
  image.push_back('\x1A');
  return image;
}

}  // namespace transfer_test
