// A WebView2 completion or event handler made from a C++ function. The runtime calls
// Invoke on the thread that created the web view (our main thread); the function's
// exceptions stop at the boundary guard (the runtime hears E_FAIL), since none may cross a
// COM callback.
#pragma once

#include <atomic>
#include <functional>
#include <utility>

#include "base/boundary.h"
#include "desktop/webview2/webview2_interfaces_win.h"
#include "sys/com.h"

namespace tovima::desktop::wv2 {

template <class Interface, class... Args>
class Callback final : public Interface {
 public:
  using Function = std::function<HRESULT(Args...)>;

  // COM objects own themselves through their reference count: created here with one
  // reference, which the returned pointer holds, and deleted by the last Release.
  static sys::ComPtr<Interface> make(Function function) {
    sys::ComPtr<Interface> handler;
    *handler.put() = new Callback(std::move(function));
    return handler;
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(Interface)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override {
    // The runtime may let go of its handlers inside the call (Close releases every one):
    // the call holds its own reference until it returns.
    AddRef();
    sys::ComPtr<Interface> kept;
    kept.reset(this);
    return base::guard_boundary("a WebView2 callback", HRESULT{E_FAIL},
                                [&] { return function_ ? function_(args...) : S_OK; });
  }

 private:
  explicit Callback(Function function) : function_(std::move(function)) {}
  ~Callback() = default;

  std::atomic<ULONG> references_{1};
  Function function_;
};

using EnvironmentCompleted =
    Callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT, ICoreWebView2Environment*>;
using ControllerCompleted =
    Callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT, ICoreWebView2Controller*>;
using ScriptAdded =
    Callback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, HRESULT, LPCWSTR>;
using WebMessageReceived = Callback<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*,
                                    ICoreWebView2WebMessageReceivedEventArgs*>;
using WebResourceRequested = Callback<ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2*,
                                      ICoreWebView2WebResourceRequestedEventArgs*>;
using NavigationStarting = Callback<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
                                    ICoreWebView2NavigationStartingEventArgs*>;
using NewWindowRequested = Callback<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2*,
                                    ICoreWebView2NewWindowRequestedEventArgs*>;

}  // namespace tovima::desktop::wv2
