// A stand-in for the WebView2 runtime's client library (EmbeddedBrowserWebView.dll), for
// tests of our host under Wine. It exports the same entry point, so our loader finds and
// calls it like the real one, and serves the runtime's objects through vtables written out
// here slot by slot as plain tables of function pointers. It shares no declaration with the
// host: should the host's interfaces put a method in the wrong slot, the call lands on
// another entry here and the call log shows it.
//
// Every call is recorded ("Interface::Method arguments"); tests read the log and fire the
// runtime's events (a web message, a resource request, a navigation, a new-window request)
// through the standin_* exports. Like the real runtime, it completes creation calls later,
// from the thread's message loop. One thread only.
//
// What the real runtime does with the host's window and its own calls, imitated here:
// - The page lives in a child window of the host's window. It gets the keyboard focus only
//   from Controller::MoveFocus; a key that reaches it is logged as
//   "key 0xVK reached the page of "TITLE"" (TITLE: the host window's title).
// - Controller::Close lets go of every event handler and runs the thread's message loop
//   before it returns, as the real one does while it waits for its browser process.
// - What the real runtime cannot survive is logged as a line that starts with "fault: ":
//   a Close inside one of the web view's own events, the host window destroyed inside one,
//   an event handler freed while its own Invoke runs.
// - Objects live while they are referenced (objects.h): an event's arguments until the
//   event has run, a response's stream until it has been read, a controller's web view with
//   the controller, and the host's handlers until Close. standin_live_objects tells how many
//   of the objects handed out are still referenced, so that tests see what the host keeps.
//
// For tests of the whole program, which cannot call the exports: when the variable
// TOVIMA_STANDIN_LOG names a file, every call is also appended to it, and a Navigate is
// acted out as a browser would load the page: the navigation starts, then the document and
// every "/..." address its src and href attributes name are requested through the host's
// resource handler, each logged as "loaded URI STATUS CONTENT-TYPE BYTES"; then the lines
// of the file that TOVIMA_STANDIN_MESSAGES names are sent as the page's web messages.
#include <windows.h>

#include <objidl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "call_log.h"
#include "objects.h"

namespace {

using namespace webview2_standin;

wchar_t* task_string(const std::wstring& text) {
  auto* copy = static_cast<wchar_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  if (copy) wcscpy(copy, text.c_str());
  return copy;
}

// --- completions from the message loop ------------------------------------------------------

constexpr UINT run_job_message = WM_APP + 7;

LRESULT CALLBACK job_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == run_job_message) {
    std::unique_ptr<std::function<void()>> job(reinterpret_cast<std::function<void()>*>(lparam));
    (*job)();
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void later(std::function<void()> job) {
  static HWND window = [] {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = job_window_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"TovimaWebView2StandIn";
    RegisterClassW(&window_class);
    return CreateWindowExW(0, window_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           window_class.hInstance, nullptr);
  }();
  auto* owned = new std::function<void()>(std::move(job));
  PostMessageW(window, run_job_message, 0, reinterpret_cast<LPARAM>(owned));
}

// --- the objects --------------------------------------------------------------------------

constexpr const char* iid_environment = "{B96D755E-0319-4E92-A296-23436F46A1FC}";
constexpr const char* iid_controller = "{4D00C0D1-9434-4EB6-8078-8697A560334F}";
constexpr const char* iid_controller2 = "{C979903E-D4CA-4228-92EB-47EE3FA96EAB}";
constexpr const char* iid_web_view = "{76ECEACB-0462-4D94-AC83-423A6793775E}";
constexpr const char* iid_settings = "{E562E4F0-D7FA-43AC-8D71-C05150499F00}";
constexpr const char* iid_settings2 = "{EE9A0F68-F46C-4E32-AC23-EF8CAC224D2A}";
constexpr const char* iid_settings3 = "{FDB5AB74-AF33-4854-84F0-0A631DEB5EBA}";

struct Handler {
  void* object;  // the host's handler; we hold one reference
  std::int64_t token;
};

struct Controller;

struct WebView : Object {
  ~WebView();
  Controller* controller = nullptr;  // null once the controller is gone
  std::vector<Handler> web_message;
  std::vector<Handler> resource_requested;
  std::vector<Handler> navigation_starting;
  std::vector<Handler> new_window;
  std::wstring script;
};

// The web views still referenced, the newest last.
std::vector<WebView*>& web_views() {
  static std::vector<WebView*> all;
  return all;
}

struct Response : Object {
  Ref<IStream> content;  // until read: the stream's data is then the runtime's
  int status = 0;
  std::wstring reason;
  std::wstring headers;
};

HRESULT create_create_result = S_OK;  // what the entry point returns (tests may change it)

Object* make_environment();
Object* make_controller(HWND parent);

// Environment: 8 slots.
HRESULT STDMETHODCALLTYPE environment_create_controller(Object*, HWND parent, void* handler) {
  record("Environment::CreateCoreWebView2Controller");
  if (handler == nullptr) return E_POINTER;
  later([parent, kept_handler = Ref<>::add(handler)] {
    // The host takes its own reference to the controller; ours goes once it has heard.
    const Ref<Object> controller = Ref<Object>::adopt(make_controller(parent));
    call_slot<HRESULT>(kept_handler.get(), 3, static_cast<HRESULT>(S_OK), static_cast<void*>(controller.get()));
  });
  return S_OK;
}

Slot* response_table();

HRESULT STDMETHODCALLTYPE environment_create_response(Object*, IStream* content, int status, const wchar_t* reason,
                                                      const wchar_t* headers, void** out) {
  record("Environment::CreateWebResourceResponse " + std::to_string(status) + " " + narrow(reason));
  auto* response = make_object<Response>(response_table(), "Response", {"{AAFCC94F-FA27-48FD-97DF-830EF75AAEC9}"});
  response->content = Ref<IStream>::add(content);
  response->status = status;
  response->reason = reason ? reason : L"";
  response->headers = headers ? headers : L"";
  *out = response;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE environment_version(Object*, wchar_t** version) {
  record("Environment::get_BrowserVersionString");
  *version = task_string(L"120.0.2210.91");
  return S_OK;
}

Object* make_environment() {
  static Table<8> table = [] {
    Table<8> t;
    t.set(3, &environment_create_controller);
    t.set(4, &environment_create_response);
    t.set(5, &environment_version);
    return t;
  }();
  return make_object<Object>(table.slots, "Environment", {iid_environment});
}

// Settings: 25 slots (Settings, Settings2 and Settings3 in one table).
const char* setting_name(int slot) {
  switch (slot) {
    case 4: return "put_IsScriptEnabled";
    case 6: return "put_IsWebMessageEnabled";
    case 8: return "put_AreDefaultScriptDialogsEnabled";
    case 10: return "put_IsStatusBarEnabled";
    case 12: return "put_AreDevToolsEnabled";
    case 14: return "put_AreDefaultContextMenusEnabled";
    case 16: return "put_AreHostObjectsAllowed";
    case 18: return "put_IsZoomControlEnabled";
    case 20: return "put_IsBuiltInErrorPageEnabled";
    case 24: return "put_AreBrowserAcceleratorKeysEnabled";
  }
  return "?";
}

template <int N>
HRESULT STDMETHODCALLTYPE put_setting(Object*, BOOL value) {
  record(std::string("Settings::") + setting_name(N) + " " + std::to_string(value));
  return S_OK;
}

Object* make_settings() {
  static Table<25> table = [] {
    Table<25> t;
    t.set(4, &put_setting<4>);
    t.set(6, &put_setting<6>);
    t.set(8, &put_setting<8>);
    t.set(10, &put_setting<10>);
    t.set(12, &put_setting<12>);
    t.set(14, &put_setting<14>);
    t.set(16, &put_setting<16>);
    t.set(18, &put_setting<18>);
    t.set(20, &put_setting<20>);
    t.set(24, &put_setting<24>);
    return t;
  }();
  return make_object<Object>(table.slots, "Settings", {iid_settings, iid_settings2, iid_settings3});
}

// The web view: 61 slots.
std::int64_t next_token = 1;

HRESULT add_handler(std::vector<Handler>& list, const char* what, void* handler, std::int64_t* token) {
  record(std::string("ICoreWebView2::") + what);
  if (handler == nullptr || token == nullptr) return E_POINTER;
  add_ref(handler);
  list.push_back({handler, next_token});
  *token = next_token++;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE web_view_settings(WebView*, void** out) {
  record("ICoreWebView2::get_Settings");
  *out = make_settings();
  return S_OK;
}
void load_page(WebView* web_view, const std::wstring& uri);

HRESULT STDMETHODCALLTYPE web_view_navigate(WebView* self, const wchar_t* uri) {
  record("ICoreWebView2::Navigate " + narrow(uri));
  if (!log_file().empty() && uri != nullptr) {
    later([kept = Ref<WebView>::add(self), address = std::wstring(uri)] { load_page(kept.get(), address); });
  }
  return S_OK;
}
HRESULT STDMETHODCALLTYPE web_view_add_navigation_starting(WebView* self, void* handler, std::int64_t* token) {
  return add_handler(self->navigation_starting, "add_NavigationStarting", handler, token);
}
HRESULT STDMETHODCALLTYPE web_view_add_script(WebView* self, const wchar_t* script, void* handler) {
  record("ICoreWebView2::AddScriptToExecuteOnDocumentCreated");
  if (handler == nullptr) return E_POINTER;
  self->script = script ? script : L"";
  later([kept_handler = Ref<>::add(handler)] {
    call_slot<HRESULT>(kept_handler.get(), 3, static_cast<HRESULT>(S_OK), static_cast<const wchar_t*>(L"script-1"));
  });
  return S_OK;
}
HRESULT STDMETHODCALLTYPE web_view_post_json(WebView*, const wchar_t* json) {
  record("ICoreWebView2::PostWebMessageAsJson " + narrow(json));
  return S_OK;
}
HRESULT STDMETHODCALLTYPE web_view_add_web_message(WebView* self, void* handler, std::int64_t* token) {
  return add_handler(self->web_message, "add_WebMessageReceived", handler, token);
}
HRESULT STDMETHODCALLTYPE web_view_add_new_window(WebView* self, void* handler, std::int64_t* token) {
  return add_handler(self->new_window, "add_NewWindowRequested", handler, token);
}
HRESULT STDMETHODCALLTYPE web_view_add_resource_requested(WebView* self, void* handler, std::int64_t* token) {
  return add_handler(self->resource_requested, "add_WebResourceRequested", handler, token);
}
HRESULT STDMETHODCALLTYPE web_view_add_filter(WebView*, const wchar_t* uri, std::int32_t context) {
  record("ICoreWebView2::AddWebResourceRequestedFilter " + narrow(uri) + " " + std::to_string(context));
  return S_OK;
}

WebView* make_web_view() {
  static Table<61> table = [] {
    Table<61> t;
    t.set(3, &web_view_settings);
    t.set(5, &web_view_navigate);
    t.set(7, &web_view_add_navigation_starting);
    t.set(27, &web_view_add_script);
    t.set(32, &web_view_post_json);
    t.set(34, &web_view_add_web_message);
    t.set(44, &web_view_add_new_window);
    t.set(55, &web_view_add_resource_requested);
    t.set(57, &web_view_add_filter);
    return t;
  }();
  WebView* web_view = make_object<WebView>(table.slots, "ICoreWebView2", {iid_web_view});
  web_views().push_back(web_view);
  return web_view;
}

// The controller: 28 slots (Controller and Controller2 in one table).
struct Controller : Object {
  ~Controller();
  Ref<WebView> held_web_view;  // the web view lives at least as long as its controller
  WebView* web_view = nullptr;
  HWND parent = nullptr;  // the host's window
  HWND page = nullptr;    // ours inside it, where the page takes keys
  bool closed = false;
  std::vector<const char*> events_running;  // the web view's events now inside a handler
};

// The handlers whose Invoke is running, innermost last.
std::vector<void*>& handlers_in_invoke() {
  static std::vector<void*> running;
  return running;
}

// Lets go of every event handler of the web view, as Close does.
void release_handlers(WebView& web_view) {
  for (std::vector<Handler>* list :
       {&web_view.web_message, &web_view.resource_requested, &web_view.navigation_starting, &web_view.new_window}) {
    for (const Handler& handler : *list) {
      const bool running = std::find(handlers_in_invoke().begin(), handlers_in_invoke().end(), handler.object) !=
                           handlers_in_invoke().end();
      if (release(handler.object) == 0 && running) record("fault: an event handler was freed inside its own Invoke");
    }
    list->clear();
  }
}

WebView::~WebView() {
  release_handlers(*this);  // any added after Close
  web_views().erase(std::find(web_views().begin(), web_views().end(), this));
}

// What the real Close does while it waits: the thread's messages are dispatched.
void run_pending_messages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));  // the caller's loop still ends
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

HRESULT STDMETHODCALLTYPE controller_put_visible(Controller*, BOOL visible) {
  record("Controller::put_IsVisible " + std::to_string(visible));
  return S_OK;
}
HRESULT STDMETHODCALLTYPE controller_put_bounds(Controller* self, RECT bounds) {
  record("Controller::put_Bounds " + std::to_string(bounds.left) + "," + std::to_string(bounds.top) + "," +
         std::to_string(bounds.right) + "," + std::to_string(bounds.bottom));
  if (IsWindow(self->page)) {
    MoveWindow(self->page, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);
  }
  return S_OK;
}
HRESULT STDMETHODCALLTYPE controller_move_focus(Controller* self, std::int32_t reason) {
  record("Controller::MoveFocus " + std::to_string(reason));
  if (!self->closed && IsWindow(self->page)) SetFocus(self->page);
  return S_OK;
}
HRESULT STDMETHODCALLTYPE controller_notify_moved(Controller*) {
  record("Controller::NotifyParentWindowPositionChanged");
  return S_OK;
}
HRESULT STDMETHODCALLTYPE controller_close(Controller* self) {
  record("Controller::Close");
  const Ref<Controller> kept = Ref<Controller>::add(self);  // whatever the loop lets go of meanwhile
  if (!self->events_running.empty()) {
    record(std::string("fault: Controller::Close inside ") + self->events_running.back());
  }
  if (self->closed) return S_OK;
  self->closed = true;
  release_handlers(*self->web_view);
  run_pending_messages();
  if (IsWindow(self->page)) DestroyWindow(self->page);
  return S_OK;
}
HRESULT STDMETHODCALLTYPE controller_web_view(Controller* self, void** out) {
  record("Controller::get_CoreWebView2");
  add_ref(self->web_view);
  *out = self->web_view;
  return S_OK;
}

// The controller's last Release closes the web view as Close would, when the host has not.
Controller::~Controller() {
  if (!closed) {
    closed = true;
    release_handlers(*web_view);
    if (IsWindow(page)) DestroyWindow(page);
  }
  web_view->controller = nullptr;
}

struct Color {
  BYTE a, r, g, b;
};
HRESULT STDMETHODCALLTYPE controller_put_background(Controller*, Color color) {
  record("Controller2::put_DefaultBackgroundColor " + std::to_string(color.a) + " " + std::to_string(color.r) +
         " " + std::to_string(color.g) + " " + std::to_string(color.b));
  return S_OK;
}

constexpr wchar_t page_window_class[] = L"TovimaWebView2StandInPage";

LRESULT CALLBACK page_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_KEYDOWN) {
    wchar_t title[256] = {};
    GetWindowTextW(GetAncestor(window, GA_ROOT), title, 256);
    char key[8];
    std::snprintf(key, sizeof key, "0x%02x", static_cast<unsigned>(wparam));
    record(std::string("key ") + key + " reached the page of \"" + narrow(title) + "\"");
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND make_page_window(HWND parent) {
  static const bool registered = [] {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = page_window_procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = page_window_class;
    return RegisterClassW(&window_class) != 0;
  }();
  if (!registered || !IsWindow(parent)) return nullptr;
  return CreateWindowExW(0, page_window_class, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

Object* make_controller(HWND parent) {
  static Table<28> table = [] {
    Table<28> t;
    t.set(4, &controller_put_visible);
    t.set(6, &controller_put_bounds);
    t.set(12, &controller_move_focus);
    t.set(23, &controller_notify_moved);
    t.set(24, &controller_close);
    t.set(25, &controller_web_view);
    t.set(27, &controller_put_background);
    return t;
  }();
  auto* controller = make_object<Controller>(table.slots, "Controller", {iid_controller, iid_controller2});
  controller->web_view = make_web_view();
  controller->held_web_view = Ref<WebView>::adopt(controller->web_view);
  controller->web_view->controller = controller;
  controller->parent = parent;
  controller->page = make_page_window(parent);
  return controller;
}

// --- event arguments ---------------------------------------------------------------------

struct Arguments : Object {
  std::wstring uri;
  std::wstring json;
  BOOL flag = FALSE;        // cancel or handled
  Ref<> response;           // put_Response
  Ref<Arguments> request;   // a request is served by the same getters
};

HRESULT STDMETHODCALLTYPE arguments_uri(Arguments* self, wchar_t** out) {
  *out = task_string(self->uri);
  return S_OK;
}
HRESULT STDMETHODCALLTYPE arguments_json(Arguments* self, wchar_t** out) {
  *out = task_string(self->json);
  return S_OK;
}
HRESULT STDMETHODCALLTYPE arguments_put_flag(Arguments* self, BOOL value) {
  record(std::string(self->name) + " flag " + std::to_string(value));
  self->flag = value;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE arguments_put_new_window(Arguments*, void* window) {
  record(std::string("NewWindowRequestedEventArgs::put_NewWindow ") + (window ? "window" : "null"));
  return S_OK;
}
HRESULT STDMETHODCALLTYPE arguments_request(Arguments* self, void** out) {
  add_ref(self->request.get());
  *out = self->request.get();
  return S_OK;
}
HRESULT STDMETHODCALLTYPE arguments_put_response(Arguments* self, void* response) {
  record("WebResourceRequestedEventArgs::put_Response");
  self->response = Ref<>::add(response);
  return S_OK;
}
HRESULT STDMETHODCALLTYPE request_method(Arguments*, wchar_t** out) {
  *out = task_string(L"GET");
  return S_OK;
}

// An event's arguments: the event holds them while it runs, handlers that keep them take
// a reference of their own.
template <int Slots>
Ref<Arguments> make_arguments(Table<Slots>& table, const char* name, const char* iid) {
  return Ref<Arguments>::adopt(make_object<Arguments>(table.slots, name, {iid}));
}

// Delivers the event `name` to the web view's handlers (a copy of the list: Close empties
// it), nothing once the web view is closed. The web view and its controller stay while the
// event runs, whatever the handlers let go of.
void invoke_all(const char* name, std::vector<Handler> handlers, WebView* sender, Object* arguments) {
  if (sender->controller == nullptr) return;
  const Ref<WebView> kept_sender = Ref<WebView>::add(sender);
  const Ref<Controller> kept_controller = Ref<Controller>::add(sender->controller);
  Controller& controller = *kept_controller.get();
  const bool had_parent = IsWindow(controller.parent);
  for (const Handler& handler : handlers) {
    if (controller.closed) return;
    controller.events_running.push_back(name);
    handlers_in_invoke().push_back(handler.object);
    call_slot<HRESULT>(handler.object, 3, static_cast<void*>(sender), static_cast<void*>(arguments));
    handlers_in_invoke().pop_back();
    controller.events_running.pop_back();
    if (had_parent && !IsWindow(controller.parent)) {
      record(std::string("fault: the host window was destroyed inside ") + name);
      return;
    }
  }
}

void fire_web_message(WebView* web_view, const wchar_t* source, const wchar_t* json) {
  static Table<6> table = [] {
    Table<6> t;
    t.set(3, &arguments_uri);
    t.set(4, &arguments_json);
    return t;
  }();
  const Ref<Arguments> arguments =
      make_arguments(table, "WebMessageReceivedEventArgs", "{0F99A40C-E962-4207-9E92-E3D542EFF849}");
  arguments->uri = source;
  arguments->json = json;
  invoke_all("WebMessageReceived", web_view->web_message, web_view, arguments.get());
}

int fire_navigation(WebView* web_view, const wchar_t* uri) {
  static Table<10> table = [] {
    Table<10> t;
    t.set(3, &arguments_uri);
    t.set(8, &arguments_put_flag);
    return t;
  }();
  const Ref<Arguments> arguments =
      make_arguments(table, "NavigationStartingEventArgs", "{5B495469-E119-438A-9B18-7604F25F2E49}");
  arguments->uri = uri;
  invoke_all("NavigationStarting", web_view->navigation_starting, web_view, arguments.get());
  return arguments->flag;
}

int fire_new_window(const wchar_t* uri) {
  if (web_views().empty()) return -1;
  static Table<11> table = [] {
    Table<11> t;
    t.set(3, &arguments_uri);
    t.set(4, &arguments_put_new_window);
    t.set(6, &arguments_put_flag);
    return t;
  }();
  const Ref<Arguments> arguments =
      make_arguments(table, "NewWindowRequestedEventArgs", "{34ACB11C-FC37-4418-9132-F9C21D1EAFB9}");
  arguments->uri = uri;
  invoke_all("NewWindowRequested", web_views().back()->new_window, web_views().back(), arguments.get());
  return arguments->flag;
}

Slot* response_table() {
  static Table<10> table;
  return table.slots;
}

struct ResourceAnswer {
  int status = 0;  // 0: no response of ours
  std::wstring headers;
  std::string body;  // read back through the response's stream
};

ResourceAnswer request_resource(WebView* web_view, const wchar_t* uri) {
  static Table<10> request_table = [] {
    Table<10> t;
    t.set(3, &arguments_uri);
    t.set(5, &request_method);
    return t;
  }();
  static Table<8> table = [] {
    Table<8> t;
    t.set(3, &arguments_request);
    t.set(5, &arguments_put_response);
    return t;
  }();
  const Ref<Arguments> request =
      make_arguments(request_table, "WebResourceRequest", "{97055CD4-512C-4264-8B5F-E3F446CEA6A5}");
  request->uri = uri;
  const Ref<Arguments> arguments =
      make_arguments(table, "WebResourceRequestedEventArgs", "{453E667F-12C7-49D4-BE6D-DDBE7956F57A}");
  arguments->request = request;
  invoke_all("WebResourceRequested", web_view->resource_requested, web_view, arguments.get());
  ResourceAnswer answer;
  if (!arguments->response) return answer;
  auto* response = static_cast<Response*>(arguments->response.get());
  if (response->vtable != response_table()) return answer;  // not one of ours
  answer.status = response->status;
  answer.headers = response->headers;
  if (response->content) {
    LARGE_INTEGER start{};
    response->content->Seek(start, STREAM_SEEK_SET, nullptr);
    char chunk[4096];
    ULONG read = 0;
    while (SUCCEEDED(response->content->Read(chunk, sizeof chunk, &read)) && read > 0) answer.body.append(chunk, read);
    response->content.reset();  // read: the runtime has no more use for the stream
  }
  return answer;
}

int fire_resource_request(const wchar_t* uri, wchar_t* headers, int headers_capacity, char* body, int capacity,
                          int* body_size) {
  if (web_views().empty()) return 0;
  const ResourceAnswer answer = request_resource(web_views().back(), uri);
  if (headers && headers_capacity > 0) lstrcpynW(headers, answer.headers.c_str(), headers_capacity);
  *body_size = static_cast<int>(answer.body.size());
  answer.body.copy(body, std::min<std::size_t>(answer.body.size(), capacity > 0 ? capacity : 0));
  return answer.status;
}

// The value of one header line ("Name: value", lines separated by CR LF), or "-".
std::string header_value(const std::wstring& headers, const std::wstring& name) {
  std::size_t at = 0;
  while (at < headers.size()) {
    std::size_t end = headers.find(L"\r\n", at);
    if (end == std::wstring::npos) end = headers.size();
    const std::wstring line = headers.substr(at, end - at);
    if (line.size() > name.size() + 1 && _wcsnicmp(line.c_str(), name.c_str(), name.size()) == 0 &&
        line[name.size()] == L':') {
      std::size_t value = name.size() + 1;
      while (value < line.size() && line[value] == L' ') ++value;
      return narrow(line.substr(value).c_str());
    }
    at = end + 2;
  }
  return "-";
}

// The root-relative addresses ("/...") of the src and href attributes of an HTML text.
std::vector<std::string> linked_paths(const std::string& html) {
  std::vector<std::string> paths;
  for (const char* attribute : {" src=\"/", " href=\"/"}) {
    const std::string marker = attribute;
    for (std::size_t at = html.find(marker); at != std::string::npos; at = html.find(marker, at + 1)) {
      const std::size_t begin = at + marker.size() - 1;
      const std::size_t end = html.find('"', begin);
      if (end != std::string::npos) paths.push_back(html.substr(begin, end - begin));
    }
  }
  return paths;
}

ResourceAnswer load_resource(WebView* web_view, const std::wstring& uri) {
  ResourceAnswer answer = request_resource(web_view, uri.c_str());
  record("loaded " + narrow(uri.c_str()) + " " + std::to_string(answer.status) + " " +
         header_value(answer.headers, L"Content-Type") + " " + std::to_string(answer.body.size()));
  return answer;
}

// The page's messages of TOVIMA_STANDIN_MESSAGES (a file, one JSON message a line), sent
// from the loaded document as its script would.
void post_page_messages(WebView* web_view, const std::wstring& document) {
  wchar_t path[MAX_PATH];
  const DWORD size = GetEnvironmentVariableW(L"TOVIMA_STANDIN_MESSAGES", path, MAX_PATH);
  if (size == 0 || size >= MAX_PATH) return;
  FILE* file = _wfopen(path, L"rb");
  if (file == nullptr) return;
  char line[4096];
  while (std::fgets(line, sizeof line, file)) {
    std::string message(line);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    if (message.empty()) continue;
    const std::wstring json(message.begin(), message.end());  // the messages are ASCII
    record("posted " + message);
    fire_web_message(web_view, document.c_str(), json.c_str());
  }
  std::fclose(file);
}

void load_page(WebView* web_view, const std::wstring& uri) {
  if (fire_navigation(web_view, uri.c_str())) return;  // the host cancelled it
  const ResourceAnswer document = load_resource(web_view, uri);
  record("policy " + header_value(document.headers, L"Content-Security-Policy"));
  const std::size_t path_start = uri.find(L'/', uri.find(L"://") == std::wstring::npos ? 0 : uri.find(L"://") + 3);
  const std::wstring origin = uri.substr(0, path_start);
  for (const std::string& path : linked_paths(document.body)) {
    load_resource(web_view, origin + std::wstring(path.begin(), path.end()));
  }
  post_page_messages(web_view, uri);
}

// The web view of the window `parent` that is not closed, the newest first.
WebView* open_web_view_in(HWND parent) {
  for (auto it = web_views().rbegin(); it != web_views().rend(); ++it) {
    const Controller* controller = (*it)->controller;
    if (controller != nullptr && controller->parent == parent && !controller->closed) return *it;
  }
  return nullptr;
}

}  // namespace

// --- exports --------------------------------------------------------------------------------

extern "C" {

__declspec(dllexport) HRESULT STDMETHODCALLTYPE CreateWebViewEnvironmentWithOptionsInternal(
    BOOL flag, std::int32_t runtime_type, const wchar_t* user_data_folder, void* options, void* handler) {
  record("CreateWebViewEnvironmentWithOptionsInternal " + std::to_string(flag) + " " +
         std::to_string(runtime_type) + " " + narrow(user_data_folder) + " " +
         (options ? "options" : "no-options"));
  if (FAILED(create_create_result)) return create_create_result;
  if (handler == nullptr) return E_POINTER;
  later([kept_handler = Ref<>::add(handler)] {
    // The host takes its own reference to the environment; ours goes once it has heard.
    const Ref<Object> environment = Ref<Object>::adopt(make_environment());
    call_slot<HRESULT>(kept_handler.get(), 3, static_cast<HRESULT>(S_OK), static_cast<void*>(environment.get()));
  });
  return S_OK;
}

__declspec(dllexport) HRESULT STDMETHODCALLTYPE DllCanUnloadNow() { return S_FALSE; }

__declspec(dllexport) void standin_set_create_result(HRESULT result) { create_create_result = result; }

__declspec(dllexport) void standin_clear_calls() { clear_calls(); }

// The log, one call a line; valid until the next call of this function.
__declspec(dllexport) const char* standin_calls() {
  static std::string text;
  text = calls_text();
  return text.c_str();
}

// How many of the objects the runtime handed out (environments, controllers, web views,
// settings, event arguments, requests, responses) are still referenced.
__declspec(dllexport) int standin_live_objects() { return live_objects(); }

// How many web views are still referenced.
__declspec(dllexport) int standin_web_view_count() { return static_cast<int>(web_views().size()); }

// The script the host added to the last web view.
__declspec(dllexport) const wchar_t* standin_script() {
  return web_views().empty() ? L"" : web_views().back()->script.c_str();
}

__declspec(dllexport) int standin_fire_web_message(const wchar_t* source, const wchar_t* json) {
  if (web_views().empty()) return 0;
  fire_web_message(web_views().back(), source, json);
  return 1;
}

// Sends a web message from the page in the window `parent`; 0 when no open web view is there.
__declspec(dllexport) int standin_fire_web_message_in(HWND parent, const wchar_t* source, const wchar_t* json) {
  WebView* web_view = open_web_view_in(parent);
  if (web_view == nullptr) return 0;
  fire_web_message(web_view, source, json);
  return 1;
}

// The window of the page in the window `parent` (it has the keyboard focus when the page
// has it); null when no open web view is there.
__declspec(dllexport) HWND standin_page_window(HWND parent) {
  WebView* web_view = open_web_view_in(parent);
  return web_view ? web_view->controller->page : nullptr;
}

// Returns the status the host answered (0: no response). `body` receives up to `capacity`
// bytes read through the response's stream; `body_size` the whole size read.
__declspec(dllexport) int standin_fire_resource_request(const wchar_t* uri, wchar_t* headers, int headers_capacity,
                                                         char* body, int capacity, int* body_size) {
  return fire_resource_request(uri, headers, headers_capacity, body, capacity, body_size);
}

// Returns whether the host cancelled the navigation.
__declspec(dllexport) int standin_fire_navigation(const wchar_t* uri) {
  return web_views().empty() ? -1 : fire_navigation(web_views().back(), uri);
}

// Returns whether the host marked the request handled (and gave no window).
__declspec(dllexport) int standin_fire_new_window(const wchar_t* uri) { return fire_new_window(uri); }

}  // extern "C"
