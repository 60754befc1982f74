// One call of a page's command as the framework hands it to the application's dispatcher:
// the command's name, its payload and the means to answer it.
//
// The dispatcher (`CommandHandler`) runs on the main thread. It returns whether it knows the
// name; when it does not, it must leave the call unanswered and the framework rejects it with
// `unknown_command_error`. A known command answers through its `Responder`, at once or later
// from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace tovima::desktop {

// A payload is normally the JSON object of the call's named arguments; the framework can
// also hand over raw bytes, which a command with arguments refuses.
using RawPayload = std::vector<std::uint8_t>;
using CommandPayload = std::variant<nlohmann::json, RawPayload>;

// The answer to one call: the JSON reply, or the error text that rejects the page's promise.
// Replies keep their objects' keys in the order the command wrote them (the pages' reply
// records are specified key by key), hence the ordered JSON type.
using ReplyValue = nlohmann::ordered_json;

struct CommandReply {
  bool ok = true;
  ReplyValue value;  // when ok
  std::string error;     // when not ok

  static CommandReply success(ReplyValue value) { return {true, std::move(value), {}}; }
  static CommandReply failure(std::string error) { return {false, nullptr, std::move(error)}; }
};

// Answers one call exactly once. Copies share the call: the first resolve or reject wins and
// every later one is ignored. When the last copy goes away unanswered (a handler that forgot
// the call, or one that failed and dropped it), the call is rejected with
// `no_reply_error(command)`, so a page never waits forever.
//
// Thread-safe: any copy may answer from any thread. The sink runs on the answering thread
// (or the one that drops the last copy) and must therefore be safe to call from any thread.
class Responder {
 public:
  using Sink = std::function<void(CommandReply)>;

  Responder(std::string command, Sink sink);

  void resolve(ReplyValue value) const;
  void reject(std::string error) const;
  void answer(CommandReply reply) const;
  bool answered() const;
  const std::string& command() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

struct CommandCall {
  std::string name;
  CommandPayload payload;
  Responder responder;
};

// The application's dispatcher. Returns false, without answering, for a name it does not know.
using CommandHandler = std::function<bool(CommandCall call)>;

// The framework's error texts. Each names the command; argument errors name the argument.
std::string unknown_command_error(const std::string& command);
std::string no_reply_error(const std::string& command);
std::string handler_failed_error(const std::string& command, const std::string& what);
std::string missing_argument_error(const std::string& command, const std::string& argument);
// `detail` says what was wrong with the value (for instance the JSON reader's description).
std::string invalid_argument_error(const std::string& command, const std::string& argument,
                                   const std::string& detail);
// Raw bytes arrived where the command expected its object of named arguments.
std::string raw_payload_error(const std::string& command);
// The page's arguments were not a JSON object.
std::string arguments_not_object_error(const std::string& command);

}  // namespace tovima::desktop
