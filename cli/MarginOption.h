#pragma once

#include <optional>
#include <string>

namespace CLI {
class App;
}  // namespace CLI

namespace rotulix::cli {

// --margin MM: the printable margin the label, the rule and the logo keep
// from the visible page's edges, for `label` (both roads) and `stamp`.
inline constexpr const char* kMarginUsage = "[--margin MM]";

// Millimetres written as a teacher types them: digits with "." or "," as
// the decimal separator ("5", "2.5", "2,5"), from 0 to app::kMargemMaximaMm;
// nothing for any other text.
std::optional<double> ParseMarginMm(const std::string& text);

// --margin MM on a verb of the table, its text kept until MarginMm reads it.
class MarginOption {
 public:
  void Declare(CLI::App& verb);
  // The millimetres asked for, app::kMargemPadraoMm when --margin is not
  // given; raises UsageError, naming the range, for an unusable value.
  double MarginMm() const;

 private:
  std::optional<std::string> FText;
};

}  // namespace rotulix::cli
