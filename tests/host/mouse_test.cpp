// The buffered mouse: the reader's deltas and button entries, the device's
// 16-event buffer, the loss and return of the foreground, and a DIInit that
// stops part-way.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "input/mouse.h"
#include "shell/3dstart.h"
#include "shell/winstuff.h"

namespace {

HWND const kWindow = reinterpret_cast<HWND>(0x1234);

// The device, the key table and the deltas are globals, so they are reset both before and after a
// test. Each test starts with an acquired mouse, no button down and zero deltas.
class Mouse : public ::testing::Test {
 protected:
  void SetUp() override {
    DITerm();
    g_mouseFailStep = 0;
    // The foreground has to be given before DIInit: an acquisition tried in the background fails,
    // and the check for an acquired device below would stop the test.
    DiSetForeground(true, 0);
    std::memset(keys, 0, sizeof keys);
    GDx = GDy = 0;
    ASSERT_EQ(DIInit(kWindow), 1);
    ASSERT_TRUE(DiIsAcquired());
  }
  void TearDown() override {
    DITerm();
    g_mouseFailStep = 0;
    DiSetForeground(true, 0);
    std::memset(keys, 0, sizeof keys);
  }
  // One frame's read, as WinMain does it.
  static void ReadFrame() {
    // A read without motion leaves the deltas alone, so without this clearing the last frame's
    // motion would count again.
    GDx = GDy = 0;
    EXPECT_EQ(MouseRead(kWindow), 0);
  }
  // The button offsets follow one another, so n is added to the first. The high bit of the data
  // byte means down.
  static void Button(int n, bool down) { DiQueueEvent(DIMOFS_BUTTON0 + n, down ? 0x80 : 0); }
};

// Motion entries replace one another and are not summed: 3 then 5 gives 5, not 8, and the closing
// 0 does not wipe it out.
TEST_F(Mouse, EachAxisKeepsItsLastNonZeroMotion) {
  DiQueueEvent(DIMOFS_X, 3);
  DiQueueEvent(DIMOFS_X, 5);
  DiQueueEvent(DIMOFS_Y, -7);
  DiQueueEvent(DIMOFS_X, 0);
  ReadFrame();
  EXPECT_EQ(GDx, 5);
  EXPECT_EQ(GDy, -7);

  ReadFrame();
  EXPECT_EQ(GDx, 0) << "a frame without events keeps the cleared deltas";
  EXPECT_EQ(GDy, 0);

  DiQueueEvent(DIMOFS_Z, 120);  // the wheel moves nothing
  ReadFrame();
  EXPECT_EQ(GDx, 0);
  EXPECT_EQ(GDy, 0);
}

TEST_F(Mouse, ButtonsToggleTheirEntries) {
  struct Case {
    int button, vk;
  } cases[] = {{0, VK_LBUTTON}, {1, VK_RBUTTON}, {2, VK_MBUTTON}};
  for (const Case& c : cases) {
    Button(c.button, true);
    Button(c.button, false);
    ReadFrame();
    EXPECT_EQ(keys[c.vk], 0) << "press and release in one frame";

    Button(c.button, true);
    ReadFrame();
    EXPECT_EQ(keys[c.vk], 1);
    ReadFrame();
    EXPECT_EQ(keys[c.vk], 1) << "held until the release is read";
    Button(c.button, false);
    ReadFrame();
    EXPECT_EQ(keys[c.vk], 0);
  }
  // A fourth button has no entry in the key table, and its press must not spill into the other
  // three.
  Button(3, true);
  ReadFrame();
  for (int vk : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON}) EXPECT_EQ(keys[vk], 0);
}

TEST_F(Mouse, TheBufferHoldsSixteenAndLosesTheSurplus) {
  for (int i = 1; i <= 20; i++) DiQueueEvent(DIMOFS_X, i);
  DIDEVICEOBJECTDATA events[32];
  DWORD count = 32;
  // The count goes in as the room in the array, 32, and comes back as the number of entries
  // delivered. The oldest 16 are kept, so 17 to 20 are the ones lost.
  EXPECT_EQ(g_pMouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0),
            DI_BUFFEROVERFLOW);
  ASSERT_EQ(count, 16u);
  EXPECT_EQ(static_cast<int>(events[0].dwData), 1);
  EXPECT_EQ(static_cast<int>(events[15].dwData), 16);
  EXPECT_LT(events[0].dwSequence, events[15].dwSequence);

  for (int i = 1; i <= 20; i++) DiQueueEvent(DIMOFS_X, i);
  ReadFrame();
  EXPECT_EQ(GDx, 16) << "the overflow report still counts as a read";
  // The read above emptied the buffer and used up the overflow report, so the next call is a plain
  // success with nothing in it.
  count = 1;
  EXPECT_EQ(g_pMouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0), DI_OK);
  EXPECT_EQ(count, 0u);
}

TEST_F(Mouse, AButtonChangeLostToAFullBufferIsCaughtUp) {
  // Sixteen motion entries fill the buffer exactly, leaving no place for the button entry that
  // follows.
  for (int i = 1; i <= 16; i++) DiQueueEvent(DIMOFS_Y, i);
  Button(1, true);  // no room: lost
  ReadFrame();
  EXPECT_EQ(GDy, 16);
  EXPECT_EQ(keys[VK_RBUTTON], 1) << "the press goes in as soon as there is room";

  for (int i = 1; i <= 16; i++) DiQueueEvent(DIMOFS_Y, i);
  Button(1, false);
  // Catching up compares the end state, not the number of changes. Bringing back just one of these
  // two would leave the key entry at 0 with the button down.
  Button(1, true);  // both lost, and the button ends where it was
  ReadFrame();
  EXPECT_EQ(keys[VK_RBUTTON], 1);

  for (int i = 1; i <= 16; i++) DiQueueEvent(DIMOFS_Y, i);
  Button(1, false);
  ReadFrame();
  EXPECT_EQ(keys[VK_RBUTTON], 0);
}

TEST_F(Mouse, PointerMotionIsReportedOncePerRead) {
  // Motion queued this way is added up per axis until the read: 100 steps of (1, -2) become one
  // entry of 100 and one of -200, where separate entries would overflow the buffer.
  for (int i = 0; i < 100; i++) DiQueueMotion(1, -2);
  DIDEVICEOBJECTDATA events[4];
  DWORD count = 4;
  EXPECT_EQ(g_pMouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0), DI_OK)
      << "a fast pointer does not flood the buffer";
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(events[0].dwOfs, static_cast<DWORD>(DIMOFS_X));
  EXPECT_EQ(static_cast<int>(events[0].dwData), 100);
  EXPECT_EQ(events[1].dwOfs, static_cast<DWORD>(DIMOFS_Y));
  EXPECT_EQ(static_cast<int>(events[1].dwData), -200);

  DiQueueMotion(0, 3);
  ReadFrame();
  EXPECT_EQ(GDx, 0) << "only the non-zero axis is reported";
  EXPECT_EQ(GDy, 3);

  // A button keeps its place between the motion before and after it.
  DiQueueMotion(5, 0);
  Button(1, true);
  // The 5 gathered so far has to go in ahead of the button, and the 7 starts a new sum. Adding
  // across the press would give a single 12 and lose the order.
  DiQueueMotion(7, 0);
  // The earlier call left 2 in the count, so the room is stated again.
  count = 4;
  g_pMouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), events, &count, 0);
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(static_cast<int>(events[0].dwData), 5);
  EXPECT_EQ(events[1].dwOfs, static_cast<DWORD>(DIMOFS_BUTTON1));
  EXPECT_EQ(static_cast<int>(events[2].dwData), 7);

  // The mask 2 is button 1, still down from the press above, so only the motion is in question
  // here.
  DiSetForeground(false, 2);
  DiQueueMotion(9, 9);
  DiSetForeground(true, 2);
  ReadFrame();
  EXPECT_EQ(GDx, 0) << "motion while away is not gathered";
}

TEST_F(Mouse, LosingTheForegroundLosesTheDevice) {
  DiQueueEvent(DIMOFS_X, 9);
  DiSetForeground(false, 0);
  EXPECT_FALSE(DiIsAcquired());
  GDx = 4;
  // Called directly, because ReadFrame would clear the 4 that shows whether the failed read wrote
  // anything.
  EXPECT_EQ(MouseRead(kWindow), 0);
  EXPECT_EQ(GDx, 4) << "a failed read leaves the deltas as they were";
  DIDEVICEOBJECTDATA event;
  DWORD count = 1;
  EXPECT_EQ(g_pMouse->GetDeviceData(sizeof event, &event, &count, 0), DIERR_INPUTLOST);

  DiQueueEvent(DIMOFS_X, 11);  // motion while away reaches nobody
  DiSetForeground(true, 0);
  EXPECT_TRUE(DiIsAcquired());
  ReadFrame();
  // Neither the 9 queued before the loss nor the 11 queued during it survives to the first read
  // after the return.
  EXPECT_EQ(GDx, 0);
}

TEST_F(Mouse, ButtonsAreBroughtBackInStepOnReturn) {
  struct Case {
    bool held_before;   // as the game saw it when the window went away
    unsigned real_now;  // the real buttons when it comes back
    int want;           // keys[VK_RBUTTON] after the first read
  } cases[] = {
      {true, 0, 0},      // released while away
      {false, 2, 1},     // pressed while away
      {true, 2, 1},      // still held
      {false, 0, 0},
  };
  for (const Case& c : cases) {
    // Each row needs a device with its buttons up, so the fixture is run again by hand between
    // rows.
    TearDown();
    SetUp();
    if (c.held_before) {
      Button(1, true);
      ReadFrame();
      ASSERT_EQ(keys[VK_RBUTTON], 1);
    }
    DiSetForeground(false, 0);
    // This is the opposite of the state before, so it would show in the key entry if it got
    // through. In the third row it is a release, yet the entry must stay 1.
    Button(1, !c.held_before);  // seen by nobody
    DiSetForeground(true, c.real_now);
    ReadFrame();
    EXPECT_EQ(keys[VK_RBUTTON], c.want) << c.held_before << " " << c.real_now;
    // In the rows that expect 0 the button is already up, and this second release must not flip
    // the entry to 1.
    Button(1, false);
    ReadFrame();
    EXPECT_EQ(keys[VK_RBUTTON], 0) << "and it follows the button from then on";
  }
}

TEST_F(Mouse, AcquiredWhenTheWindowFirstGetsTheForeground) {
  DITerm();
  DiSetForeground(false, 0);
  ASSERT_EQ(DIInit(kWindow), 1) << "the acquisition's result is not tested";
  EXPECT_FALSE(DiIsAcquired());
  EXPECT_EQ(MouseRead(kWindow), 0);
  // The return of the foreground alone acquires the device; DIInit is not called again.
  DiSetForeground(true, 0);
  EXPECT_TRUE(DiIsAcquired());
  DiQueueEvent(DIMOFS_X, -6);
  ReadFrame();
  EXPECT_EQ(GDx, -6);
}

// The fixture insists on a successful DIInit, so this test stands outside it and does its own
// resetting. A failed DIInit leaves the objects made so far in place, and DITerm releases them.
TEST(MouseInit, AFailedStepIsNamedAndWhatWasMadeIsReleased) {
  struct Case {
    int step;
    const char* text;
    int objects;  // made before the failure
    bool event;
  } cases[] = {
      {1, "DirectInputCreate", 0, false},
      {2, "CreateDevice(SysMouse)", 1, false},
      {3, "SetDataFormat", 2, false},
      {4, "SetCooperativeLevel", 2, false},
      {5, "CreateEvent", 2, false},
      {6, "SetEventNotification", 2, true},
      {7, "Set Buffer Size", 2, true},
  };
  for (const Case& c : cases) {
    DITerm();
    DiSetForeground(true, 0);
    std::memset(keys, 0, sizeof keys);
    g_mouseFailStep = c.step;
    EXPECT_EQ(DIInit(kWindow), 0);
    g_mouseFailStep = 0;
    EXPECT_STREQ(MyS, c.text);
    EXPECT_EQ(DiLiveObjects(), c.objects) << c.text;
    EXPECT_EQ(g_pdi != nullptr, c.objects >= 1);
    EXPECT_EQ(g_pMouse != nullptr, c.objects >= 2);
    EXPECT_EQ(g_hevtMouse != nullptr, c.event);

    // Input and reads go on after a failed start. With no device, or one only partly set up, the
    // reader must still return 0 and change neither the deltas nor the keys.
    DiQueueEvent(DIMOFS_X, 5);
    DiQueueEvent(DIMOFS_BUTTON1, 0x80);
    GDx = 0;
    for (int frame = 0; frame < 3; frame++) EXPECT_EQ(MouseRead(kWindow), 0);
    EXPECT_EQ(GDx, 0);
    EXPECT_EQ(keys[VK_RBUTTON], 0);

    DITerm();
    EXPECT_EQ(DiLiveObjects(), 0) << c.text;
    EXPECT_EQ(g_pdi, nullptr);
    EXPECT_EQ(g_pMouse, nullptr);
    EXPECT_EQ(g_hevtMouse, nullptr);
    // Pairs the press queued above with a release before the next case.
    DiQueueEvent(DIMOFS_BUTTON1, 0);
  }
  DITerm();  // nothing left: passes over every object
  EXPECT_EQ(DiLiveObjects(), 0);
}

TEST(MouseDevice, RefusesWhatTheReaderNeverAsksFor) {
  DITerm();
  IDirectInputA* di = nullptr;
  ASSERT_EQ(DirectInputCreateA(nullptr, DIRECTINPUT_VERSION, &di, nullptr), DI_OK);
  IDirectInputDeviceA* dev = nullptr;
  GUID other = GUID_SysMouse;
  // One flipped bit is enough to make an identifier that is not the system mouse.
  other.Data1 ^= 1;
  EXPECT_LT(di->CreateDevice(other, &dev, nullptr), 0);
  EXPECT_EQ(dev, nullptr);
  ASSERT_EQ(di->CreateDevice(GUID_SysMouse, &dev, nullptr), DI_OK);
  EXPECT_LT(dev->Acquire(), 0) << "no data format yet";
  EXPECT_EQ(dev->SetDataFormat(&c_dfDIMouse), DI_OK);
  // Exclusive and non-exclusive contradict each other, so the pair is refused.
  EXPECT_LT(dev->SetCooperativeLevel(kWindow, DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE), 0);
  EXPECT_EQ(dev->SetCooperativeLevel(kWindow, DISCL_EXCLUSIVE | DISCL_FOREGROUND), DI_OK);
  EXPECT_EQ(dev->Acquire(), DI_OK);
  DIDEVICEOBJECTDATA event;
  DWORD count = 1;
  // Acquired but with no buffer size set, the device has no buffered entries to give.
  EXPECT_EQ(dev->GetDeviceData(sizeof event, &event, &count, 0), DIERR_NOTBUFFERED);
  DIPROPDWORD prop = {{sizeof(DIPROPDWORD), sizeof(DIPROPHEADER), 0, DIPH_DEVICE}, 16};
  // The buffer size can be set only while the device is not acquired, hence the release and second
  // acquisition around the next attempt.
  EXPECT_EQ(dev->SetProperty(DIPROP_BUFFERSIZE, &prop.diph), DIERR_ACQUIRED);
  EXPECT_EQ(dev->Unacquire(), DI_OK);
  EXPECT_EQ(dev->SetProperty(DIPROP_BUFFERSIZE, &prop.diph), DI_OK);
  EXPECT_EQ(dev->Acquire(), DI_OK);
  EXPECT_EQ(dev->Acquire(), DI_NOEFFECT);
  // Eight bytes is less than the four 32-bit fields of an entry, so the size is rejected.
  EXPECT_EQ(dev->GetDeviceData(8, &event, &count, 0), DIERR_INVALIDPARAM);
  // The interface and the device count as one object each. Both are held in locals here, so DITerm
  // would not release them.
  EXPECT_EQ(DiLiveObjects(), 2);
  dev->Release();
  di->Release();
  EXPECT_EQ(DiLiveObjects(), 0);
  EXPECT_FALSE(DiIsAcquired());
}

}  // namespace
