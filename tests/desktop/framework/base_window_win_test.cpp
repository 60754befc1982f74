// The window base under Wine: a class made on it for the test records what reaches it.
#include "desktop/framework/base_window_win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace tovima::desktop {
namespace {

constexpr UINT kIdentify = WM_APP + 10;  // answered with the object's number
constexpr UINT kFail = WM_APP + 11;      // the handler throws

// What one window's object heard; kept outside it, so that it can be read after the
// object is gone.
struct Heard {
  std::vector<UINT> messages;
  HWND hwnd_at_nccreate = nullptr;
  // This default and the next are the opposite of what the tests expect, so a WM_NCDESTROY that
  // never arrives cannot pass for a correct one.
  bool alive_at_ncdestroy = true;
  LONG_PTR pointer_at_ncdestroy = -1;

  bool heard(UINT message) const { return std::find(messages.begin(), messages.end(), message) != messages.end(); }
};

// The base calls on_message and reads kWindowClass in this class, both private, hence the friend
// declaration. The Heard passed in must outlive the window, since messages are recorded up to its
// end.
class RecordingWindow : public BaseWindow<RecordingWindow> {
 public:
  RecordingWindow(int number, Heard& heard) : number_(number), heard_(heard) {}

  sys::Result<void> open() { return create_hwnd(0, L"recording", WS_POPUP, 0, 0, 10, 10); }
  void destroy() { destroy_hwnd(); }

 private:
  friend class BaseWindow<RecordingWindow>;
  static constexpr WindowClass kWindowClass{.name = L"TovimaTestRecordingWindow", .where = "the recording window"};

  // Records the message before anything else, so one whose handling throws is still listed.
  // Messages without an answer of their own go to DefWindowProcW; WM_NCCREATE needs that, because
  // a zero answer to it would cancel the creation.
  LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    heard_.messages.push_back(message);
    // Takes the handle the base has stored, not the parameter, to show that it is set before the
    // first message is passed on.
    if (message == WM_NCCREATE) heard_.hwnd_at_nccreate = this->hwnd();
    if (message == WM_NCDESTROY) {
      // Both facts are read while the message is being handled, as the window's user data cannot
      // be queried once the HWND is gone.
      heard_.alive_at_ncdestroy = alive();
      heard_.pointer_at_ncdestroy = ::GetWindowLongPtrW(hwnd, GWLP_USERDATA);
    }
    if (message == kIdentify) return number_;
    if (message == kFail) throw std::runtime_error("asked to fail");
    return ::DefWindowProcW(hwnd, message, wparam, lparam);
  }

  int number_;
  Heard& heard_;
};

TEST(BaseWindow, RoutesEachWindowsMessagesToItsOwnObjectFromWmNcCreateOn) {
  Heard first_heard;
  Heard second_heard;
  RecordingWindow first(1, first_heard);
  RecordingWindow second(2, second_heard);
  ASSERT_TRUE(first.open());
  ASSERT_TRUE(second.open()) << "the class is registered once, for both";

  // Both windows share one class and so one window procedure; the answers 1 and 2 show that it
  // finds the right object for each HWND.
  EXPECT_EQ(::SendMessageW(first.hwnd(), kIdentify, 0, 0), 1);
  EXPECT_EQ(::SendMessageW(second.hwnd(), kIdentify, 0, 0), 2);
  ASSERT_FALSE(first_heard.messages.empty());
  EXPECT_EQ(first_heard.messages.front(), static_cast<UINT>(WM_NCCREATE));
  EXPECT_EQ(first_heard.hwnd_at_nccreate, first.hwnd()) << "the object holds its HWND from WM_NCCREATE on";
  EXPECT_TRUE(first_heard.heard(WM_CREATE));
}

TEST(BaseWindow, LetsGoOfTheWindowOnWmNcDestroyHoweverItEnds) {
  enum class End { ByTheObject, ByTheSystem, WithTheObject };
  struct Case {
    const char* name;
    End end;
    bool object_hears_the_end;
  };
  const Case cases[] = {
      {"destroy_hwnd", End::ByTheObject, true},
      {"DestroyWindow from outside, the object staying", End::ByTheSystem, true},
      // The derived part is gone before the base destroys the window: nothing may reach it.
      {"the object destroyed without destroy_hwnd", End::WithTheObject, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Heard heard;
    HWND hwnd = nullptr;
    {
      RecordingWindow window(1, heard);
      ASSERT_TRUE(window.open());
      // Copied because the object's own handle becomes null when the window ends, and the IsWindow
      // check below still needs the old value.
      hwnd = window.hwnd();
      if (c.end == End::ByTheObject) window.destroy();
      if (c.end == End::ByTheSystem) ::DestroyWindow(hwnd);
      if (c.end != End::WithTheObject) {
        EXPECT_FALSE(window.alive());
        EXPECT_EQ(window.hwnd(), nullptr);
      }
    }
    EXPECT_FALSE(::IsWindow(hwnd));
    // In the third case the window is destroyed from the base's destructor, when on_message can no
    // longer be called, so neither message may be on record.
    EXPECT_EQ(heard.heard(WM_DESTROY), c.object_hears_the_end);
    EXPECT_EQ(heard.heard(WM_NCDESTROY), c.object_hears_the_end);
    if (c.object_hears_the_end) {
      EXPECT_FALSE(heard.alive_at_ncdestroy);
      EXPECT_EQ(heard.pointer_at_ncdestroy, 0) << "the window no longer points at the object";
    }
  }
}

TEST(BaseWindow, AHandlerThatThrowsAnswersZeroWithALineNamingTheWindowClass) {
  Heard heard;
  RecordingWindow window(7, heard);
  ASSERT_TRUE(window.open());
  testing::internal::CaptureStderr();
  const LRESULT answer = ::SendMessageW(window.hwnd(), kFail, 0, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "tovima: uncaught error in the recording window: asked to fail\n");
  EXPECT_EQ(answer, 0);
  // A second message after the failure still gets the object's number, so the exception did not
  // cut the window off from its object.
  EXPECT_EQ(::SendMessageW(window.hwnd(), kIdentify, 0, 0), 7) << "the window goes on";
}

}  // namespace
}  // namespace tovima::desktop
