// The dispatcher under arbitrary calls: the first input byte picks how the rest splits
// into a command name and a payload (JSON text when it parses, raw bytes otherwise). No
// call may crash, and every call whose name is known must be answered exactly once, by its
// command (not by the responder's last copy going away unanswered).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "command_world.h"

namespace {

using namespace tovima;

struct Answers {
  std::atomic<int> count{0};
  std::atomic<bool> dropped{false};  // the call went away unanswered
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::CommandWorld world;
  if (size == 0) return 0;
  const std::size_t split = 1 + data[0] % 24 < size ? 1 + data[0] % 24 : size;
  const std::string name(reinterpret_cast<const char*>(data + 1), split - 1);
  const std::string rest(reinterpret_cast<const char*>(data + split), size - split);

  desktop::CommandPayload payload = desktop::RawPayload(rest.begin(), rest.end());
  auto parsed = nlohmann::json::parse(rest, nullptr, false);
  if (!parsed.is_discarded()) payload = std::move(parsed);

  auto answers = std::make_shared<Answers>();
  bool known = false;
  {
    desktop::Responder responder(name, [answers, dropped = desktop::no_reply_error(name)](desktop::CommandReply reply) {
      if (!reply.ok && reply.error == dropped) answers->dropped = true;
      ++answers->count;
    });
    known = app::invoke_handler(world.context, {name, std::move(payload), responder});
    if (!known && responder.answered()) std::abort();  // an unknown name is never answered
    if (!known) responder.reject("unknown");           // as the framework does
  }
  // Tasks answer from the runtime's threads; wait for the one answer (never for a second).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (answers->count.load() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  if (answers->count.load() != 1) std::abort();
  if (known && answers->dropped.load()) std::abort();
  world.app.clear_calls();
  return 0;
}
