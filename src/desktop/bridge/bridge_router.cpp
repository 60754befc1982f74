/*
 * Decodes each web message of an attached page and, by the type it decodes to, hands it to the
 * command dispatcher, the page's window, the page's set of event names or a native drag. Each of
 * these branches checks the sender's address before it has any effect. Replies go out through the
 * page's post function under the id the message came with. The map of attached pages is the shared
 * state: messages look their page up in it, and emit walks it to find subscribers.
 */
#include "desktop/bridge/bridge_router.h"

#include <exception>
#include <utility>

namespace tovima::desktop {
namespace {

void reply(const PostToPage& post, std::uint64_t id, const CommandReply& answer) {
  post(encode_reply(id, answer));
}

// The optional holds the error text, so an engaged status is the failure. An empty one becomes a
// success whose value is JSON null.
void reply_status(const PostToPage& post, std::uint64_t id, const WindowStatus& status) {
  reply(post, id, status ? CommandReply::failure(*status) : CommandReply::success(nullptr));
}

}  // namespace

BridgeRouter::BridgeRouter(CommandHandler dispatcher) : dispatcher_(std::move(dispatcher)) {}

void BridgeRouter::set_dispatcher(CommandHandler dispatcher) { dispatcher_ = std::move(dispatcher); }

BridgeRouter::PageId BridgeRouter::attach_page(BridgeWindow& window, PostToPage post) {
  // Ids count up and are not handed out again after a detach, so a stale id finds no page instead
  // of a newer one.
  const PageId id = next_page_++;
  pages_.emplace(id, Page{&window, std::move(post), {}});
  return id;
}

void BridgeRouter::detach_page(PageId page) { pages_.erase(page); }

// Only the subscriptions go; the id, the window and the post function stay valid for the next
// document. An id that is not attached is ignored.
void BridgeRouter::reset_page(PageId page) {
  if (auto found = pages_.find(page); found != pages_.end()) found->second.events.clear();
}

void BridgeRouter::handle_message(PageId page_id, std::string_view source_uri,
                                  std::string_view json_text) {
  const auto found = pages_.find(page_id);
  // A message that arrives after its page was detached is dropped without a reply, since the post
  // function left the map with the page.
  if (found == pages_.end()) return;
  Page& page = found->second;
  PageMessage message = decode_page_message(json_text);
  if (auto* call = std::get_if<InvokeMessage>(&message)) {
    invoke(page, source_uri, std::move(*call));
  } else if (auto* window = std::get_if<WindowMessage>(&message)) {
    operate_window(page, source_uri, *window);
  } else if (auto* subscription = std::get_if<ListenMessage>(&message)) {
    listen(page, source_uri, std::move(*subscription));
  } else if (std::holds_alternative<DragMessage>(message)) {
    drag(page, source_uri);
  } else {
    const BadMessage& bad = std::get<BadMessage>(message);
    // Without an id nobody waits for an answer.
    if (bad.id) reply(page.post, *bad.id, CommandReply::failure(bad.error));
  }
}

void BridgeRouter::invoke(Page& page, std::string_view source_uri, InvokeMessage message) {
  if (auto refused = check_page_origin(source_uri)) {
    reply(page.post, message.id, CommandReply::failure(*refused));
    return;
  }
  // The sink below keeps its own copies of the id and the post function, because a command may
  // answer long after this call returned and the page's entry was erased.
  const std::uint64_t id = message.id;
  Responder responder(message.command, [post = page.post, id](CommandReply answer) {
    reply(post, id, answer);
  });
  // Stays false when no dispatcher is set, so a call that comes too early is rejected as an
  // unknown command rather than left open.
  bool known = false;
  try {
    if (dispatcher_) {
      // The name and the responder are copied, only the arguments are moved: the error paths below
      // still need both after the dispatcher has consumed its call.
      known = dispatcher_(CommandCall{message.command, std::move(message.args), responder});
    }
  } catch (const std::exception& error) {
    // If the dispatcher had already answered before it threw, that first answer stands and this
    // rejection is ignored.
    responder.reject(handler_failed_error(message.command, error.what()));
    return;
  } catch (...) {
    responder.reject(handler_failed_error(message.command, "unknown error"));
    return;
  }
  // A dispatcher that did not know the name answered nothing; the framework says so.
  if (!known) responder.reject(unknown_command_error(message.command));
}

void BridgeRouter::operate_window(Page& page, std::string_view source_uri,
                                  const WindowMessage& message) {
  // Copies: closing the window may detach the page before the reply goes out.
  const PostToPage post = page.post;
  // From here on the code works with the window, the copied post function and the message, and
  // does not read `page` again, as its entry may be gone.
  BridgeWindow& window = *page.window;
  if (auto refused = check_page_permission(message.operation, window.label(), source_uri)) {
    reply(post, message.id, CommandReply::failure(*refused));
    return;
  }
  switch (message.operation) {
    case PageOperation::ScaleFactor: {
      const base::Result<double> scale = window.scale_factor();
      if (!scale) {
        reply(post, message.id, CommandReply::failure(scale.error()));
      } else {
        reply(post, message.id, CommandReply::success(scale.value()));
      }
      return;
    }
    case PageOperation::InnerSize: {
      const base::Result<PhysicalSize> size = window.inner_size();
      if (!size) {
        reply(post, message.id, CommandReply::failure(size.error()));
      } else {
        const PhysicalSize& value = size.value();
        // The nested braces form a JSON object, not an array, because each inner pair starts with
        // a string: a 640 by 92 client area is sent as {"width":640,"height":92}.
        reply(post, message.id,
              CommandReply::success({{"width", value.width}, {"height", value.height}}));
      }
      return;
    }
    case PageOperation::SetSize:
      reply_status(post, message.id, window.set_size({message.width, message.height}));
      return;
    case PageOperation::Show: reply_status(post, message.id, window.show()); return;
    case PageOperation::SetFocus: reply_status(post, message.id, window.set_focus()); return;
    case PageOperation::Close: reply_status(post, message.id, window.close()); return;
    case PageOperation::Listen:
    case PageOperation::StartDragging: break;  // never decoded as window messages
  }
  // Still answers the call, so the page's promise is settled even for an operation this switch
  // does not carry out.
  reply(post, message.id, CommandReply::failure("unknown window operation"));
}

void BridgeRouter::listen(Page& page, std::string_view source_uri, ListenMessage message) {
  if (auto refused = check_page_permission(PageOperation::Listen, page.window->label(), source_uri)) {
    reply(page.post, message.id, CommandReply::failure(*refused));
    return;
  }
  // The bound applies to new names only. With 32 names held, a repeat of one of them passes and is
  // answered with success, leaving the set as it was, while a 33rd name is rejected.
  if (page.events.size() >= max_page_events && !page.events.contains(message.event)) {
    reply(page.post, message.id,
          CommandReply::failure("a page listens to at most " + std::to_string(max_page_events) + " events"));
    return;
  }
  page.events.insert(std::move(message.event));
  reply(page.post, message.id, CommandReply::success(nullptr));
}

void BridgeRouter::drag(Page& page, std::string_view source_uri) {
  // A drag has no answer; a refused one simply does not move the window.
  if (check_page_permission(PageOperation::StartDragging, page.window->label(), source_uri)) return;
  page.window->start_dragging();
}

// The event is encoded when the first subscriber is found and the same text is reused for the
// others, so an event nobody listens to costs no serialisation. A post function must not detach
// the page being visited, because the loop still holds its place in the map.
void BridgeRouter::emit(std::string_view event, const nlohmann::ordered_json& payload) {
  std::string text;
  for (auto& [id, page] : pages_) {
    if (page.events.find(event) == page.events.end()) continue;
    if (text.empty()) text = encode_event(event, payload);
    page.post(text);
  }
}

}  // namespace tovima::desktop
