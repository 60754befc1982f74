#include "update/https_get_win.h"

#include <windows.h>

#include <winhttp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sys/utf16.h"
#include "sys/winhttp_handle.h"
#include "update/winhttp_errors.h"

namespace tovima::update {
namespace {

using sys::UniqueInternetHandle;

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
UpdateError failure(const HttpsUrl& url, const char* step) {
  const DWORD code = ::GetLastError();
  return update_error("could not " + std::string(step) + " " + url.text() + ": " +
                      winhttp_error_text(code, system_text(code)));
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
    ::WinHttpSetTimeouts(session.get(), 30000, 30000, 30000, 60000);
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

UpdateError too_large(const HttpsUrl& url, std::size_t max_bytes) {
  return update_error("the answer from " + url.text() + " is larger than " + std::to_string(max_bytes) + " bytes");
}

}  // namespace

UpdateStatus https_get(const HttpsUrl& start, std::size_t max_bytes,
                       const std::function<UpdateStatus(std::string_view)>& sink) {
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
    DWORD no_redirects = WINHTTP_DISABLE_REDIRECTS;
    if (!::WinHttpSetOption(request.get(), WINHTTP_OPTION_DISABLE_FEATURE, &no_redirects, sizeof no_redirects)) {
      return failure(url, "request");
    }
    if (!::WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0)) {
      return failure(url, "connect to");
    }
    if (!::WinHttpReceiveResponse(request.get(), nullptr)) return failure(url, "receive an answer from");

    const std::optional<DWORD> status = status_code(request.get());
    if (!status) return failure(url, "read the answer from");
    if (is_redirect(*status)) {
      const std::optional<std::wstring> location = text_header(request.get(), WINHTTP_QUERY_LOCATION);
      if (!location) return update_error(url.text() + " redirects without a location");
      UpdateResult<HttpsUrl> next = resolve_redirect(url, sys::to_utf8(*location));
      if (auto* error = std::get_if<UpdateError>(&next)) return update_error("refused a redirect from " + url.text() + ": " + error->text);
      url = std::get<HttpsUrl>(std::move(next));
      continue;
    }
    if (*status != 200) return update_error(url.text() + " answered HTTP " + std::to_string(*status));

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
      DWORD read = 0;
      if (!::WinHttpReadData(request.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read)) {
        return failure(url, "read the answer from");
      }
      if (read == 0) return std::nullopt;
      total += read;
      if (total > max_bytes) return too_large(url, max_bytes);
      if (UpdateStatus error = sink(std::string_view(buffer.data(), read))) return error;
    }
  }
  return update_error("too many redirects from " + start.text());
}

}  // namespace tovima::update
