// A value, or why there is none: what a step that may fail gives back. The reason is a text
// (worded for whoever reads it next) unless the caller needs to tell reasons apart, in
// which case it names its own error type (index.bin's reasons, Brotli's).
//
// A reason is always made with fail(), never from a bare text, so a Result<std::string>
// cannot take its error for its value:
//
//   Result<std::string> read_name(...) {
//     if (...) return fail("no name");
//     return name;
//   }
//
// Reading the side that is not there is a bug of the caller's: value() and error() throw
// std::bad_variant_access then.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace tovima::base {

// The error side on its way into a Result.
template <typename E>
struct Failure {
  E error;
};

template <typename E>
Failure<std::decay_t<E>> fail(E&& error) {
  return {std::forward<E>(error)};
}

template <typename T, typename E = std::string>
class [[nodiscard]] Result {
 public:
  using Value = T;
  using Error = E;

  // A default value, where T has one (asio's coroutines ask for that of what they return).
  Result()
    requires std::is_default_constructible_v<T>
  = default;

  // Anything that converts to T on its own, as a function returning T would take it.
  template <typename U = T>
    requires(std::is_convertible_v<U &&, T> && !std::is_same_v<std::remove_cvref_t<U>, Result>)
  Result(U&& value) : state_(std::in_place_index<0>, std::forward<U>(value)) {}

  template <typename U>
    requires std::is_constructible_v<E, U &&>
  Result(Failure<U> failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}

  bool ok() const noexcept { return state_.index() == 0; }
  explicit operator bool() const noexcept { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }

  const E& error() const& { return std::get<1>(state_); }
  E&& error() && { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, E> state_;
};

}  // namespace tovima::base
