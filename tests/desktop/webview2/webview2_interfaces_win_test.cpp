// The COM declarations against the published tables: every method's vtable slot and every
// interface identifier. The expected numbers and strings are copied from the interfaces'
// published method lists, not derived from our header.
#include "desktop/webview2/webview2_interfaces_win.h"

#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace tovima::desktop::wv2 {
namespace {

// GCC represents a pointer to a virtual member function as 1 + the byte offset of its
// vtable entry (the Itanium C++ ABI, which mingw-w64's GCC follows).
template <class Method>
std::size_t slot_of(Method method) {
  // Such a pointer is two words wide in this ABI: the function part and an adjustment to the
  // object's address. A compiler with another layout stops here instead of giving meaningless
  // slots.
  static_assert(sizeof(Method) == 2 * sizeof(std::uintptr_t));
  std::uintptr_t words[2];
  // The language has no cast from a member pointer to an integer, so the bytes are copied out.
  // Only the first word is used, because the second says nothing about the slot.
  std::memcpy(words, &method, sizeof words);
  // Table entries lie at multiples of the pointer size, so 1 + offset always leaves a remainder of
  // 1. The check is not fatal because GoogleTest's ASSERT macros return without a value, which a
  // function returning a slot cannot do.
  EXPECT_EQ(words[0] % sizeof(void*), 1u) << "not a virtual function";
  // With 8-byte pointers, a first word of 25 means offset 24, and so slot 3.
  return (words[0] - 1) / sizeof(void*);
}

// One method with the slot our declaration gives it beside the slot it must have; the two names
// serve only the failure message.
struct SlotRow {
  const char* interface_name;
  const char* method;
  // Worked out by slot_of from the compiled declaration, so it moves whenever methods in the
  // header are added, removed or reordered.
  std::size_t declared;
  // Written by hand in the table. Changing it to match a failing declaration would defeat the
  // test.
  std::size_t published;
};

// Names the interface and method once, for both the texts and the member pointer.
// SLOT(ICoreWebView2, Navigate, 5) becomes SlotRow{"ICoreWebView2", "Navigate",
// slot_of(&ICoreWebView2::Navigate), 5}. A method absent from the header therefore fails to
// compile. An overloaded method cannot be used here, because its address alone does not say which
// overload is meant.
#define SLOT(I, M, N) SlotRow{#I, #M, slot_of(&I::M), N}

// A COM call picks its function by position in the table, not by name, so a method declared out of
// place compiles and then calls a different function at run time. Numbering starts at 3 in
// interfaces directly on IUnknown, whose own methods take 0 to 2. A derived interface goes on
// where its base stops: ICoreWebView2Controller ends at 25 and ICoreWebView2Controller2 begins at
// 26.
TEST(WebView2Interfaces, EverySlotSitsWhereThePublishedTableSays) {
  // The slots are measured while this array is being filled, before the loop sets its trace. A
  // "not a virtual function" failure from slot_of therefore comes without the row's name.
  const SlotRow rows[] = {
      SLOT(ICoreWebView2Environment, CreateCoreWebView2Controller, 3),
      SLOT(ICoreWebView2Environment, CreateWebResourceResponse, 4),
      SLOT(ICoreWebView2Environment, get_BrowserVersionString, 5),
      SLOT(ICoreWebView2Environment, add_NewBrowserVersionAvailable, 6),
      SLOT(ICoreWebView2Environment, remove_NewBrowserVersionAvailable, 7),
      SLOT(ICoreWebView2Controller, get_IsVisible, 3),
      SLOT(ICoreWebView2Controller, put_IsVisible, 4),
      SLOT(ICoreWebView2Controller, get_Bounds, 5),
      SLOT(ICoreWebView2Controller, put_Bounds, 6),
      SLOT(ICoreWebView2Controller, get_ZoomFactor, 7),
      SLOT(ICoreWebView2Controller, put_ZoomFactor, 8),
      SLOT(ICoreWebView2Controller, add_ZoomFactorChanged, 9),
      SLOT(ICoreWebView2Controller, remove_ZoomFactorChanged, 10),
      SLOT(ICoreWebView2Controller, SetBoundsAndZoomFactor, 11),
      SLOT(ICoreWebView2Controller, MoveFocus, 12),
      SLOT(ICoreWebView2Controller, add_MoveFocusRequested, 13),
      SLOT(ICoreWebView2Controller, remove_MoveFocusRequested, 14),
      SLOT(ICoreWebView2Controller, add_GotFocus, 15),
      SLOT(ICoreWebView2Controller, remove_GotFocus, 16),
      SLOT(ICoreWebView2Controller, add_LostFocus, 17),
      SLOT(ICoreWebView2Controller, remove_LostFocus, 18),
      SLOT(ICoreWebView2Controller, add_AcceleratorKeyPressed, 19),
      SLOT(ICoreWebView2Controller, remove_AcceleratorKeyPressed, 20),
      SLOT(ICoreWebView2Controller, get_ParentWindow, 21),
      SLOT(ICoreWebView2Controller, put_ParentWindow, 22),
      SLOT(ICoreWebView2Controller, NotifyParentWindowPositionChanged, 23),
      SLOT(ICoreWebView2Controller, Close, 24),
      SLOT(ICoreWebView2Controller, get_CoreWebView2, 25),
      SLOT(ICoreWebView2Controller2, get_DefaultBackgroundColor, 26),
      SLOT(ICoreWebView2Controller2, put_DefaultBackgroundColor, 27),
      SLOT(ICoreWebView2, get_Settings, 3),
      SLOT(ICoreWebView2, get_Source, 4),
      SLOT(ICoreWebView2, Navigate, 5),
      SLOT(ICoreWebView2, NavigateToString, 6),
      SLOT(ICoreWebView2, add_NavigationStarting, 7),
      SLOT(ICoreWebView2, remove_NavigationStarting, 8),
      SLOT(ICoreWebView2, add_ContentLoading, 9),
      SLOT(ICoreWebView2, remove_ContentLoading, 10),
      SLOT(ICoreWebView2, add_SourceChanged, 11),
      SLOT(ICoreWebView2, remove_SourceChanged, 12),
      SLOT(ICoreWebView2, add_HistoryChanged, 13),
      SLOT(ICoreWebView2, remove_HistoryChanged, 14),
      SLOT(ICoreWebView2, add_NavigationCompleted, 15),
      SLOT(ICoreWebView2, remove_NavigationCompleted, 16),
      SLOT(ICoreWebView2, add_FrameNavigationStarting, 17),
      SLOT(ICoreWebView2, remove_FrameNavigationStarting, 18),
      SLOT(ICoreWebView2, add_FrameNavigationCompleted, 19),
      SLOT(ICoreWebView2, remove_FrameNavigationCompleted, 20),
      SLOT(ICoreWebView2, add_ScriptDialogOpening, 21),
      SLOT(ICoreWebView2, remove_ScriptDialogOpening, 22),
      SLOT(ICoreWebView2, add_PermissionRequested, 23),
      SLOT(ICoreWebView2, remove_PermissionRequested, 24),
      SLOT(ICoreWebView2, add_ProcessFailed, 25),
      SLOT(ICoreWebView2, remove_ProcessFailed, 26),
      SLOT(ICoreWebView2, AddScriptToExecuteOnDocumentCreated, 27),
      SLOT(ICoreWebView2, RemoveScriptToExecuteOnDocumentCreated, 28),
      SLOT(ICoreWebView2, ExecuteScript, 29),
      SLOT(ICoreWebView2, CapturePreview, 30),
      SLOT(ICoreWebView2, Reload, 31),
      SLOT(ICoreWebView2, PostWebMessageAsJson, 32),
      SLOT(ICoreWebView2, PostWebMessageAsString, 33),
      SLOT(ICoreWebView2, add_WebMessageReceived, 34),
      SLOT(ICoreWebView2, remove_WebMessageReceived, 35),
      SLOT(ICoreWebView2, CallDevToolsProtocolMethod, 36),
      SLOT(ICoreWebView2, get_BrowserProcessId, 37),
      SLOT(ICoreWebView2, get_CanGoBack, 38),
      SLOT(ICoreWebView2, get_CanGoForward, 39),
      SLOT(ICoreWebView2, GoBack, 40),
      SLOT(ICoreWebView2, GoForward, 41),
      SLOT(ICoreWebView2, GetDevToolsProtocolEventReceiver, 42),
      SLOT(ICoreWebView2, Stop, 43),
      SLOT(ICoreWebView2, add_NewWindowRequested, 44),
      SLOT(ICoreWebView2, remove_NewWindowRequested, 45),
      SLOT(ICoreWebView2, add_DocumentTitleChanged, 46),
      SLOT(ICoreWebView2, remove_DocumentTitleChanged, 47),
      SLOT(ICoreWebView2, get_DocumentTitle, 48),
      SLOT(ICoreWebView2, AddHostObjectToScript, 49),
      SLOT(ICoreWebView2, RemoveHostObjectFromScript, 50),
      SLOT(ICoreWebView2, OpenDevToolsWindow, 51),
      SLOT(ICoreWebView2, add_ContainsFullScreenElementChanged, 52),
      SLOT(ICoreWebView2, remove_ContainsFullScreenElementChanged, 53),
      SLOT(ICoreWebView2, get_ContainsFullScreenElement, 54),
      SLOT(ICoreWebView2, add_WebResourceRequested, 55),
      SLOT(ICoreWebView2, remove_WebResourceRequested, 56),
      SLOT(ICoreWebView2, AddWebResourceRequestedFilter, 57),
      SLOT(ICoreWebView2, RemoveWebResourceRequestedFilter, 58),
      SLOT(ICoreWebView2, add_WindowCloseRequested, 59),
      SLOT(ICoreWebView2, remove_WindowCloseRequested, 60),
      SLOT(ICoreWebView2Settings, get_IsScriptEnabled, 3),
      SLOT(ICoreWebView2Settings, put_IsScriptEnabled, 4),
      SLOT(ICoreWebView2Settings, get_IsWebMessageEnabled, 5),
      SLOT(ICoreWebView2Settings, put_IsWebMessageEnabled, 6),
      SLOT(ICoreWebView2Settings, get_AreDefaultScriptDialogsEnabled, 7),
      SLOT(ICoreWebView2Settings, put_AreDefaultScriptDialogsEnabled, 8),
      SLOT(ICoreWebView2Settings, get_IsStatusBarEnabled, 9),
      SLOT(ICoreWebView2Settings, put_IsStatusBarEnabled, 10),
      SLOT(ICoreWebView2Settings, get_AreDevToolsEnabled, 11),
      SLOT(ICoreWebView2Settings, put_AreDevToolsEnabled, 12),
      SLOT(ICoreWebView2Settings, get_AreDefaultContextMenusEnabled, 13),
      SLOT(ICoreWebView2Settings, put_AreDefaultContextMenusEnabled, 14),
      SLOT(ICoreWebView2Settings, get_AreHostObjectsAllowed, 15),
      SLOT(ICoreWebView2Settings, put_AreHostObjectsAllowed, 16),
      SLOT(ICoreWebView2Settings, get_IsZoomControlEnabled, 17),
      SLOT(ICoreWebView2Settings, put_IsZoomControlEnabled, 18),
      SLOT(ICoreWebView2Settings, get_IsBuiltInErrorPageEnabled, 19),
      SLOT(ICoreWebView2Settings, put_IsBuiltInErrorPageEnabled, 20),
      SLOT(ICoreWebView2Settings2, get_UserAgent, 21),
      SLOT(ICoreWebView2Settings2, put_UserAgent, 22),
      SLOT(ICoreWebView2Settings3, get_AreBrowserAcceleratorKeysEnabled, 23),
      SLOT(ICoreWebView2Settings3, put_AreBrowserAcceleratorKeysEnabled, 24),
      SLOT(ICoreWebView2WebMessageReceivedEventArgs, get_Source, 3),
      SLOT(ICoreWebView2WebMessageReceivedEventArgs, get_WebMessageAsJson, 4),
      SLOT(ICoreWebView2WebMessageReceivedEventArgs, TryGetWebMessageAsString, 5),
      SLOT(ICoreWebView2WebMessageReceivedEventHandler, Invoke, 3),
      SLOT(ICoreWebView2WebResourceRequestedEventArgs, get_Request, 3),
      SLOT(ICoreWebView2WebResourceRequestedEventArgs, get_Response, 4),
      SLOT(ICoreWebView2WebResourceRequestedEventArgs, put_Response, 5),
      SLOT(ICoreWebView2WebResourceRequestedEventArgs, GetDeferral, 6),
      SLOT(ICoreWebView2WebResourceRequestedEventArgs, get_ResourceContext, 7),
      SLOT(ICoreWebView2WebResourceRequest, get_Uri, 3),
      SLOT(ICoreWebView2WebResourceRequest, put_Uri, 4),
      SLOT(ICoreWebView2WebResourceRequest, get_Method, 5),
      SLOT(ICoreWebView2WebResourceRequest, put_Method, 6),
      SLOT(ICoreWebView2WebResourceRequest, get_Content, 7),
      SLOT(ICoreWebView2WebResourceRequest, put_Content, 8),
      SLOT(ICoreWebView2WebResourceRequest, get_Headers, 9),
      SLOT(ICoreWebView2WebResourceResponse, get_Content, 3),
      SLOT(ICoreWebView2WebResourceResponse, put_Content, 4),
      SLOT(ICoreWebView2WebResourceResponse, get_Headers, 5),
      SLOT(ICoreWebView2WebResourceResponse, get_StatusCode, 6),
      SLOT(ICoreWebView2WebResourceResponse, put_StatusCode, 7),
      SLOT(ICoreWebView2WebResourceResponse, get_ReasonPhrase, 8),
      SLOT(ICoreWebView2WebResourceResponse, put_ReasonPhrase, 9),
      SLOT(ICoreWebView2HttpRequestHeaders, GetHeader, 3),
      SLOT(ICoreWebView2HttpRequestHeaders, GetHeaders, 4),
      SLOT(ICoreWebView2HttpRequestHeaders, Contains, 5),
      SLOT(ICoreWebView2HttpRequestHeaders, SetHeader, 6),
      SLOT(ICoreWebView2HttpRequestHeaders, RemoveHeader, 7),
      SLOT(ICoreWebView2HttpRequestHeaders, GetIterator, 8),
      SLOT(ICoreWebView2HttpResponseHeaders, AppendHeader, 3),
      SLOT(ICoreWebView2HttpResponseHeaders, Contains, 4),
      SLOT(ICoreWebView2HttpResponseHeaders, GetHeader, 5),
      SLOT(ICoreWebView2HttpResponseHeaders, GetHeaders, 6),
      SLOT(ICoreWebView2HttpResponseHeaders, GetIterator, 7),
      SLOT(ICoreWebView2WebResourceRequestedEventHandler, Invoke, 3),
      SLOT(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, Invoke, 3),
      SLOT(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, Invoke, 3),
      SLOT(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, Invoke, 3),
      SLOT(ICoreWebView2NavigationStartingEventArgs, get_Uri, 3),
      SLOT(ICoreWebView2NavigationStartingEventArgs, get_IsUserInitiated, 4),
      SLOT(ICoreWebView2NavigationStartingEventArgs, get_IsRedirected, 5),
      SLOT(ICoreWebView2NavigationStartingEventArgs, get_RequestHeaders, 6),
      SLOT(ICoreWebView2NavigationStartingEventArgs, get_Cancel, 7),
      SLOT(ICoreWebView2NavigationStartingEventArgs, put_Cancel, 8),
      SLOT(ICoreWebView2NavigationStartingEventArgs, get_NavigationId, 9),
      SLOT(ICoreWebView2NavigationStartingEventHandler, Invoke, 3),
      SLOT(ICoreWebView2NewWindowRequestedEventArgs, get_Uri, 3),
      SLOT(ICoreWebView2NewWindowRequestedEventArgs, put_NewWindow, 4),
      SLOT(ICoreWebView2NewWindowRequestedEventArgs, get_NewWindow, 5),
      SLOT(ICoreWebView2NewWindowRequestedEventArgs, put_Handled, 6),
      SLOT(ICoreWebView2NewWindowRequestedEventArgs, get_Handled, 7),
      SLOT(ICoreWebView2NewWindowRequestedEventArgs, get_IsUserInitiated, 8),
      SLOT(ICoreWebView2NewWindowRequestedEventArgs, GetDeferral, 9),
      SLOT(ICoreWebView2NewWindowRequestedEventArgs, get_WindowFeatures, 10),
      SLOT(ICoreWebView2NewWindowRequestedEventHandler, Invoke, 3),
  };
  for (const SlotRow& row : rows) {
    // The first operand has to be a std::string, since two plain character pointers cannot be
    // added.
    SCOPED_TRACE(std::string(row.interface_name) + "::" + row.method);
    // Not fatal, so one run lists every row that is off. Several failures in a row usually have
    // one cause: were get_Source missing from ICoreWebView2, Navigate would sit at 4 instead of 5
    // and each later method would also be one too low.
    EXPECT_EQ(row.declared, row.published);
  }
  // Derived interfaces keep their bases' slots, IUnknown's three first.
  EXPECT_EQ(slot_of(&ICoreWebView2Controller2::get_IsVisible), 3u);
  // The last slot of the base interface. Together with the row that puts
  // get_DefaultBackgroundColor at 26, it shows that the derived part follows without a gap or an
  // overlap.
  EXPECT_EQ(slot_of(&ICoreWebView2Controller2::get_CoreWebView2), 25u);
  // Reaches through the chain of settings interfaces: the first fills slots 3 to 20, the second
  // adds 21 and 22, and the third adds 23 and 24.
  EXPECT_EQ(slot_of(&ICoreWebView2Settings3::get_UserAgent), 21u);
  // The cast picks the virtual two-argument signature by its exact type. Windows headers may also
  // give IUnknown a template overload of QueryInterface, and then the bare address would be
  // ambiguous.
  EXPECT_EQ(slot_of(static_cast<HRESULT (STDMETHODCALLTYPE IUnknown::*)(REFIID, void**)>(
                        &ICoreWebView2::QueryInterface)),
            0u);
  EXPECT_EQ(slot_of(&ICoreWebView2::AddRef), 1u);
  // Reference counting runs through slots 1 and 2. If they were swapped, letting go of an object
  // would add a reference and taking one would drop it.
  EXPECT_EQ(slot_of(&ICoreWebView2::Release), 2u);
}

#undef SLOT

// One interface with the identifier attached to our declaration and the text it must print as.
struct IidRow {
  const char* interface_name;
  // A reference is enough, because the identifier __uuidof yields lives as long as the program.
  const GUID& declared;
  // Kept as text so that it can be compared character by character with a published identifier,
  // without splitting it into the fields of a GUID.
  const wchar_t* published;
};

// The interface name is used twice, as text for the trace and as the type whose attached
// identifier is read. An interface declared without an identifier does not get through the build.
#define IID_ROW(I, TEXT) IidRow{#I, __uuidof(I), TEXT}

// QueryInterface finds an interface by this number alone. One wrong digit still compiles, but the
// request is then refused at run time, or a handler of ours fails to recognise the interface it is
// asked for. The slot test cannot notice this, as it never looks at identifiers.
TEST(WebView2Interfaces, IdentifiersMatchThePublishedOnes) {
  // The texts must have braces and upper-case hexadecimal digits, the form StringFromGUID2 writes;
  // the comparison below minds the case.
  const IidRow rows[] = {
      IID_ROW(ICoreWebView2Environment, L"{B96D755E-0319-4E92-A296-23436F46A1FC}"),
      IID_ROW(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, L"{4E8A3389-C9D8-4BD2-B6B5-124FEE6CC14D}"),
      IID_ROW(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, L"{6C4819F3-C9B7-4260-8127-C9F5BDE7F68C}"),
      IID_ROW(ICoreWebView2Controller, L"{4D00C0D1-9434-4EB6-8078-8697A560334F}"),
      IID_ROW(ICoreWebView2Controller2, L"{C979903E-D4CA-4228-92EB-47EE3FA96EAB}"),
      IID_ROW(ICoreWebView2, L"{76ECEACB-0462-4D94-AC83-423A6793775E}"),
      IID_ROW(ICoreWebView2Settings, L"{E562E4F0-D7FA-43AC-8D71-C05150499F00}"),
      IID_ROW(ICoreWebView2Settings2, L"{EE9A0F68-F46C-4E32-AC23-EF8CAC224D2A}"),
      IID_ROW(ICoreWebView2Settings3, L"{FDB5AB74-AF33-4854-84F0-0A631DEB5EBA}"),
      IID_ROW(ICoreWebView2WebMessageReceivedEventHandler, L"{57213F19-00E6-49FA-8E07-898EA01ECBD2}"),
      IID_ROW(ICoreWebView2WebMessageReceivedEventArgs, L"{0F99A40C-E962-4207-9E92-E3D542EFF849}"),
      IID_ROW(ICoreWebView2WebResourceRequestedEventHandler, L"{AB00B74C-15F1-4646-80E8-E76341D25D71}"),
      IID_ROW(ICoreWebView2WebResourceRequestedEventArgs, L"{453E667F-12C7-49D4-BE6D-DDBE7956F57A}"),
      IID_ROW(ICoreWebView2WebResourceRequest, L"{97055CD4-512C-4264-8B5F-E3F446CEA6A5}"),
      IID_ROW(ICoreWebView2WebResourceResponse, L"{AAFCC94F-FA27-48FD-97DF-830EF75AAEC9}"),
      IID_ROW(ICoreWebView2HttpRequestHeaders, L"{E86CAC0E-5523-465C-B536-8FB9FC8C8C60}"),
      IID_ROW(ICoreWebView2HttpResponseHeaders, L"{03C5FF5A-9B45-4A88-881C-89A9F328619C}"),
      IID_ROW(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, L"{B99369F3-9B11-47B5-BC6F-8E7895FCEA17}"),
      IID_ROW(ICoreWebView2NavigationStartingEventArgs, L"{5B495469-E119-438A-9B18-7604F25F2E49}"),
      IID_ROW(ICoreWebView2NavigationStartingEventHandler, L"{9ADBE429-F36D-432B-9DDC-F8881FBD76E3}"),
      IID_ROW(ICoreWebView2NewWindowRequestedEventArgs, L"{34ACB11C-FC37-4418-9132-F9C21D1EAFB9}"),
      IID_ROW(ICoreWebView2NewWindowRequestedEventHandler, L"{D4C185FE-C81C-4989-97AF-2D3FA7AB5651}"),
  };
  for (const IidRow& row : rows) {
    SCOPED_TRACE(row.interface_name);
    // The text form takes 38 characters, braces and hyphens included, and a terminating null, so
    // 39 of the 40 places are used.
    wchar_t text[40] = {};
    // The function returns 0 when the buffer is too small. That ends the test, because there would
    // be no text to compare.
    ASSERT_GT(StringFromGUID2(row.declared, text, 40), 0);
    // Compares the characters; EXPECT_EQ on two wchar_t pointers would compare only their
    // addresses.
    EXPECT_STREQ(text, row.published);
  }
}

#undef IID_ROW

// These types cross the COM boundary by value or are filled in by the other side through a
// pointer. Both sides must agree on their size: one that is too small would let the other side
// write past our variable, and a wrong size can also change how an argument is passed. Only the
// total size is checked here, not the order of the fields.
TEST(WebView2Interfaces, ValuesPassedWholeHaveTheirPublishedSizes) {
  // Four channels of one byte each, with no padding.
  EXPECT_EQ(sizeof(COREWEBVIEW2_COLOR), 4u);
  // The size of one 64-bit integer, in 32-bit builds too, so it must not be declared with a
  // pointer-sized type.
  EXPECT_EQ(sizeof(EventToken), 8u);
  // Four LONG values of 4 bytes; LONG stays 32 bits wide in 64-bit Windows programs.
  EXPECT_EQ(sizeof(RECT), 16u);
  // Enumerations travel as 32-bit integers in these interfaces, so giving one a smaller underlying
  // type, such as a byte, would fail here and in the next check.
  EXPECT_EQ(sizeof(COREWEBVIEW2_WEB_RESOURCE_CONTEXT), 4u);
  EXPECT_EQ(sizeof(COREWEBVIEW2_MOVE_FOCUS_REASON), 4u);
}

}  // namespace
}  // namespace tovima::desktop::wv2
