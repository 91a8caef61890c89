#include "user/drivebox.h"

#include "dos/pc.h"
#include "windows.h"

namespace win::user {
namespace {

bool AskDriveNotReady(char letter) {
  char text[96];
  wsprintf(text, "Drive %c: is not ready.\nPut a disk in the drive, then choose Retry.", letter);
  // A null caption: the box is the system's, titled "Error" as Windows titles it.
  return MessageBox(0, text, nullptr, MB_RETRYCANCEL | MB_ICONHAND | MB_SYSTEMMODAL) == IDRETRY;
}

}  // namespace

void InstallDriveNotReadyBox() { dos::Pc::Get().SetCriticalErrorHandler(AskDriveNotReady); }

}  // namespace win::user
