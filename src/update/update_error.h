// The updater's failures as values: one text that names what failed, passed on unchanged
// to standard error by the update loop and to the pages by the two update commands.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tovima::update {

struct UpdateError {
  std::string text;
};

template <class T>
using UpdateResult = std::variant<T, UpdateError>;

// For steps that give nothing back but may fail.
using UpdateStatus = std::optional<UpdateError>;

inline UpdateError update_error(std::string text) { return UpdateError{std::move(text)}; }

}  // namespace tovima::update
