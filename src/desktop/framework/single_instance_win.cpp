#include "desktop/framework/single_instance_win.h"

#include <shellapi.h>

#include "sys/utf16.h"

namespace tovima::desktop {
namespace {

// Marks our WM_COPYDATA among whatever else may be sent to the window.
constexpr ULONG_PTR kHandOverTag = 0x546F7669;  // "Tovi"
// How long a second start looks for the first one's window: the first process takes the
// mutex before it opens the window, so a start right after it may have to wait a little.
constexpr int kFindAttempts = 50;
constexpr DWORD kFindPause = 100;

// Object names may not hold a backslash after the namespace prefix.
std::wstring object_name(const std::string& identifier) {
  std::wstring name = sys::to_utf16(identifier);
  for (wchar_t& c : name) {
    if (c == L'\\') c = L'_';
  }
  return name;
}

}  // namespace

HandOver current_hand_over() {
  HandOver hand_over;
  int count = 0;
  if (wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
    for (int i = 0; i < count; ++i) hand_over.arguments.push_back(sys::to_utf8(argv[i]));
    ::LocalFree(argv);
  }
  const DWORD length = ::GetCurrentDirectoryW(0, nullptr);
  if (length > 0) {
    std::wstring folder(length, L'\0');
    const DWORD written = ::GetCurrentDirectoryW(length, folder.data());
    folder.resize(written);
    hand_over.working_folder = sys::to_utf8(folder);
  }
  return hand_over;
}

SingleInstanceGuard::SingleInstanceGuard(sys::UniqueKernelHandle mutex, Receiver receiver, CloseReceiver on_close)
    : mutex_(std::move(mutex)), receiver_(std::move(receiver)), on_close_(std::move(on_close)) {}

SingleInstanceGuard::~SingleInstanceGuard() { destroy_hwnd(); }

std::unique_ptr<SingleInstanceGuard> SingleInstanceGuard::acquire(const std::string& identifier,
                                                                  const HandOver& hand_over,
                                                                  Receiver receiver, CloseReceiver on_close) {
  const std::wstring name = object_name(identifier);
  // "Local\": one instance per user session.
  sys::UniqueKernelHandle mutex(::CreateMutexW(nullptr, FALSE, (L"Local\\" + name).c_str()));
  const DWORD created = ::GetLastError();
  if (mutex && created != ERROR_ALREADY_EXISTS) {
    auto guard = std::make_unique<SingleInstanceGuard>(std::move(mutex), std::move(receiver), std::move(on_close));
    guard->open_window(name);
    return guard;
  }

  const std::string message = encode_hand_over(hand_over);
  for (int attempt = 0; attempt < kFindAttempts; ++attempt) {
    if (const HWND first = ::FindWindowExW(HWND_MESSAGE, nullptr, kInstanceWindowClass, name.c_str())) {
      COPYDATASTRUCT data{};
      data.dwData = kHandOverTag;
      data.cbData = static_cast<DWORD>(message.size());
      data.lpData = const_cast<char*>(message.data());
      DWORD_PTR reply = 0;
      ::SendMessageTimeoutW(first, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                            SMTO_ABORTIFHUNG, 5000, &reply);
      break;
    }
    ::Sleep(kFindPause);
  }
  return nullptr;
}

bool SingleInstanceGuard::open_window(const std::wstring& name) {
  return static_cast<bool>(create_hwnd(0, name.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE));
}

LRESULT SingleInstanceGuard::on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_CLOSE) {
    // A request to quit, never a reason to give up the guard's window.
    if (on_close_) on_close_();
    return 0;
  }
  if (message != WM_COPYDATA) return ::DefWindowProcW(hwnd, message, wparam, lparam);
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
  if (data == nullptr || data->dwData != kHandOverTag || data->lpData == nullptr) return FALSE;
  std::optional<HandOver> hand_over =
      decode_hand_over(std::string_view(static_cast<const char*>(data->lpData), data->cbData));
  if (!hand_over) return FALSE;
  if (receiver_) receiver_(std::move(*hand_over));
  return TRUE;
}

}  // namespace tovima::desktop
