/*
 * Guards the files a verb is about to write over, by comparing the output with each input and then
 * looking for an existing file. Its messages promise that nothing was read, so it has to run
 * before the inputs are opened.
 */
#include "cli/OutputTarget.h"

#include <string>
#include <system_error>

#include "cli/StandardStreams.h"
#include "cli/UsageError.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {
namespace fs = std::filesystem;

namespace {

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // Comparing the names first also matches files that do not exist: "./a.pdf" and "a.pdf" are
  // equal once normalised. The test below finds links to one file.
  if (a.lexically_normal() == b.lexically_normal()) return true;
  return fs::exists(a, error) && fs::exists(b, error) && fs::equivalent(a, b, error);
}

}  // namespace

void RefuseUnsafeOutput(const fs::path& output, const std::vector<fs::path>& inputs,
                        bool namedByOut) {
  if (IsStandardStream(output)) return;
  for (const fs::path& input : inputs) {
    // Applies with --out too: naming the output explicitly permits replacing a file, but not an
    // input.
    if (!IsStandardStream(input) && SameFile(input, output)) {
      throw UsageError(platform::FormatText(_("the output {0} is also an input; nothing was read"),
                                            output.string()));
    }
  }
  std::error_code error;
  if (!namedByOut && fs::exists(output, error)) {
    throw UsageError(platform::FormatText(
        _("{0} exists; to replace it, name it with --out FILE; nothing was read"), output.string()));
  }
}

}  // namespace rotulix::cli
