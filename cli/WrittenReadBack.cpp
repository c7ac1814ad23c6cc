/*
 * Loads a freshly written PDF again and throws unless its page count and its protection
 * fingerprint match what the caller expects. Both checks are made on what the file itself says,
 * through a new document that shares nothing with the writer.
 */
#include "cli/WrittenReadBack.h"

#include <stdexcept>

#include "pdf/document/PDDocument.h"
#include "pdf/security/ProtectionFingerprint.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {

void ReadBackWritten(const std::filesystem::path& file, const std::string& password, int pages,
                     const std::string& protection) {
  pdf::TgtPDDocument written;
  // The password has to be in place before the load, which is when an encrypted file needs it.
  written.SetPassword(password);
  written.LoadDocument(file);
  if (written.GetPageCount() != pages) {
    throw std::runtime_error(platform::FormatText(
        P_("the written file does not read back with its {0} page; nothing was written",
           "the written file does not read back with its {0} pages; nothing was written",
           static_cast<unsigned long>(pages)),
        pages));
  }
  // One password opening it says nothing of the other: the entries both
  // are checked against must be the input's.
  if (pdf::ProtectionFingerprint(*written.GetBaseDoc()) != protection) {
    throw std::runtime_error(
        _("the written file would not open with the input's passwords; nothing was written"));
  }
  written.CloseDocument();
}

}  // namespace rotulix::cli
