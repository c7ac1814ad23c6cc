#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rotulix::platform {

// Fills a translated pattern with its values: "{0}" is the first value,
// "{1}" the second, in whatever order the pattern names them and as often;
// "{{" is a "{". The values are copied as they are (escaping outside text
// for a terminal is the caller's business), never read as a pattern; a
// "{n}" with no value n is kept as written.
//
//   FormatText(_("line {0}: {1}"), 12, problem)
std::string FormatTextWith(std::string_view pattern,
                           std::initializer_list<std::string_view> values);

namespace detail {
inline std::string_view AsText(std::string_view text) {
  return text;
}
template <std::integral T>
requires(!std::same_as<T, char> && !std::same_as<T, bool>) std::string AsText(T number) {
  return std::to_string(number);
}
}  // namespace detail

template <typename... Values>
std::string FormatText(std::string_view pattern, const Values&... values) {
  // Numbers become text first; the strings they make live until the end of
  // this full expression, that is through the call.
  return FormatTextWith(pattern, {std::string_view(detail::AsText(values))...});
}

}  // namespace rotulix::platform
