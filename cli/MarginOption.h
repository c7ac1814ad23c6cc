#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rotulix::cli {

// --margin MM: the printable margin the label, the rule and the logo keep
// from the visible page's edges, for `label` (both roads) and `stamp`.
inline constexpr const char* kMarginUsage = "[--margin MM]";

// Millimetres written as a teacher types them: digits with "." or "," as
// the decimal separator ("5", "2.5", "2,5"), from 0 to app::kMargemMaximaMm;
// nothing for any other text.
std::optional<double> ParseMarginMm(const std::string& text);

// Removes "--margin MM" (or "--margin=MM") from args and returns its
// value, app::kMargemPadraoMm when it is not there; raises UsageError,
// naming the range, for a missing or unusable value.
double TakeMarginOption(std::vector<std::string>& args);

}  // namespace rotulix::cli
