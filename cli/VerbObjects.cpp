// rotulix-cli objects FILE: walks a PDF from start to end the way a repair
// scan does and lists every "N G obj" it meets, with its kind, its /Type and,
// for streams, the filters and the raw and decoded sizes.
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

int RunObjects(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::cerr << "usage: rotulix-cli objects FILE\n";
    return kExitUsage;
  }
  RefuseUnopenableInput(args[0], args[0]);
  auto file = std::make_shared<TgtFileStream>(args[0], TgtFileMode::fmOpenRead);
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

const VerbRegistration kObjects({"objects", "objects FILE",
                                 "List every object of a PDF file with its kind and stream sizes",
                                 RunObjects});

}  // namespace
}  // namespace rotulix::cli
