/*
 * Turns the text of --margin into millimetres in two steps. Declare only stores the text while the
 * command line is parsed; MarginMm later has ParseMarginMm check it, and raises the UsageError
 * that names the range. Until then an unusable value goes unnoticed, so a verb has to call
 * MarginMm before it starts work.
 */
#include "cli/MarginOption.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>

#include "app/job/LayoutDaEtiqueta.h"
#include "cli/UsageError.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {
namespace {

constexpr const char* kName = "--margin";
// Longer than any margin anybody types; the text is never echoed whole.
constexpr std::size_t kLongestValue = 16;

// to_chars writes the shortest text that reads back as the same number, with a point in every
// locale: 2.5 gives "2.5" and 5.0 gives "5". It adds no terminator, hence the end pointer.
std::string Millimetres(double value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

UsageError MarginError(const std::string& given) {
  // {0}: the option, {1}: the value given, {2}: the largest margin, {3}: the default one.
  return UsageError(platform::FormatText(
      _("{0} cannot be \"{1}\": it takes millimetres from 0 to {2} ({3} by default), such as "
        "2.5 or 2,5"),
      kName, given, Millimetres(app::kMargemMaximaMm), Millimetres(app::kMargemPadraoMm)));
}

// The cast matters for UTF-8 bytes above 127, which may be negative as char and are then undefined
// for isdigit.
bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

std::optional<double> ParseMarginMm(const std::string& text) {
  if (text.empty() || text.size() > kLongestValue) return std::nullopt;
  std::string number = text;
  const std::size_t separator = number.find_first_of(".,");
  if (separator != std::string::npos) {
    // Digits on both sides of one separator: "2,5", not ",5", "2," or "2,5,0".
    if (separator == 0 || separator + 1 == number.size()) return std::nullopt;
    // from_chars knows only the point, so "2,5" becomes "2.5" here. A second comma stays as it is
    // and fails the digit test below, while "2.5.0" fails the count of points.
    number[separator] = '.';
  }
  // Keeps out signs, exponents and words such as "-1", "1e1" or "inf", some of which from_chars
  // would accept.
  if (!std::all_of(number.begin(), number.end(), [](char c) { return IsDigit(c) || c == '.'; }) ||
      std::count(number.begin(), number.end(), '.') > 1) {
    return std::nullopt;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  if (value < 0 || value > app::kMargemMaximaMm) return std::nullopt;
  return value;
}

void MarginOption::Declare(CLI::App& verb) {
  // The callback keeps this pointer, so the object must stay at its address until the command line
  // has been parsed.
  verb.add_option_function<std::string>(
          kName, [this](const std::string& text) { FText = text; },
          platform::FormatText(
              _("The printable margin the label, the rule and the logo keep from the page's "
                "edges, in millimetres from 0 to {0} ({1} by default), such as 2.5 or 2,5"),
              Millimetres(app::kMargemMaximaMm), Millimetres(app::kMargemPadraoMm)))
      ->type_name("MM");
}

double MarginOption::MarginMm() const {
  if (!FText) return app::kMargemPadraoMm;
  const std::optional<double> parsed = ParseMarginMm(*FText);
  if (!parsed) throw MarginError(FText->substr(0, kLongestValue));
  return *parsed;
}

}  // namespace rotulix::cli
