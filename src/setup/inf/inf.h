// The setup information file: loaded once into a compact image, then queried.
#pragma once

#include "windows.h"

// The image of the run (the first one loaded); 0 until then.
extern char* CurrentImage;

// Loads and compacts the file (nullptr: "SETUP.INF"); nullptr when it cannot
// be opened or memory runs out. The first image becomes CurrentImage.
char* InfLoad(LPCSTR fileName);

// Queries. image nullptr means CurrentImage. Lines are pointers into the image.
// A limit n writes at most n characters and a terminating zero.
LPCSTR InfFindSection(const char* image, LPCSTR section);
LPCSTR InfNextLine(LPCSTR line);
int InfCountLines(LPCSTR line);
BOOL InfGetKey(const char* image, LPCSTR section, LPCSTR key, LPSTR buffer, int limit);
BOOL InfGetValue(LPCSTR address, LPSTR buffer, int limit);
BOOL InfGetField(LPCSTR text, int index, LPSTR buffer, int limit);

// The same on arrays, with the limit also held to the array's size.
template <size_t N>
inline BOOL InfGetKey(const char* image, LPCSTR section, LPCSTR key, char (&buffer)[N], int limit) {
  return InfGetKey(image, section, key, static_cast<LPSTR>(buffer), limit < static_cast<int>(N) ? limit : static_cast<int>(N) - 1);
}
template <size_t N>
inline BOOL InfGetValue(LPCSTR address, char (&buffer)[N], int limit) {
  return InfGetValue(address, static_cast<LPSTR>(buffer), limit < static_cast<int>(N) ? limit : static_cast<int>(N) - 1);
}
template <size_t N>
inline BOOL InfGetField(LPCSTR text, int index, char (&buffer)[N], int limit) {
  return InfGetField(text, index, static_cast<LPSTR>(buffer), limit < static_cast<int>(N) ? limit : static_cast<int>(N) - 1);
}
