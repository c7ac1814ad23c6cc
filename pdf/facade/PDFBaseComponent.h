#pragma once

#include <string>

#include "rotulix/Version.h"

namespace rotulix::pdf {

// The root of the facade classes: what every component reports about
// itself.
class TgtPDFBaseComponent {
 public:
  TgtPDFBaseComponent() = default;
  TgtPDFBaseComponent(const TgtPDFBaseComponent&) = delete;
  TgtPDFBaseComponent& operator=(const TgtPDFBaseComponent&) = delete;
  virtual ~TgtPDFBaseComponent() = default;

  const std::string& GetAbout() const { return FAbout; }
  const std::string& GetVersion() const { return FVersion; }

 protected:
  std::string FAbout = "Rotulix PDF library";
  std::string FVersion = rotulix::kVersion;
};

}  // namespace rotulix::pdf
