#include "update/https_get_win.h"

#include <windows.h>

#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "sys/unique_handle.h"
#include "sys/utf16.h"
#include "sys/winhttp_handle.h"
#include "update/winhttp_errors.h"

namespace tovima::update {
namespace {

using std::chrono::milliseconds;
using sys::UniqueInternetHandle;

// Each step's own bound when the pace allows more: name resolution, connection and sending
// 30 seconds each, the answer's headers and every read 60 seconds.
constexpr milliseconds resolve_timeout{30'000};
constexpr milliseconds connect_timeout{30'000};
constexpr milliseconds send_timeout{30'000};
constexpr milliseconds receive_timeout{60'000};
// How early a step may end before the pace's limit and still count as cut short by it:
// timers and clocks differ by a few ticks.
constexpr milliseconds limit_tolerance{250};

// Caps every timeout of the request at `limit`. The answer's headers have a timeout of
// their own, which Wine leaves unlimited unless it is set.
void cap_timeouts(HINTERNET request, milliseconds limit) noexcept {
  const auto capped = [limit](milliseconds normal) { return static_cast<int>(std::min(normal, limit).count()); };
  ::WinHttpSetTimeouts(request, capped(resolve_timeout), capped(connect_timeout), capped(send_timeout),
                       capped(receive_timeout));
  DWORD response = static_cast<DWORD>(capped(receive_timeout));
  ::WinHttpSetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &response, sizeof response);
}

// Cuts a step short when the pace's limit passes in the middle of it. The timeouts bound
// each network read, not a step: a server that trickles its headers one byte at a time
// keeps one WinHttpReceiveResponse going for as long as it likes. When the limit passes,
// the watch shortens every timeout to the least there is, so the read after the next byte
// fails. (Closing the request from another thread would be Windows's own way to cancel,
// but Wine's WinHTTP then goes on reading, and the handle would be closed under its owner.)
class StepWatch {
 public:
  explicit StepWatch(HINTERNET request) : timer_(::CreateThreadpoolTimer(&StepWatch::expire, request, nullptr)) {}
  StepWatch(const StepWatch&) = delete;
  StepWatch& operator=(const StepWatch&) = delete;
  ~StepWatch() { disarm(); }

  void arm(milliseconds after) {
    if (!timer_) return;
    // A relative due time: negative, in 100-nanosecond units.
    ULARGE_INTEGER due;
    due.QuadPart = static_cast<ULONGLONG>(-static_cast<LONGLONG>(after.count()) * 10'000);
    FILETIME when{due.LowPart, due.HighPart};
    ::SetThreadpoolTimer(timer_.get(), &when, 0, 0);
  }

  // Also waits for a callback already running, so none runs once this returns.
  void disarm() {
    if (!timer_) return;
    ::SetThreadpoolTimer(timer_.get(), nullptr, 0, 0);
    ::WaitForThreadpoolTimerCallbacks(timer_.get(), TRUE);
  }

 private:
  static void CALLBACK expire(PTP_CALLBACK_INSTANCE, void* request, PTP_TIMER) noexcept {
    cap_timeouts(static_cast<HINTERNET>(request), milliseconds(1));
  }

  sys::UniqueThreadpoolTimer timer_;
};

// One transfer's clock against its pace.
class PacedTransfer {
 public:
  explicit PacedTransfer(TransferPace pace) : pace_(pace), began_(std::chrono::steady_clock::now()) {}

  // Runs one blocking WinHTTP step on `request` within the pace's limit; false when it
  // failed, and then `cut_short()` tells whether the limit ended it.
  template <typename Step>
  bool run(HINTERNET request, StepWatch& watch, Step&& step) {
    const milliseconds limit = pace_.wait_limit(elapsed());
    step_end_ = elapsed() + limit;
    watch.disarm();
    cap_timeouts(request, limit);
    watch.arm(limit);
    const bool ok = step();
    const DWORD code = ::GetLastError();
    watch.disarm();
    ::SetLastError(code);
    return ok;
  }

  bool cut_short() const { return elapsed() + limit_tolerance >= step_end_; }

  UpdateStatus check(std::uint64_t received, const HttpsUrl& url) { return pace_.check(elapsed(), received, url.text()); }
  std::string failure(const HttpsUrl& url) const { return pace_.failure(url.text()); }

 private:
  milliseconds elapsed() const {
    return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - began_);
  }

  TransferPace pace_;
  std::chrono::steady_clock::time_point began_;
  milliseconds step_end_{0};
};

std::string system_text(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      ::GetModuleHandleW(L"winhttp.dll"), code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (length == 0 || buffer == nullptr) return {};
  std::wstring text(buffer, length);
  ::LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' || text.back() == L'.')) {
    text.pop_back();
  }
  return sys::to_utf8(text);
}

// Words the last WinHTTP failure of `step`; call right after the failing call.
std::string failure(const HttpsUrl& url, const char* step) {
  const DWORD code = ::GetLastError();
  return "could not " + std::string(step) + " " + url.text() + ": " + winhttp_error_text(code, system_text(code));
}

// The same for a step run within the pace. One that its limit ended waited until the pace
// failed with no byte arriving, so it fails with the pace.
std::string paced_failure(const PacedTransfer& transfer, const HttpsUrl& url, const char* step) {
  if (transfer.cut_short()) return transfer.failure(url);
  return failure(url, step);
}

UniqueInternetHandle open_session() {
  UniqueInternetHandle session(::WinHttpOpen(L"Tovima updater", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                             WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) {
    // Older systems (and Wine) may not know the automatic proxy setting.
    session.reset(::WinHttpOpen(L"Tovima updater", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                WINHTTP_NO_PROXY_BYPASS, 0));
  }
  if (session) {
    DWORD protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
    if (!::WinHttpSetOption(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols)) {
      protocols = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
      ::WinHttpSetOption(session.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, &protocols, sizeof protocols);
    }
  }
  return session;
}

std::optional<DWORD> status_code(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!::WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  return status;
}

std::optional<std::wstring> text_header(HINTERNET request, DWORD which) {
  DWORD size = 0;
  ::WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &size,
                        WINHTTP_NO_HEADER_INDEX);
  if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0 || size > 64 * 1024) return std::nullopt;
  std::wstring value(size / sizeof(wchar_t), L'\0');
  if (!::WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size,
                             WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  value.resize(size / sizeof(wchar_t));
  return value;
}

bool is_redirect(DWORD status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string too_large(const HttpsUrl& url, std::size_t max_bytes) {
  return "the answer from " + url.text() + " is larger than " + std::to_string(max_bytes) + " bytes";
}

}  // namespace

UpdateStatus https_get(const HttpsUrl& start, std::size_t max_bytes, TransferPace pace,
                       const std::function<UpdateStatus(std::string_view)>& sink) {
  PacedTransfer transfer(pace);
  const UniqueInternetHandle session = open_session();
  if (!session) return failure(start, "open a connection to");

  HttpsUrl url = start;
  for (int hop = 0; hop <= max_redirects; ++hop) {
    const UniqueInternetHandle connection(::WinHttpConnect(session.get(), sys::to_utf16(url.host).c_str(), url.port, 0));
    if (!connection) return failure(url, "connect to");
    const UniqueInternetHandle request(::WinHttpOpenRequest(connection.get(), L"GET",
                                                            sys::to_utf16(url.path_and_query).c_str(), nullptr,
                                                            WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                            WINHTTP_FLAG_SECURE));
    if (!request) return failure(url, "request");
    // Declared after the request, so that it is disarmed before the request closes.
    StepWatch watch(request.get());
    DWORD no_redirects = WINHTTP_DISABLE_REDIRECTS;
    if (!::WinHttpSetOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &no_redirects, sizeof no_redirects)) {
      return failure(url, "request");
    }
    if (!transfer.run(request.get(), watch, [&] {
          return ::WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0,
                                      0) != FALSE;
        })) {
      return paced_failure(transfer, url, "connect to");
    }
    if (UpdateStatus late = transfer.check(0, url)) return late;
    if (!transfer.run(request.get(), watch, [&] { return ::WinHttpReceiveResponse(request.get(), nullptr) != FALSE; })) {
      return paced_failure(transfer, url, "receive an answer from");
    }

    const std::optional<DWORD> status = status_code(request.get());
    if (!status) return failure(url, "read the answer from");
    if (is_redirect(*status)) {
      const std::optional<std::wstring> location = text_header(request.get(), WINHTTP_QUERY_LOCATION);
      if (!location) return url.text() + " redirects without a location";
      base::Result<HttpsUrl> next = resolve_redirect(url, sys::to_utf8(*location));
      if (!next) return "refused a redirect from " + url.text() + ": " + next.error();
      url = std::move(next).value();
      continue;
    }
    if (*status != 200) return url.text() + " answered HTTP " + std::to_string(*status);

    if (const std::optional<std::wstring> length = text_header(request.get(), WINHTTP_QUERY_CONTENT_LENGTH)) {
      // A declared length over the limit is refused before reading; an unreadable one is
      // left to the count below.
      const std::string digits = sys::to_utf8(*length);
      const bool numeric = !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
      if (numeric && (digits.size() > 19 || std::stoull(digits) > max_bytes)) return too_large(url, max_bytes);
    }
    std::vector<char> buffer(64 * 1024);
    std::size_t total = 0;
    while (true) {
      if (UpdateStatus slow = transfer.check(total, url)) return slow;
      // Waits for what the server sends next, then reads only that, so that no read waits
      // for a full buffer and the pace is checked as the bytes come.
      DWORD available = 0;
      if (!transfer.run(request.get(), watch,
                        [&] { return ::WinHttpQueryDataAvailable(request.get(), &available) != FALSE; })) {
        return paced_failure(transfer, url, "read the answer from");
      }
      if (available == 0) return std::nullopt;
      DWORD read = 0;
      const DWORD wanted = std::min<DWORD>(available, static_cast<DWORD>(buffer.size()));
      if (!::WinHttpReadData(request.get(), buffer.data(), wanted, &read)) return failure(url, "read the answer from");
      if (read == 0) return std::nullopt;
      total += read;
      if (total > max_bytes) return too_large(url, max_bytes);
      if (UpdateStatus error = sink(std::string_view(buffer.data(), read))) return error;
    }
  }
  return "too many redirects from " + start.text();
}

}  // namespace tovima::update
