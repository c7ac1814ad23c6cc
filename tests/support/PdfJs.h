#pragma once

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunCommand.h"

namespace rotulix::test {

// pdf.js as an outside judge of a file's text layer: the strings its
// getTextContent gives, in its order, as tests/support/pdfjs/pdfjs_text.mjs
// prints them. pdfjs-dist is installed from tests/support/pdfjs into the
// build tree by the pdfjs_install test (ROTULIX_PDFJS_MODULES), with node.
struct PdfJs {
  std::filesystem::path script;
  std::filesystem::path modules;  // the node_modules folder holding pdfjs-dist

  // Why pdf.js cannot run here, or nothing when it can.
  std::optional<std::string> Unavailable() const {
    if (RunCommand("node --version >/dev/null 2>&1").exitCode != 0) {
      return std::string("node is not installed (scripts/install-deps.sh installs it)");
    }
    if (!std::filesystem::exists(modules / "pdfjs-dist" / "legacy" / "build" / "pdf.mjs")) {
      return "pdfjs-dist is not installed in " + modules.string() +
             " (the pdfjs_install test runs npm ci there)";
    }
    return std::nullopt;
  }

  // The text of each page: the items joined, a line break where pdf.js ends
  // a line. Empty when pdf.js cannot read the file.
  std::vector<std::string> PageTexts(const std::string& pdf) const {
    const CommandResult result =
        RunCommand("node " + ShellQuote(script.string()) + " " + ShellQuote(modules.string()) +
                   " " + ShellQuote(pdf) + " 2>/dev/null");
    std::vector<std::string> pages;
    if (result.exitCode != 0) return pages;
    std::istringstream in(result.output);
    for (std::string page; std::getline(in, page, '\f');) pages.push_back(page);
    return pages;
  }
};

}  // namespace rotulix::test
