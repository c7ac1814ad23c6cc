// rotulix-cli objects FILE: walks a PDF from start to end the way a repair
// scan does and lists every "N G obj" it meets, with its kind, its /Type and,
// for streams, the filters and the raw and decoded sizes.
#include <CLI/CLI.hpp>
#include <iostream>

#include "cli/InputFileFailure.h"
#include "cli/VerbRegistry.h"
#include "pdf/bytes/FileStream.h"
#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDFilterManager.h"
#include "pdf/core/PDInteger.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDParser.h"
#include "pdf/core/PDStream.h"
#include "platform/text/TerminalText.h"
#include "platform/text/MessageFormat.h"
#include "platform/text/Translation.h"

namespace rotulix::cli {
namespace {

using namespace rotulix::pdf;

std::string FilterList(const TgtPDDictionary& dict) {
  bool malformed = false;
  std::string list;
  for (const std::string& name : TgtPDFilterManager::FilterNames(dict, malformed)) {
    list += (list.empty() ? "/" : " /") + name;
  }
  if (malformed) list += list.empty() ? "malformed filter" : " (malformed)";
  return list.empty() ? "unfiltered" : list;
}

// The names in it are the file's, so it is shown escaped.
std::string Describe(const TgtPDBaseObject& object) {
  std::string text = object.GetTypeName();
  const TgtPDDictionary* dict = As<TgtPDDictionary>(&object);
  const auto* stream = As<TgtPDStream>(&object);
  if (stream) dict = stream->GetDict();
  if (dict) {
    const std::string type = dict->LookUpName("Type");
    if (!type.empty()) text += " /" + type;
    text += " (" + std::to_string(dict->GetLength()) + " keys)";
  }
  if (stream) {
    text += "  " + FilterList(*stream->GetDict()) + "  raw " +
            std::to_string(stream->GetRawData().size()) + " B -> decoded " +
            std::to_string(stream->GetDecodedSize()) + " B";
  }
  return platform::EscapeForTerminal(text);
}

int RunObjects(const std::string& path) {
  RefuseUnopenableInput(path, path);
  auto file = std::make_shared<TgtFileStream>(path, TgtFileMode::fmOpenRead);
  TgtPDParser parser(nullptr, nullptr, true, std::make_unique<TgtPDLexer>(file));
  // The last two tokens when they were integers: the "N G" before "obj".
  std::int32_t previous = 0, last = 0;
  int integersInARow = 0;
  std::size_t count = 0;
  while (!parser.Current().IsEOF()) {
    if (parser.Current().IsCommand("obj") && integersInARow >= 2) {
      parser.Shift();
      auto body = parser.GetObject();
      std::cout << previous << " " << last << " obj  " << Describe(*body) << "\n";
      ++count;
      integersInARow = 0;
      continue;
    }
    if (parser.Current().IsCommand("trailer")) {
      parser.Shift();
      auto body = parser.GetObject();
      std::cout << "trailer  " << Describe(*body) << "\n";
      continue;
    }
    auto token = parser.GetObject();
    const auto* integer = As<TgtPDInteger>(token.get());
    if (!integer) {
      integersInARow = 0;
      continue;
    }
    previous = last;
    last = integer->GetValue();
    ++integersInARow;
  }
  std::cout << count << " objects\n";
  return kExitOk;
}

// The scan mends nothing: it lists what the file holds, as it is.
VerbRun DeclareObjects(CLI::App& verb) {
  struct Options {
    std::string file;
    bool quiet = false;
  };
  auto options = std::make_shared<Options>();
  verb.add_option(N_("FILE"), options->file, _("The PDF file"))->required()->type_name(N_("FILE"));
  DeclareQuiet(verb, options->quiet, _("Accepted for every verb: objects prints no warning lines"));
  return [options] { return RunObjects(options->file); };
}

const VerbRegistration kObjects({"objects", [] { return std::string(_("objects FILE [-q|--quiet]")); },
                                 N_("List every object of a PDF file with its kind and stream sizes"),
                                 DeclareObjects, nullptr});

}  // namespace
}  // namespace rotulix::cli
