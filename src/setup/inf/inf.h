// The setup information file: loaded once into a compact image, then queried.
#pragma once

#include <concepts>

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
// The value queries on a buffer of limit + 1 bytes. Call them as InfGetKey,
// InfGetValue and InfGetField (below).
BOOL InfGetKeyN(const char* image, LPCSTR section, LPCSTR key, LPSTR buffer, int limit);
BOOL InfGetValueN(LPCSTR address, LPSTR buffer, int limit);
BOOL InfGetFieldN(LPCSTR text, int index, LPSTR buffer, int limit);

// On an array the limit is also held to the array's size; on a pointer it is
// taken as given. (Plain overloads on LPSTR would win over the array forms
// and leave arrays unguarded; these two templates rank the array form first.)
template <typename Buffer>
  requires std::convertible_to<Buffer, LPSTR>
inline BOOL InfGetKey(const char* image, LPCSTR section, LPCSTR key, Buffer buffer, int limit) {
  return InfGetKeyN(image, section, key, buffer, limit);
}
template <size_t N>
inline BOOL InfGetKey(const char* image, LPCSTR section, LPCSTR key, char (&buffer)[N], int limit) {
  return InfGetKeyN(image, section, key, buffer, limit < static_cast<int>(N) ? limit : static_cast<int>(N) - 1);
}
template <typename Buffer>
  requires std::convertible_to<Buffer, LPSTR>
inline BOOL InfGetValue(LPCSTR address, Buffer buffer, int limit) {
  return InfGetValueN(address, buffer, limit);
}
template <size_t N>
inline BOOL InfGetValue(LPCSTR address, char (&buffer)[N], int limit) {
  return InfGetValueN(address, buffer, limit < static_cast<int>(N) ? limit : static_cast<int>(N) - 1);
}
template <typename Buffer>
  requires std::convertible_to<Buffer, LPSTR>
inline BOOL InfGetField(LPCSTR text, int index, Buffer buffer, int limit) {
  return InfGetFieldN(text, index, buffer, limit);
}
template <size_t N>
inline BOOL InfGetField(LPCSTR text, int index, char (&buffer)[N], int limit) {
  return InfGetFieldN(text, index, buffer, limit < static_cast<int>(N) ? limit : static_cast<int>(N) - 1);
}
