#include "pdf/page/PDContentBalance.h"

#include "pdf/core/PDStream.h"
#include "pdf/page/PDContentReader.h"
#include "pdf/page/PDContentStream.h"
#include "pdf/page/PDContents.h"
#include "pdf/page/PDPage.h"

namespace rotulix::pdf {

namespace {

std::string Repeated(std::string_view line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

bool BuildsPath(std::string_view name) {
  return name == "m" || name == "l" || name == "c" || name == "v" || name == "y" || name == "h" ||
         name == "re";
}

bool EndsPath(std::string_view name) {
  return name == "S" || name == "s" || name == "f" || name == "F" || name == "f*" || name == "B" ||
         name == "B*" || name == "b" || name == "b*" || name == "n";
}

}  // namespace

std::string TgtContentBalance::Prefix() const {
  return Repeated("q\n", surplusRestores + 1);
}

std::string TgtContentBalance::Suffix() const {
  std::string text = pathOpen ? "n\n" : "";
  text += Repeated("EMC\n", openMarkedInText);
  if (textOpen) text += "ET\n";
  text += Repeated("EMC\n", openMarked);
  return text + Repeated("Q\n", openSaves + 1);
}

void TgtContentBalanceScan::Add(std::string data) {
  TgtPDContentReader reader(std::move(data));
  while (reader.Next()) Operator(reader.Operator());
  FBalance.problems += reader.Problems();
}

void TgtContentBalanceScan::Operator(std::string_view name) {
  TgtContentBalance& b = FBalance;
  if (name == "q") {
    ++b.openSaves;
  } else if (name == "Q") {
    if (b.openSaves > 0) {
      --b.openSaves;
    } else {
      ++b.surplusRestores;
    }
  } else if (name == "BT") {
    b.textOpen = true;
  } else if (name == "ET") {
    // Marked content opened inside the text object should have ended in
    // it; what did not is closed with the rest.
    b.openMarked += b.openMarkedInText;
    b.openMarkedInText = 0;
    b.textOpen = false;
  } else if (name == "BDC" || name == "BMC") {
    ++(b.textOpen ? b.openMarkedInText : b.openMarked);
  } else if (name == "EMC") {
    if (b.textOpen && b.openMarkedInText > 0) {
      --b.openMarkedInText;
    } else if (b.openMarked > 0) {
      --b.openMarked;
    }
  } else if (BuildsPath(name)) {
    b.pathOpen = true;
  } else if (EndsPath(name)) {
    b.pathOpen = false;
  }
}

std::vector<const TgtPDStream*> ContentStreamsOf(TgtPDPage& page) {
  std::vector<const TgtPDStream*> streams;
  if (TgtPDContents* contents = page.GetContents()) {
    for (std::size_t i = 0; i < contents->GetStreamCount(); ++i) {
      const TgtPDContentStream* stream = contents->GetStream(i);
      streams.push_back(stream ? stream->GetPDStream() : nullptr);
    }
  }
  return streams;
}

TgtContentBalance ContentBalanceOf(TgtPDPage& page) {
  TgtContentBalanceScan scan;
  for (const TgtPDStream* stream : ContentStreamsOf(page)) {
    if (stream) scan.Add(stream->GetDecodedData(kMaxContentBytes));
  }
  return scan.Result();
}

}  // namespace rotulix::pdf
