// The "drive not ready" box: a DOS call on an empty drive asks, Retry tries
// again with the disk put in, Cancel fails the call with error 21.
#include "support/dos_drives.h"
#include "user/drivebox.h"
#include "user_fixture.h"

namespace {

using namespace user_test;

// Each time a box waits: optionally put disk 1 into A, then press the key.
void Answer(bool insertFirst, int vk) {
  win::user::SetIdleHook([insertFirst, vk](const win::user::IdleState& s) {
    if (!s.blocked) return false;
    if (insertFirst) win::dos::Pc::Get().InsertDisk('A', 1);
    win::user::InjectKey(vk, true);
    win::user::InjectKey(vk, false);
    return true;
  });
}

TEST_F(UserTest, EmptyDriveAsksRetryTriesAgainCancelFails) {
  dos_test::Drives drives;
  dos_test::Write(drives.AddDisk('A') / "X.TXT", "x");
  drives.AddDisk('A');
  win::user::InstallDriveNotReadyBox();
  SetErrorMode(0);
  TraceFile trace;
  HFILE file = -1;

  win::dos::Pc::Get().InsertDisk('A', 0);
  Answer(true, VK_RETURN);
  EXPECT_EQ(Int21Open("A:\\X.TXT", 0, &file), 0u);
  Int21Close(file);

  win::dos::Pc::Get().InsertDisk('A', 0);
  Answer(false, VK_ESCAPE);
  EXPECT_EQ(Int21Open("A:\\X.TXT", 0, &file), static_cast<UINT>(DOSERR_NOT_READY));

  const std::string box = R"(message "Error" "Drive A: is not ready.\nPut a disk in the drive, then choose Retry." 0x1015 -> )";
  EXPECT_EQ(trace.Lines(), (std::vector<std::string>{"disk A 1", box + "4", box + "2"}));
}

}  // namespace
