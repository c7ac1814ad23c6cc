#include "app/job/AvisosDaOrigem.h"

#include <exception>

#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDWarning.h"
#include "pdf/document/PDDocument.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::app {

std::vector<std::string> ReparosDaOrigem(pdf::TgtPDDocument& documento) {
  std::vector<std::string> reparos;
  pdf::TgtPDBaseDoc* base = documento.GetBaseDoc();
  if (!base) return reparos;
  try {
    base->ReadEveryObject();
  } catch (const std::exception&) {
    // What could be read still tells what was mended; the job reads the
    // source again and reports a failure itself.
  }
  for (const pdf::TgtPDWarning& aviso : base->GetWarnings().Items()) {
    reparos.push_back(pdf::DescribeWarning(aviso));
  }
  return reparos;
}

std::vector<std::string> AvisosDaOrigem(pdf::TgtPDDocument& documento) {
  std::vector<std::string> avisos;
  for (const std::string& reparo : ReparosDaOrigem(documento)) {
    avisos.push_back(platform::FormatText(
        _("The source PDF is damaged and was repaired while reading: {0}"), reparo));
  }
  return avisos;
}

}  // namespace rotulix::app
