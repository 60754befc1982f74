/*
 * Hosts one web view per labelled window and connects each page to the bridge router. Creation is
 * a chain of asynchronous steps: the environment, then a controller for each page, then settings,
 * handlers and the bridge script, and only then the navigation. A page may be opened before the
 * environment exists and is picked up when it arrives. The callbacks that need the shared state
 * hold it weakly and look pages up again by label or through a weak pointer, so a late completion
 * for a closed page or a destroyed host does nothing. The first failure is written to stderr and
 * remembered.
 */
#include "desktop/webview2/webview_host_win.h"

#include <windows.h>

#include <shlwapi.h>

#include <cstdio>
#include <map>

#include "desktop/bridge/app_bridge_window.h"
#include "desktop/bridge/bridge_router.h"
#include "desktop/bridge/bridge_script.h"
#include "desktop/bridge/page_origin.h"
#include "desktop/webview2/webview2_callback_win.h"
#include "desktop/webview2/webview2_loader_win.h"
#include "sys/com.h"
#include "sys/unique_handle.h"
#include "sys/utf16.h"

namespace tovima::desktop {

using sys::ComPtr;

namespace {

// Callback arguments belong to the runtime and are valid only during the call. The AddRef here
// pays for the release that the returned ComPtr makes later.
template <class T>
ComPtr<T> adopt_borrowed(T* object) {
  ComPtr<T> owned;
  if (object) {
    object->AddRef();
    *owned.put() = object;
  }
  return owned;
}

// A string the runtime allocated, as UTF-8.
std::string take_string(LPWSTR text) {
  // Takes over the buffer, so the caller must not use or free it afterwards. The conversion
  // finishes before the buffer is released, and a null pointer gives an empty string.
  sys::UniqueCoTaskMem<wchar_t> owned(text);
  return text ? sys::to_utf8(text) : std::string();
}

}  // namespace

// One page and its web view. Shared: a call from the runtime into a page keeps it alive
// until the call returns, even when the page is closed meanwhile.
struct PageView {
  std::string label;
  HWND window = nullptr;
  std::string page;
  // The router is attached to this object by reference, which is why close_page detaches the page
  // before letting go of it.
  std::unique_ptr<AppBridgeWindow> bridge_window;
  BridgeRouter::PageId router_page = 0;
  ComPtr<wv2::ICoreWebView2Controller> controller;
  ComPtr<wv2::ICoreWebView2> web_view;
  // Set once navigation has been asked for and not cleared afterwards, so it means that loading
  // has begun, not that it is still going on.
  bool loading = false;
};

// The state sits behind a shared_ptr so that callbacks can hold it weakly. A callback that locks
// it keeps it alive until that callback returns, even if the host is destroyed meanwhile.
struct WebView2Host::State : std::enable_shared_from_this<WebView2Host::State> {
  State(App& app_ref, WebViewHostOptions host_options) : app(app_ref), options(std::move(host_options)) {
    // Reads the member, because host_options has already been moved from.
    router.set_dispatcher(options.dispatcher);
  }

  void report_unavailable(const std::string& reason) {
    // Only the first reason is printed. One cause can fail several pages, and the later reports
    // would repeat it.
    if (failed) return;
    failed = true;
    std::fputs((runtime_unavailable_line(reason) + "\n").c_str(), stderr);
    std::fflush(stderr);
  }

  // Loading happens at once, but the environment arrives later through the handler. A failure in
  // either step ends in report_unavailable, and no exception or status reaches the constructor's
  // caller.
  void start() {
    auto loaded = load_webview2_runtime();
    if (auto* reason = std::get_if<std::string>(&loaded)) {
      report_unavailable(*reason);
      return;
    }
    std::weak_ptr<State> weak = weak_from_this();
    auto handler = wv2::EnvironmentCompleted::make([weak](HRESULT result, wv2::ICoreWebView2Environment* created) {
      if (auto self = weak.lock()) self->environment_ready(result, created);
      return S_OK;
    });
    const HRESULT started =
        create_webview2_environment(std::get<LoadedRuntime>(loaded), options.user_data_folder.wstring(),
                                    handler.get());
    if (FAILED(started)) report_unavailable("the runtime refused to start (" + hresult_text(started) + ")");
  }

  static std::string hresult_text(HRESULT result) {
    char text[16];
    // The cast keeps a failing, negative HRESULT at eight digits, for example 0x80004005. With
    // "0x" and the terminator that takes 11 of the 16 characters.
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
  }

  void environment_ready(HRESULT result, wv2::ICoreWebView2Environment* created) {
    if (FAILED(result) || created == nullptr) {
      report_unavailable("the runtime could not create its environment (" + hresult_text(result) + ")");
      return;
    }
    environment = adopt_borrowed(created);
    // Pages opened before this moment found no environment and were left without a controller;
    // they get one now. Pages opened later get theirs directly from open_page.
    for (auto& [label, view] : pages) create_controller(*view);
  }

  // Returns a shared owner rather than a reference, so the page survives in the caller's hands
  // even if it is removed from the map meanwhile. An unknown label gives null.
  std::shared_ptr<PageView> find_page(std::string_view label) const {
    const auto found = pages.find(label);
    return found == pages.end() ? nullptr : found->second;
  }

  void create_controller(PageView& view) {
    // Without an environment this is no error: environment_ready calls again for each page in the
    // map.
    if (!environment || view.controller) return;
    std::weak_ptr<State> weak = weak_from_this();
    auto handler = wv2::ControllerCompleted::make(
        [weak, label = view.label](HRESULT result, wv2::ICoreWebView2Controller* created) {
          if (auto self = weak.lock()) self->controller_ready(label, result, created);
          return S_OK;
        });
    const HRESULT started = environment->CreateCoreWebView2Controller(view.window, handler.get());
    if (FAILED(started)) report_unavailable("no web view for window \"" + view.label + "\" (" + hresult_text(started) + ")");
  }

  void controller_ready(const std::string& label, HRESULT result, wv2::ICoreWebView2Controller* created) {
    const std::shared_ptr<PageView> page = find_page(label);
    if (!page) return;  // the window went away meanwhile
    PageView& view = *page;
    if (FAILED(result) || created == nullptr) {
      report_unavailable("no web view for window \"" + label + "\" (" + hresult_text(result) + ")");
      return;
    }
    view.controller = adopt_borrowed(created);
    // The background colour needs a newer controller interface; without it the page keeps the
    // default background. All four channels are zero, alpha included, which makes the background
    // transparent.
    if (auto controller2 = view.controller.query<wv2::ICoreWebView2Controller2>()) {
      controller2->put_DefaultBackgroundColor(wv2::COREWEBVIEW2_COLOR{0, 0, 0, 0});
    }
    // Resize and visibility notices that came before the controller existed were ignored, so the
    // window's present size and visibility are read here to catch up.
    fit_bounds(view);
    view.controller->put_IsVisible(IsWindowVisible(view.window));
    view.controller->get_CoreWebView2(view.web_view.put());
    if (!view.web_view) {
      report_unavailable("the web view of window \"" + label + "\" is missing");
      return;
    }
    // The order matters: settings and handlers have to be in place before the navigation starts,
    // or the first document's requests and messages would go by unanswered.
    put_settings(*view.web_view.get());
    add_handlers(page);
    add_bridge_and_navigate(view);
  }

  void put_settings(wv2::ICoreWebView2& web_view) {
    ComPtr<wv2::ICoreWebView2Settings> settings;
    if (FAILED(web_view.get_Settings(settings.put())) || !settings) return;
    settings->put_IsScriptEnabled(TRUE);
    // Without this the page's messages would not reach the WebMessageReceived handler, and the
    // bridge could not hear the page.
    settings->put_IsWebMessageEnabled(TRUE);
    settings->put_AreDefaultContextMenusEnabled(FALSE);
    settings->put_IsStatusBarEnabled(FALSE);
    settings->put_IsZoomControlEnabled(FALSE);
    settings->put_AreDevToolsEnabled(options.dev_tools ? TRUE : FALSE);
    // Older runtimes lack the third settings interface; their accelerator keys stay on.
    if (auto settings3 = settings.query<wv2::ICoreWebView2Settings3>()) {
      settings3->put_AreBrowserAcceleratorKeysEnabled(FALSE);
    }
  }

  // The page's web view holds these handlers, so they capture the page and the state weakly or by
  // id. A strong pointer to the page would form a cycle and keep it alive after closing.
  void add_handlers(const std::shared_ptr<PageView>& page) {
    PageView& view = *page;
    std::weak_ptr<State> weak = weak_from_this();
    // Each registration overwrites the token. No handler is removed on its own, so the values are
    // not kept.
    wv2::EventToken token{};
    const BridgeRouter::PageId page_id = view.router_page;

    auto on_message = wv2::WebMessageReceived::make(
        [weak, page_id, weak_page = std::weak_ptr<PageView>(page)](
            wv2::ICoreWebView2* sender, wv2::ICoreWebView2WebMessageReceivedEventArgs* args) {
          auto self = weak.lock();
          if (!self || !args) return S_OK;
          // What the message sets off must not pull the page or the runtime's web view from
          // under this call: both stay until it returns.
          const std::shared_ptr<PageView> kept_page = weak_page.lock();
          const ComPtr<wv2::ICoreWebView2> kept_web_view = adopt_borrowed(sender);
          LPWSTR source = nullptr;
          LPWSTR json = nullptr;
          // The pointer starts as null, so if no address is written the router receives an empty
          // source.
          args->get_Source(&source);
          const std::string source_uri = take_string(source);
          if (FAILED(args->get_WebMessageAsJson(&json))) return S_OK;
          self->router.handle_message(page_id, source_uri, take_string(json));
          return S_OK;
        });
    view.web_view->add_WebMessageReceived(on_message.get(), &token);

    auto on_request = wv2::WebResourceRequested::make(
        [weak](wv2::ICoreWebView2*, wv2::ICoreWebView2WebResourceRequestedEventArgs* args) {
          auto self = weak.lock();
          if (self && args) self->answer(*args);
          return S_OK;
        });
    view.web_view->add_WebResourceRequested(on_request.get(), &token);
    // Every request comes to us: ours are served from the asset table, the others refused.
    view.web_view->AddWebResourceRequestedFilter(L"*", wv2::COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);

    auto on_navigation = wv2::NavigationStarting::make(
        [weak, page_id](wv2::ICoreWebView2*, wv2::ICoreWebView2NavigationStartingEventArgs* args) {
          auto self = weak.lock();
          if (!self || !args) return S_OK;
          LPWSTR uri = nullptr;
          args->get_Uri(&uri);
          // Only addresses of the page's own origin may load; a navigation to anything else is
          // cancelled and leaves the current document and its subscriptions as they are.
          if (is_page_origin(take_string(uri))) {
            self->router.reset_page(page_id);  // a new document subscribes anew
          } else {
            args->put_Cancel(TRUE);
          }
          return S_OK;
        });
    view.web_view->add_NavigationStarting(on_navigation.get(), &token);

    auto on_new_window = wv2::NewWindowRequested::make(
        [](wv2::ICoreWebView2*, wv2::ICoreWebView2NewWindowRequestedEventArgs* args) {
          if (args) args->put_Handled(TRUE);  // handled, and no window given: none opens
          return S_OK;
        });
    view.web_view->add_NewWindowRequested(on_new_window.get(), &token);
  }

  // Turns one intercepted request into a response. The host's options decide the content by
  // address, and without an answer function each request gets a 403.
  void answer(wv2::ICoreWebView2WebResourceRequestedEventArgs& args) {
    ComPtr<wv2::ICoreWebView2WebResourceRequest> request;
    if (FAILED(args.get_Request(request.put())) || !request) return;
    LPWSTR uri = nullptr;
    request->get_Uri(&uri);
    const std::string address = take_string(uri);
    HttpAnswer reply = options.answer_request ? options.answer_request(address)
                                              : HttpAnswer{403, "Forbidden", {}, {}};
    ComPtr<IStream> content;
    if (!reply.body.empty()) {
      // SHCreateMemStream copies the bytes, so the stream stays valid after reply is gone. An
      // empty body leaves the stream null.
      content.reset(SHCreateMemStream(reinterpret_cast<const BYTE*>(reply.body.data()),
                                      static_cast<UINT>(reply.body.size())));
    }
    ComPtr<wv2::ICoreWebView2WebResourceResponse> response;
    const HRESULT created = environment->CreateWebResourceResponse(
        content.get(), reply.status, sys::to_utf16(reply.reason).c_str(),
        sys::to_utf16(header_block(reply)).c_str(), response.put());
    if (SUCCEEDED(created) && response) args.put_Response(response.get());
  }

  void add_bridge_and_navigate(PageView& view) {
    std::weak_ptr<State> weak = weak_from_this();
    // The bridge is only active once its completion arrives; navigating earlier would
    // load the page without it.
    auto added = wv2::ScriptAdded::make([weak, label = view.label](HRESULT result, LPCWSTR) {
      auto self = weak.lock();
      if (!self) return S_OK;
      // Looked up again because the window may have been closed while the script was being added.
      const std::shared_ptr<PageView> page = self->find_page(label);
      if (!page || !page->web_view) return S_OK;
      if (FAILED(result)) {
        self->report_unavailable("the page bridge could not be added (" + hresult_text(result) + ")");
        return S_OK;
      }
      page->web_view->Navigate(sys::to_utf16(page_url(page->page)).c_str());
      page->loading = true;
      return S_OK;
    });
    view.web_view->AddScriptToExecuteOnDocumentCreated(sys::to_utf16(bridge_script_text()).c_str(), added.get());
  }

  void fit_bounds(PageView& view) {
    if (!view.controller) return;
    RECT client{};
    // The client rectangle starts at 0,0 and so serves directly as bounds relative to the parent
    // window.
    if (GetClientRect(view.window, &client)) view.controller->put_Bounds(client);
  }

  // Posts a JSON text into the page of `label` from any thread.
  PostToPage poster(const std::string& label) {
    std::weak_ptr<State> weak = weak_from_this();
    // Everything is copied except app, which is bound to the App object itself and not to this
    // State. The function therefore stays callable after the host is gone, as long as the App
    // lives.
    return [weak, label, &app = app, main_thread = main_thread](std::string text) {
      auto deliver = [weak, label, text = std::move(text)] {
        auto self = weak.lock();
        if (!self) return;
        const std::shared_ptr<PageView> page = self->find_page(label);
        // A text for a page that is closed or has no web view yet is dropped, not queued.
        if (page && page->web_view) page->web_view->PostWebMessageAsJson(sys::to_utf16(text).c_str());
      };
      // Web views may be used only on the thread that created them. A call from there delivers at
      // once, while one from another thread goes through app.post and touches neither the state
      // nor the page before it runs.
      if (GetCurrentThreadId() == main_thread) {
        deliver();
      } else {
        app.post(std::move(deliver));
      }
    };
  }

  App& app;
  WebViewHostOptions options;
  // Taken when the State is built, so the host has to be constructed on the thread that runs the
  // message loop.
  const DWORD main_thread = GetCurrentThreadId();  // the host's own, where the web views live
  // Declared before the environment and the pages, because members are destroyed in reverse order:
  // the COM pointers held there are released before the apartment goes.
  sys::ComApartment apartment;
  BridgeRouter router;
  ComPtr<wv2::ICoreWebView2Environment> environment;
  // The transparent std::less<> lets find and count take a string_view without building a
  // std::string.
  std::map<std::string, std::shared_ptr<PageView>, std::less<>> pages;
  bool failed = false;
};

std::string runtime_unavailable_line(const std::string& reason) {
  return "tovima: the pages cannot be shown, the WebView2 runtime is unavailable: " + reason;
}

WebView2Host::WebView2Host(App& app, WebViewHostOptions options)
    : state_(std::make_shared<State>(app, std::move(options))) {
  // Cannot move into State's constructor: weak_from_this is empty until make_shared has finished,
  // and no callback could then reach the state.
  state_->start();
}

namespace {

// Closes the page's web view. The runtime's Close runs the message loop until it is done,
// so the page must already be out of the host's hands: nothing that runs meanwhile finds it.
void close_web_view(const PageView& view) {
  if (view.controller) view.controller->Close();
}

}  // namespace

// The pages leave the map before the first Close, because closing runs the message loop and
// callbacks must find none of them. A moved-from map has unspecified contents, hence the clear.
WebView2Host::~WebView2Host() {
  const auto pages = std::move(state_->pages);
  state_->pages.clear();
  for (const auto& [label, view] : pages) close_web_view(*view);
}

// Registers the page and returns before its web view exists. Success means only that the label was
// free; later failures show through unavailable().
Status WebView2Host::open_page(std::string_view label, std::uintptr_t native_handle, std::string_view page) {
  if (state_->pages.count(label) != 0) return Status::failure("window \"" + std::string(label) + "\" already has a page");
  auto view = std::make_shared<PageView>();
  view->label = std::string(label);
  view->window = reinterpret_cast<HWND>(native_handle);
  view->page = std::string(page);
  // The move callback captures the bare handle and not the view, which owns the callback and would
  // otherwise keep itself alive.
  const HWND window = view->window;
  view->bridge_window = std::make_unique<AppBridgeWindow>(
      state_->app, view->label,
      [window] {
        // The system's own move loop, as if the caption had been pressed; posted so that it
        // starts after the web message's handler has returned.
        ReleaseCapture();
        PostMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
      },
      // The page's close arrives inside the runtime's WebMessageReceived; destroying the
      // window and closing the web view there pulls both from under the runtime.
      PageClose::FromTheLoop);
  // The router id has to be set before the controller is requested, since add_handlers copies it
  // into the message and navigation callbacks.
  view->router_page = state_->router.attach_page(*view->bridge_window, state_->poster(view->label));
  state_->pages.emplace(view->label, view);
  state_->create_controller(*view);
  return {};
}

void WebView2Host::close_page(std::string_view label) {
  const auto found = state_->pages.find(label);
  if (found == state_->pages.end()) return;
  // This copy keeps the page alive past the erase. The page then leaves the map and the router
  // before Close, which may run other messages. An unknown label does nothing.
  const std::shared_ptr<PageView> view = found->second;
  state_->pages.erase(found);
  state_->router.detach_page(view->router_page);
  close_web_view(*view);
}

void WebView2Host::window_resized(std::string_view label) {
  const std::shared_ptr<PageView> view = state_->find_page(label);
  if (!view || !view->controller) return;
  state_->fit_bounds(*view);
  // Bounds are relative to the window and do not change when it moves, so the runtime is told
  // separately that the position may have changed.
  view->controller->NotifyParentWindowPositionChanged();
}

void WebView2Host::window_focused(std::string_view label) {
  const std::shared_ptr<PageView> view = state_->find_page(label);
  if (!view || !view->controller) return;
  // Passes the keyboard focus on from the host window to the page inside it.
  view->controller->MoveFocus(wv2::COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
}

void WebView2Host::window_visibility_changed(std::string_view label, bool visible) {
  const std::shared_ptr<PageView> view = state_->find_page(label);
  if (!view || !view->controller) return;
  // With no controller yet the change is not stored; controller_ready reads the window's
  // visibility itself.
  view->controller->put_IsVisible(visible ? TRUE : FALSE);
}

void WebView2Host::emit(std::string_view event, const nlohmann::ordered_json& payload) {
  state_->router.emit(event, payload);
}

bool WebView2Host::unavailable() const { return state_->failed; }

bool WebView2Host::page_loading(std::string_view label) const {
  const std::shared_ptr<PageView> view = state_->find_page(label);
  // An unknown label counts as not loading.
  return view && view->loading;
}

}  // namespace tovima::desktop
