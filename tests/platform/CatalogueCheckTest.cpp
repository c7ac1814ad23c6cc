// The build's check of the catalogues (cmake/CheckCatalogues.cmake), run on
// a small tree of its own: a text of the sources that a catalogue lacks,
// leaves untranslated or marks fuzzy fails it, naming the text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix {
namespace {

using test::ShellQuote;

// The entry with the empty msgid is the gettext header; its charset tells the tools to read the
// accents below as UTF-8. With no entries the result is a catalogue of a header alone, which is
// the "missing" case.
std::string Catalogue(const std::string& entries) {
  return "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n" + entries;
}

TEST(CatalogueCheck, FailsOnATextACatalogueDoesNotTranslate) {
  const std::string good = "msgid \"the list is empty\"\nmsgstr \"a lista está vazia\"\n";
  const std::string english = "msgid \"the list is empty\"\nmsgstr \"the list is empty\"\n";
  struct Case {
    const char* name;
    std::string portuguese;
    bool passes;
  };
  const Case cases[] = {
      {"complete", good, true},
      {"missing", "", false},
      {"untranslated", "msgid \"the list is empty\"\nmsgstr \"\"\n", false},
      {"fuzzy", "#, fuzzy\n" + good, false},
  };
  for (const Case& c : cases) {
    // A new tree for each case keeps one case's catalogues and work directory out of the next.
    test::TempDir tree;
    std::filesystem::create_directories(tree.Path() / "platform");
    std::filesystem::create_directories(tree.Path() / "po");
    // The source has a single text inside _(), so that text alone decides whether a catalogue is
    // complete.
    tree.Write("platform/Lista.cpp",
               "#include \"platform/text/Translation.h\"\n"
               "const char* Vazia() { return _(\"the list is empty\"); }\n");
    tree.Write("po/pt_BR.po", Catalogue(c.portuguese));
    tree.Write("po/en.po", Catalogue(english));
    // The script runs in a process of its own through cmake -P, and 2>&1 adds standard error,
    // where CMake prints its errors, to the output searched below.
    const test::CommandResult result = test::RunCommand(
        ShellQuote(ROTULIX_CMAKE) + " -DSOURCE_DIR=" + ShellQuote(tree.Path().string()) +
        " -DWORK_DIR=" + ShellQuote((tree.Path() / "work").string()) + " -P " +
        ShellQuote(std::string(ROTULIX_SOURCE_DIR) + "/cmake/CheckCatalogues.cmake") + " 2>&1");
    EXPECT_EQ(result.exitCode == 0, c.passes) << c.name << ":\n" << result.output;
    if (!c.passes) {
      EXPECT_NE(result.output.find("po/pt_BR.po lacks translations"), std::string::npos)
          << c.name << ":\n"
          << result.output;
      EXPECT_NE(result.output.find("the list is empty"), std::string::npos) << c.name << ":\n"
                                                                            << result.output;
      // The English catalogue is complete in every case, so a failure must name the Portuguese one
      // alone.
      EXPECT_EQ(result.output.find("po/en.po lacks"), std::string::npos) << c.name;
    }
  }
}

}  // namespace
}  // namespace rotulix
