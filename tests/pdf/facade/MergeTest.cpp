// Merging documents through the facade: the order of the pages, the status
// texts and progress values on the way, outlines with a title per file,
// page lists from another document, failures, and the whole corpus merged
// into one file. Written files are judged by qpdf and pdftotext.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/bytes/PDExceptions.h"
#include "pdf/facade/FacadeExceptions.h"
#include "pdf/facade/PDFDocument.h"
#include "pdf/facade/PDFOutline.h"
#include "tests/support/CliRun.h"
#include "tests/support/Corpus.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

namespace fs = std::filesystem;
using test::PageTexts;
using test::QpdfAccepts;
using test::QpdfPageCount;
using test::RunCommand;
using test::ShellQuote;
using test::TempDir;

// A document whose page k shows "<prefix>k". outline lists top-level items
// as (title, page); an item with page 0 has no destination.
std::string LabelledPdf(const std::string& prefix, int pages,
                        const std::vector<std::pair<std::string, int>>& outline = {}) {
  // Object numbers are fixed by position: 1 catalog, 2 page tree, 3 font, 4 outline root, then
  // page and content pairs from 10, then the outline items. With 3 pages the pages are 10, 12 and
  // 14, their contents 11, 13 and 15, and the first item is 16. Objects 1 to 4 must stay below
  // firstPage.
  test::PdfBuilder pdf;
  const int firstPage = 10;
  const int firstItem = 10 + 2 * pages;
  std::string kids;
  for (int k = 0; k < pages; ++k) kids += std::to_string(firstPage + 2 * k) + " 0 R ";
  std::string catalog = "<< /Type /Catalog /Pages 2 0 R";
  if (!outline.empty()) catalog += " /Outlines 4 0 R";
  pdf.Add(1, catalog + " >>");
  // MediaBox sits on the tree node, so the pages inherit it; a merge that moves a page to another
  // tree has to carry the inherited value along.
  pdf.Add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) +
                 " /MediaBox [0 0 300 300] >>");
  pdf.Add(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  for (int k = 0; k < pages; ++k) {
    const int page = firstPage + 2 * k;
    pdf.Add(page,
            "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 3 0 R >> >> "
            "/Contents " +
                std::to_string(page + 1) + " 0 R >>");
    pdf.AddStream(page + 1, "",
                  "BT /F1 20 Tf 50 200 Td (" + prefix + std::to_string(k + 1) + ") Tj ET");
  }
  // Object 4 exists exactly when the catalog refers to it; both places test the same condition.
  if (!outline.empty()) {
    const int count = static_cast<int>(outline.size());
    pdf.Add(4, "<< /Type /Outlines /First " + std::to_string(firstItem) + " 0 R /Last " +
                   std::to_string(firstItem + count - 1) + " 0 R /Count " + std::to_string(count) +
                   " >>");
    // Items form a doubly linked list: the first has no /Prev, the last no /Next. For a.pdf with 2
    // pages, item 14 points on to 15 and 15 back to 14.
    for (int i = 0; i < count; ++i) {
      std::string item = "<< /Title (" + outline[i].first + ") /Parent 4 0 R";
      if (i > 0) item += " /Prev " + std::to_string(firstItem + i - 1) + " 0 R";
      if (i + 1 < count) item += " /Next " + std::to_string(firstItem + i + 1) + " 0 R";
      // The title's page is turned into the page's object number: page 3 gives 10 + 2 * 2 = 14.
      if (outline[i].second > 0) {
        item += " /Dest [" + std::to_string(firstPage + 2 * (outline[i].second - 1)) +
                " 0 R /XYZ 0 300 0]";
      }
      pdf.Add(firstItem + i, item + " >>");
    }
  }
  return pdf.Build();
}

// The text of every page, trimmed.
std::vector<std::string> TrimmedPageTexts(const fs::path& path, const std::string& password = "") {
  std::vector<std::string> pages = PageTexts(path.string(), password);
  for (std::string& page : pages) {
    // Whitespace is removed throughout the text, not just at its ends, so line ends and page
    // breaks from pdftotext do not matter when labels are compared. The unsigned char parameter
    // keeps std::isspace defined for bytes above 127.
    page.erase(
        std::remove_if(page.begin(), page.end(), [](unsigned char c) { return std::isspace(c); }),
        page.end());
  }
  return pages;
}

// What a facade reports while it merges, in order.
struct EventLog {
  std::vector<std::string> messages;
  std::vector<std::string> progress;  // "operation:current/total"

  // Both handlers capture this log by its address, so it has to stay in place while doc reports.
  // Attaching replaces handlers set earlier. Tests attach after loading their base, which keeps
  // the events of that load out of the log.
  void Attach(TgtPDFDocument& doc) {
    doc.OnStatusMessage = [this](TgtPDFDocument&, const std::string& message) {
      messages.push_back(message);
    };
    doc.OnOperationProgress = [this](TgtPDFDocument&, TgtOperation operation, int current,
                                     int total) {
      // The operation appears as its enum number: the expectations below have 0 for merging, 1 for
      // appending and 2 for inserting. The second of three merged files thus reads "0:2/3".
      progress.push_back(std::to_string(static_cast<int>(operation)) + ":" +
                         std::to_string(current) + "/" + std::to_string(total));
    };
  }
};

// a.pdf (2 pages), b.pdf (3), c.pdf (1) and d.pdf (2).
struct Sources {
  // Must stay the first member: members are initialized in declaration order, and the paths below
  // are written through dir.
  TempDir dir;
  fs::path a = dir.Write("a.pdf", LabelledPdf("a", 2, {{"Intro", 1}, {"Rest", 2}}));
  fs::path b = dir.Write("b.pdf", LabelledPdf("b", 3, {{"Only", 3}}));
  fs::path c = dir.Write("c.pdf", LabelledPdf("c", 1));
  fs::path d = dir.Write("d.pdf", LabelledPdf("d", 2));
};

// Saves into the test's own directory and returns the path for the outside tools. Saving reports
// status messages too, so a log still attached gains "Saving File ..." and "Save Complete".
fs::path SaveMerged(TgtPDFDocument& doc, const TempDir& dir, const std::string& name) {
  const fs::path out = dir.Path() / name;
  doc.SaveToFile(out, false, false);
  return out;
}

// One outline item as qpdf sees it: title, page (1-based; 0 for none) and
// children.
struct OutlineItem {
  std::string title;
  int page;
  // A vector of the type being defined makes the tree. The defaulted comparison goes through kids
  // as well, so one EXPECT_EQ compares titles, pages and nesting at all depths.
  std::vector<OutlineItem> kids;
  bool operator==(const OutlineItem&) const = default;
};

// GoogleTest finds this overload by argument lookup and uses it in failure messages, which then
// show the nested tree instead of raw bytes.
void PrintTo(const OutlineItem& item, std::ostream* os) {
  *os << "{" << item.title << " p" << item.page;
  for (const OutlineItem& kid : item.kids) PrintTo(kid, os);
  *os << "}";
}

// Recurses through "kids", keeping qpdf's order. A destination that qpdf cannot place on a page is
// not a number in the JSON and becomes page 0, while a missing key makes at() throw and fails the
// test.
std::vector<OutlineItem> ItemsOf(const nlohmann::json& items) {
  std::vector<OutlineItem> result;
  for (const auto& item : items) {
    const auto& page = item.at("destpageposfrom1");
    result.push_back({item.at("title").get<std::string>(), page.is_number() ? page.get<int>() : 0,
                      ItemsOf(item.at("kids"))});
  }
  return result;
}

std::vector<OutlineItem> OutlinesOf(const fs::path& path) {
  const auto json = RunCommand("qpdf --json=2 --json-key=outlines " + ShellQuote(path.string()));
  // With exceptions switched off, unreadable output yields a discarded value and OutlinesOf
  // returns an empty list. An empty result can therefore mean "no outline" or "no usable answer";
  // the tests also ask QpdfAccepts about the merged file.
  const auto parsed = nlohmann::json::parse(json.output, nullptr, false);
  if (parsed.is_discarded()) return {};
  return ItemsOf(parsed.at("outlines"));
}

// ----------------------------------------------------------- file lists

struct MergeCase {
  std::string name;
  bool baseLoaded;  // the facade holds d.pdf before the merge
  // Names inside the Sources directory; a name may occur more than once.
  std::vector<std::string> files;
  // Expected page labels in the merged file; their number is also the expected page count.
  std::vector<std::string> pages;
  // Messages of the merge alone; the test adds the two that saving sends.
  std::vector<std::string> messages;
  std::vector<std::string> progress;
};

void PrintTo(const MergeCase& c, std::ostream* os) {
  *os << c.name;
}

class MergeDocsTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeDocsTest, PagesInListOrderWithEventsOnTheWay) {
  const MergeCase& c = GetParam();
  Sources sources;
  TgtPDFDocument doc;
  // Loaded before the log is attached, so its own messages do not mix with those of the merge.
  if (c.baseLoaded) {
    ASSERT_TRUE(doc.LoadFromFile(sources.d));
  }
  EventLog log;
  log.Attach(doc);
  std::vector<fs::path> list;
  for (const std::string& file : c.files) list.push_back(sources.dir.Path() / file);
  doc.MergeDocs(list);
  EXPECT_EQ(doc.GetPageCount(), static_cast<int>(c.pages.size()));
  // Compared before the save, so the list holds what the merge itself reported.
  EXPECT_EQ(log.progress, c.progress);

  const fs::path out = SaveMerged(doc, sources.dir, "merged.pdf");
  // The path in the first message depends on the temporary directory, so these two texts are built
  // here and not in the case table.
  const std::vector<std::string> saving = {"Saving File " + out.string(), "Save Complete"};
  std::vector<std::string> expected = c.messages;
  expected.insert(expected.end(), saving.begin(), saving.end());
  EXPECT_EQ(log.messages, expected);
  EXPECT_TRUE(QpdfAccepts(out.string()));
  EXPECT_EQ(QpdfPageCount(out.string()), static_cast<int>(c.pages.size()));
  EXPECT_EQ(TrimmedPageTexts(out), c.pages);
  // No outlines merged unless asked for: the outline is that of the loaded
  // document, else the first file's, on the first file's pages.
  const fs::path base = c.baseLoaded ? sources.d : sources.dir.Path() / c.files.front();
  // Page numbers can be compared unchanged because the first file's pages open the merged file.
  // d.pdf and c.pdf have no outline, so with either of them as base this expects that none is
  // added, although a.pdf and b.pdf bring their own.
  EXPECT_EQ(OutlinesOf(out), OutlinesOf(base));
}

// The first file is announced up front, then files are announced from the end of the list to its
// start. On a fresh facade the last file becomes the base and gets no announcement of its own: a,
// b, c reports 1/3, then 2/3 and 1/3. With d.pdf loaded, c.pdf is an ordinary source and 3/3
// appears as well. A single file is just the base, so the announcement up front is the only one.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeDocsTest,
    ::testing::Values(MergeCase{"ThreeFilesOnAFreshFacade",
                                false,
                                {"a.pdf", "b.pdf", "c.pdf"},
                                {"a1", "a2", "b1", "b2", "b3", "c1"},
                                {"Merging File: a.pdf", "Merging File: b.pdf",
                                 "Merging File: a.pdf", "3 documents merged successfully"},
                                {"0:1/3", "0:2/3", "0:1/3"}},
                      MergeCase{
                          "ThreeFilesInFrontOfALoadedDocument",
                          true,
                          {"a.pdf", "b.pdf", "c.pdf"},
                          {"a1", "a2", "b1", "b2", "b3", "c1", "d1", "d2"},
                          {"Merging File: a.pdf", "Merging File: c.pdf", "Merging File: b.pdf",
                           "Merging File: a.pdf", "3 documents merged successfully"},
                          {"0:1/3", "0:3/3", "0:2/3", "0:1/3"}},
                      MergeCase{"OneFileBecomesTheBase",
                                false,
                                {"b.pdf"},
                                {"b1", "b2", "b3"},
                                {"Merging File: b.pdf", "1 documents merged successfully"},
                                {"0:1/1"}},
                      MergeCase{"SameFileTwice",
                                false,
                                {"c.pdf", "a.pdf", "c.pdf"},
                                {"c1", "a1", "a2", "c1"},
                                {"Merging File: c.pdf", "Merging File: a.pdf",
                                 "Merging File: c.pdf", "3 documents merged successfully"},
                                {"0:1/3", "0:2/3", "0:1/3"}}),
    [](const auto& info) { return info.param.name; });

TEST(MergeDocs, EmptyListOnAFreshFacadeIsAnError) {
  TgtPDFDocument doc;
  // The type is spelled out because MergeDocs also takes a list of merge items, and bare braces
  // would fit both overloads.
  EXPECT_THROW(doc.MergeDocs(std::vector<fs::path>{}), std::out_of_range);
  EXPECT_FALSE(doc.IsLoaded());
}

// c.pdf is loaded as the base, then the missing file ends the merge: its
// name is known, c.pdf's page stays, a.pdf is never reached.
TEST(MergeDocs, FileThatCannotBeLoadedEndsTheMerge) {
  Sources sources;
  const fs::path missing = sources.dir.Path() / "missing.pdf";
  // Has a PDF header but no objects, so the file can be opened and the failure comes from its
  // content.
  const fs::path damaged = sources.dir.Write("damaged.pdf", "%PDF-1.4\nnothing here\n");
  for (const fs::path& bad : {missing, damaged}) {
    SCOPED_TRACE(bad.filename().string());
    TgtPDFDocument doc;
    // The bad file stands in the middle, so one source has been read before it and one remains.
    // Any exception will do here, as the two files fail for different reasons; the type and text
    // for the missing one are pinned below.
    EXPECT_ANY_THROW(doc.MergeDocs({sources.a, bad, sources.c}));
    EXPECT_EQ(doc.GetMergeFileName(), bad);
    // The single page is c1. Had a.pdf been reached too, the count would be 3.
    EXPECT_EQ(doc.GetPageCount(), 1);
  }
  TgtPDFDocument doc;
  try {
    doc.MergeDocs({sources.a, missing, sources.c});
  } catch (const EFileNotFound& e) {
    EXPECT_STREQ(e.what(), "File Not Found");
  }
}

// A protected source asks the facade's handler, which learns the file from
// the merge; a handler that gives up ends the merge instead of leaving the
// file's pages out.
TEST(MergeDocs, ProtectedSourceAsksTheHandlerWithItsName) {
  Sources sources;
  const fs::path locked = sources.dir.Path() / "locked.pdf";
  // qpdf takes the user password first, then the owner password and the key length. locked.pdf is
  // b.pdf encrypted with AES, so its pages still read b1 to b3.
  RunCommand("qpdf --encrypt secret owner 128 --use-aes=y -- " + ShellQuote(sources.b.string()) +
             " " + ShellQuote(locked.string()));
  // The command's exit status is not looked at; this stops the test when qpdf produced no file.
  ASSERT_TRUE(fs::exists(locked));
  for (const bool knowsPassword : {true, false}) {
    SCOPED_TRACE(knowsPassword ? "right password" : "handler gives up");
    TgtPDFDocument doc;
    std::vector<std::string> asked;
    // tries is 0 on the first question. Giving up on a later one keeps the test from being asked
    // without end if the right password were refused. The name is fetched inside the handler
    // because it has to be known at the moment of asking, not just after the merge.
    doc.OnPassword = [&](TgtPDFDocument&, std::string& password, bool& cont, int tries) {
      asked.push_back(doc.GetMergeFileName().filename().string());
      if (!knowsPassword || tries > 0) {
        cont = false;
      } else {
        password = "secret";
      }
    };
    if (knowsPassword) {
      doc.MergeDocs({sources.a, locked, sources.c});
      // One entry means that the first answer was accepted and that neither a.pdf nor c.pdf led to
      // a question.
      EXPECT_EQ(asked, std::vector<std::string>{"locked.pdf"});
      const fs::path out = SaveMerged(doc, sources.dir, "with-locked.pdf");
      EXPECT_TRUE(QpdfAccepts(out.string()));
      EXPECT_EQ(TrimmedPageTexts(out),
                (std::vector<std::string>{"a1", "a2", "b1", "b2", "b3", "c1"}));
    } else {
      EXPECT_THROW(doc.MergeDocs({sources.a, locked, sources.c}), ExPasswordRequired);
      // The name stays on the file that ended the merge, so a caller can report it after catching
      // the exception.
      EXPECT_EQ(doc.GetMergeFileName(), locked);
    }
  }
}

// ----------------------------------------------------------- object lists

TEST(MergeDocs, StreamsAndFacadeDocuments) {
  Sources sources;
  // The merge items hold plain pointers; streams and facade stay owned by this test and must
  // outlive the merges below. Both cases use the same three objects, so a merge also has to leave
  // its sources usable for the next one.
  TgtMemoryStream a(test::ReadFile(sources.a));
  TgtMemoryStream c(test::ReadFile(sources.c));
  auto b = std::make_unique<TgtPDFDocument>();
  ASSERT_TRUE(b->LoadFromFile(sources.b));

  struct ListCase {
    std::string name;
    std::vector<TgtMergeItem> items;
    std::vector<std::string> pages;
  };
  // The last item becomes the base: the stream c in the first case, the facade b in the second.
  // The merged document then shares b's document, so FacadeBase stands last; a case placed after
  // it would find b already part of an earlier result.
  const ListCase cases[] = {
      // std::monostate: an entry of no known kind, skipped.
      {"StreamBase", {&a, b.get(), std::monostate{}, &c}, {"a1", "a2", "b1", "b2", "b3", "c1"}},
      {"FacadeBase", {&c, &a, b.get()}, {"c1", "a1", "a2", "b1", "b2", "b3"}},
  };
  for (const ListCase& c2 : cases) {
    SCOPED_TRACE(c2.name);
    TgtPDFDocument doc;
    EventLog log;
    log.Attach(doc);
    doc.MergeDocs(c2.items);
    // The closing message counts list entries, not documents found: StreamBase has a skipped entry
    // and still reports 4.
    const auto count = std::to_string(c2.items.size());
    // A stream has no file name, so nothing follows the colon. Both cases start with a stream.
    EXPECT_EQ(log.messages.front(), "Merging File: ");
    EXPECT_EQ(log.messages.back(), count + " documents merged successfully");
    const fs::path out = SaveMerged(doc, sources.dir, c2.name + ".pdf");
    EXPECT_TRUE(QpdfAccepts(out.string()));
    EXPECT_EQ(TrimmedPageTexts(out), c2.pages);
  }
  // The facade document whose document was taken over as a base can go
  // first: the merged document shares it.
  TgtPDFDocument doc;
  {
    auto base = std::make_unique<TgtPDFDocument>();
    ASSERT_TRUE(base->LoadFromFile(sources.d));
    doc.MergeDocs(std::vector<TgtMergeItem>{&a, base.get()});
  }
  // The facade that loaded d.pdf was destroyed at the end of the block above, yet d1 and d2 must
  // still be written from the shared document.
  const fs::path out = SaveMerged(doc, sources.dir, "taken-over.pdf");
  EXPECT_EQ(TrimmedPageTexts(out), (std::vector<std::string>{"a1", "a2", "d1", "d2"}));
}

// One page with a blue band inside an optional-content group, whose state
// the file's default configuration gives.
std::string LayeredPage(const std::string& configuration) {
  // The content refers to the group by the resource name oc1, which /Properties maps to object 6;
  // the catalog lists the same object under /OCGs. The configuration passed in has to use 6 0 R as
  // well, or its state would apply to no group of the page.
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [6 0 R] /D << " +
                 configuration + " >> >> >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  pdf.Add(3,
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Properties << "
          "/oc1 6 0 R >> >> /Contents 5 0 R >>");
  // The band covers x 20 to 180 and y 20 to 60, measured from the lower left corner of a 200 by
  // 200 page.
  pdf.AddStream(5, "", "/OC /oc1 BDC 0 0 1 rg 20 20 160 40 re f EMC");
  pdf.Add(6, "<< /Type /OCG /Name (Respostas) >>");
  return pdf.Build();
}

// Looks at one point in the middle of the band. Rendered rows count from the top, so at one pixel
// per point row 160 is y = 200 - 160 = 40, between 20 and 60. The thresholds leave room for small
// color shifts but reject the white page seen when the layer is hidden.
bool ShowsTheBand(const fs::path& file, int page) {
  const test::RenderedPage rendered = test::RenderPage(file.string(), page);
  const auto p = rendered.At(100, 160);
  return p.b > 200 && p.r < 80 && p.g < 80;
}

// Pages merged from files whose layer is hidden keep it hidden, whichever
// file is the base and however the file says the layer is off; a layer
// that shows keeps showing.
TEST(MergeDocs, OptionalContentKeepsItsStateOnEveryMergedPage) {
  // Hidden by name, hidden by the default for all groups, shown by name against that default, and
  // shown because a configuration without /BaseState starts with its groups on.
  const struct {
    const char* name;
    const char* configuration;
    bool shown;
  } cases[] = {
      {"OffList", "/OFF [6 0 R]", false},
      {"BaseStateOff", "/BaseState /OFF", false},
      {"OnWithBaseStateOff", "/BaseState /OFF /ON [6 0 R]", true},
      {"On", "/Order [6 0 R]", true},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path page = dir.Write(std::string(c.name) + ".pdf", LayeredPage(c.configuration));
    // The source is rendered first, so a wrong result after the merge cannot come from a renderer
    // that reads the configuration differently.
    ASSERT_EQ(ShowsTheBand(page, 1), c.shown);
    TgtPDFDocument doc;
    // The same file serves as base and as both other sources, so the state must survive on the
    // base's own page and on the two brought in.
    doc.MergeDocs(std::vector<fs::path>{page, page, page});
    const fs::path out = SaveMerged(doc, dir, std::string(c.name) + "-merged.pdf");
    EXPECT_TRUE(QpdfAccepts(out.string()));
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(ShowsTheBand(out, i), c.shown) << "page " << i;
  }
}

// ----------------------------------------------------------- outlines

// The handler names a.pdf's entry "Student 1" (bold, red) and gives b.pdf
// none. The files are read from the end (b.pdf is asked about first), but
// the outline lists them in the order given, as their pages are.
TEST(MergeOutlines, TitlePerFileAndItemsOnTheMergedPages) {
  Sources sources;
  TgtPDFDocument doc;
  // Has to be set before MergeDocs; without this option the sources' outlines are left out, as the
  // file list tests above expect.
  doc.SetMergeOptions(moIncludeOutlines);
  std::vector<std::string> named;
  doc.OnBookmarkMerge = [&](TgtPDFDocument&, fs::path& fileName, std::string& title,
                            std::unique_ptr<TgtPDFAction>& action,
                            TgtBookmarkAttribute& attribute) {
    named.push_back(fileName.filename().string());
    const auto* goTo = dynamic_cast<const TgtPDFGoToAction*>(action.get());
    // Entries arrive with a go-to action already filled in. It names page 1 even for b.pdf, whose
    // first page ends up as page 3 of the result.
    EXPECT_TRUE(goTo && goTo->GetPageNo() == 1);
    if (fileName.filename() == "a.pdf") {
      title = "Student 1";
      // Red is the low byte of the color value, so 0x0000FF becomes /C [ 1 0 0 ] in the file, and
      // bold becomes /F 2.
      attribute.FontStyles = bfsBold;
      attribute.Color = 0x0000FF;
    }
  };
  doc.MergeDocs({sources.a, sources.b, sources.c});
  // c.pdf is the base and is not asked about.
  EXPECT_EQ(named, (std::vector<std::string>{"b.pdf", "a.pdf"}));
  const fs::path out = SaveMerged(doc, sources.dir, "outlined.pdf");
  EXPECT_TRUE(QpdfAccepts(out.string()));
  // With a title, a.pdf's items hang below a new entry; without one, b.pdf's item stays at the top
  // level. "Only" pointed to page 3 of b.pdf and now follows the two pages of a.pdf: 2 + 3 = 5.
  const std::vector<OutlineItem> expected = {
      {"Student 1", 1, {{"Intro", 1, {}}, {"Rest", 2, {}}}},
      {"Only", 5, {}},
  };
  EXPECT_EQ(OutlinesOf(out), expected);
  // The entry's look: red, bold.
  const std::string bytes = test::ReadFile(out);
  // A plain byte search works as long as the writer leaves these dictionaries uncompressed and
  // spaces them exactly like this; a change to the output format would need new strings here.
  EXPECT_NE(bytes.find("/Title (Student 1)"), std::string::npos);
  EXPECT_NE(bytes.find("/C [ 1 0 0 ] /F 2"), std::string::npos);
}

struct OutlineCase {
  std::string name;
  // Empty means that the file gets no entry of its own and its items move to the top level.
  std::string title;  // what the handler sets for every file
  // Resets the prepared go-to action, which leaves the file's entry without a page.
  bool dropAction;
  std::vector<OutlineItem> expected;
};

void PrintTo(const OutlineCase& c, std::ostream* os) {
  *os << c.name;
}

class MergeOutlinesTest : public ::testing::TestWithParam<OutlineCase> {};

// Files: a.pdf (items at pages 1, 2), e.pdf (an item without destination
// and one with a broken link to a page it lacks), base c.pdf (none).
TEST_P(MergeOutlinesTest, ItemsFollowTheirPages) {
  const OutlineCase& c = GetParam();
  Sources sources;
  // "Nowhere" has page 0 and so gets no /Dest; "Two" leads to e2, which is page 4 of the merged
  // file, behind the two pages of a.pdf.
  const fs::path e = sources.dir.Write("e.pdf", LabelledPdf("e", 2, {{"Nowhere", 0}, {"Two", 2}}));
  TgtPDFDocument doc;
  doc.SetMergeOptions(moIncludeOutlines);
  doc.OnBookmarkMerge = [&](TgtPDFDocument&, fs::path&, std::string& title,
                            std::unique_ptr<TgtPDFAction>& action, TgtBookmarkAttribute&) {
    title = c.title;
    if (c.dropAction) action.reset();
  };
  doc.MergeDocs({sources.a, e, sources.c});
  const fs::path out = SaveMerged(doc, sources.dir, c.name + ".pdf");
  EXPECT_TRUE(QpdfAccepts(out.string()));
  EXPECT_EQ(OutlinesOf(out), c.expected);
}

// "Nowhere" is expected on page 3: an item without a destination is given the first page of its
// own file. Without the action, the file's entry shows page 0 while the items below it keep their
// pages. The accented title also checks that text outside ASCII gets through writing and reading
// back.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeOutlinesTest,
    ::testing::Values(
        OutlineCase{"NoTitles",
                    "",
                    false,
                    {{"Intro", 1, {}}, {"Rest", 2, {}}, {"Nowhere", 3, {}}, {"Two", 4, {}}}},
        OutlineCase{"TitleForEveryFile",
                    "File",
                    false,
                    {{"File", 1, {{"Intro", 1, {}}, {"Rest", 2, {}}}},
                     {"File", 3, {{"Nowhere", 3, {}}, {"Two", 4, {}}}}}},
        OutlineCase{"AccentedTitleWithoutAction",
                    "José",
                    true,
                    {{"José", 0, {{"Intro", 1, {}}, {"Rest", 2, {}}}},
                     {"José", 0, {{"Nowhere", 3, {}}, {"Two", 4, {}}}}}}),
    [](const auto& info) { return info.param.name; });

// An outline whose items link back to each other and to themselves: each
// item is carried over once.
TEST(MergeOutlines, LoopingOutlineIsTakenOnce) {
  // Items 5 and 6 name each other as /Next and themselves as /First. A walk that did not remember
  // visited items would never finish, neither along the siblings nor down into the children.
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [10 0 R] /Count 1 /MediaBox [0 0 300 300] >>");
  pdf.Add(4, "<< /First 5 0 R /Last 6 0 R >>");
  pdf.Add(5, "<< /Title (A) /Parent 4 0 R /Next 6 0 R /First 5 0 R /Dest [10 0 R /Fit] >>");
  pdf.Add(6, "<< /Title (B) /Parent 4 0 R /Next 5 0 R /First 6 0 R >>");
  pdf.Add(10, "<< /Type /Page /Parent 2 0 R >>");
  Sources sources;
  const fs::path looping = sources.dir.Write("loop.pdf", pdf.Build());
  TgtPDFDocument doc;
  doc.SetMergeOptions(moIncludeOutlines);
  doc.MergeDocs({looping, sources.c});
  const fs::path out = SaveMerged(doc, sources.dir, "loop-merged.pdf");
  EXPECT_TRUE(QpdfAccepts(out.string()));
  // Both items come out without children, since each one's child was the item itself. B has no
  // destination and lands on page 1, the first page of loop.pdf.
  EXPECT_EQ(OutlinesOf(out), (std::vector<OutlineItem>{{"A", 1, {}}, {"B", 1, {}}}));
}

// ----------------------------------------------------------- page lists

struct PageListCase {
  std::string name;
  std::string pages;
  // Number of target pages that stay in front of the inserted ones; 0 puts them before d1.
  int insertAfter;
  std::vector<std::string> result;  // empty: the list is refused
  // The complete exception text, used when result is empty.
  std::string error;
};

void PrintTo(const PageListCase& c, std::ostream* os) {
  *os << c.name;
}

class InsertPagesFromTest : public ::testing::TestWithParam<PageListCase> {};

// Target: d.pdf (d1 d2). Source x.pdf: x1 to x5.
TEST_P(InsertPagesFromTest, ListedPagesInListOrder) {
  const PageListCase& c = GetParam();
  Sources sources;
  const fs::path x = sources.dir.Write("x.pdf", LabelledPdf("x", 5));
  // Both overloads must treat a list alike, so each case runs once from the path and once from a
  // facade that has the same file loaded.
  for (const bool fromFile : {true, false}) {
    SCOPED_TRACE(fromFile ? "from a file" : "from a facade document");
    TgtPDFDocument doc;
    ASSERT_TRUE(doc.LoadFromFile(sources.d));
    TgtPDFDocument source;
    ASSERT_TRUE(source.LoadFromFile(x));
    EventLog log;
    log.Attach(doc);
    // Hides the choice of overload, so that the refused and the accepted lists share the code
    // below.
    const auto insert = [&] {
      if (fromFile) {
        doc.InsertPagesFrom(x, c.pages, c.insertAfter);
      } else {
        doc.InsertPagesFrom(source, c.pages, c.insertAfter);
      }
    };
    if (c.result.empty()) {
      try {
        insert();
        // Reached when a list that should be refused goes through without an exception.
        ADD_FAILURE() << "accepted";
      } catch (const EInvalidPageError& e) {
        EXPECT_EQ(e.what(), c.error);
      }
      // A refused list leaves the target as it was, even if it begins with a valid page as "2,6"
      // does.
      EXPECT_EQ(doc.GetPageCount(), 2);
      continue;
    }
    insert();
    // The target's own two pages are not counted. "2,4" gives 4 - 2 = 2 and so "2:1/2" and
    // "2:2/2".
    const int total = static_cast<int>(c.result.size()) - 2;
    std::vector<std::string> progress;
    for (int i = 1; i <= total; ++i) {
      progress.push_back("2:" + std::to_string(i) + "/" + std::to_string(total));
    }
    EXPECT_EQ(log.progress, progress);
    const fs::path out = SaveMerged(doc, sources.dir, c.name + ".pdf");
    // Checked after saving, when the log also holds the save messages; the insertion's text must
    // still be the first.
    EXPECT_EQ(log.messages.front(), "Inserting Pages...");
    EXPECT_TRUE(QpdfAccepts(out.string()));
    EXPECT_EQ(TrimmedPageTexts(out), c.result);
  }
}

// Comma and space both separate entries, and an open range runs to the first or last page: "5,1-2
// 3-" is 5, 1, 2, 3, 4, 5, with x5 taken twice. Errors differ by kind: a single page out of range
// names the page, a bad range is quoted alone ("3-9" out of "1,3-9"), and text that is no number
// quotes the whole list. The twenty-digit number is refused as such text, not cut down to some
// valid page.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertPagesFromTest,
    ::testing::Values(
        PageListCase{"TwoAndFourAfterPageOne", "2,4", 1, {"d1", "x2", "x4", "d2"}, ""},
        PageListCase{"EmptyMeansAll", "", 0, {"x1", "x2", "x3", "x4", "x5", "d1", "d2"}, ""},
        PageListCase{"RangesAndRepeats",
                     "5,1-2 3-",
                     2,
                     {"d1", "d2", "x5", "x1", "x2", "x3", "x4", "x5"},
                     ""},
        PageListCase{"OpenStart", "-2", 0, {"x1", "x2", "d1", "d2"}, ""},
        PageListCase{"PageBeyondTheEnd", "2,6", 0, {}, "Invalid page number (6)"},
        PageListCase{"PageZero", "0", 0, {}, "Invalid page number (0)"},
        PageListCase{"BackwardRange", "4-2", 0, {}, "Invalid page range (4-2)"},
        PageListCase{"RangeBeyondTheEnd", "1,3-9", 0, {}, "Invalid page range (3-9)"},
        PageListCase{"NotANumber", "1,a", 0, {}, "Invalid page range (1,a)"},
        PageListCase{"HugeNumber",
                     "99999999999999999999",
                     0,
                     {},
                     "Invalid page range (99999999999999999999)"}),
    [](const auto& info) { return info.param.name; });

// A fresh facade appending from a document starts from an empty document.
TEST(AppendPagesFrom, FreshFacadeHoldsOnlyTheAppendedPages) {
  Sources sources;
  TgtPDFDocument source;
  ASSERT_TRUE(source.LoadFromFile(sources.b));
  TgtPDFDocument doc;
  EventLog log;
  log.Attach(doc);
  // Page order follows the list, not the source: b3 comes before b1. This first call also gives
  // doc the document that the file overload on the next line needs.
  doc.AppendPagesFrom(source, "3,1");
  doc.AppendPagesFrom(sources.a, "2");
  // Progress starts again with each call: two pages, then one.
  EXPECT_EQ(log.progress, (std::vector<std::string>{"1:1/2", "1:2/2", "1:1/1"}));
  EXPECT_EQ(log.messages, (std::vector<std::string>{"Appending Pages...", "Appending Pages..."}));
  const fs::path out = SaveMerged(doc, sources.dir, "appended.pdf");
  EXPECT_TRUE(QpdfAccepts(out.string()));
  EXPECT_EQ(QpdfPageCount(out.string()), 3);
  EXPECT_EQ(TrimmedPageTexts(out), (std::vector<std::string>{"b3", "b1", "a2"}));

  // From a file, an empty facade gets nothing.
  TgtPDFDocument empty;
  // Unlike the facade overload used above, the file overload does not create a document for an
  // empty facade; it returns without an exception and adds no page.
  empty.AppendPagesFrom(sources.a, "1");
  EXPECT_EQ(empty.GetPageCount(), 0);
}

// ----------------------------------------------------------- the merge verb

struct CliCase {
  std::string name;
  std::string args;  // after "merge --out OUT"; {a} {b} {c} {locked} {missing} stand for
                     // paths, {secret} and {guess} for files that hold those passwords
  int exitCode;
  std::vector<std::string> pages;     // of OUT when the merge succeeds
  // An entry that is exactly a placeholder stands for that path; other entries are searched for
  // literally.
  std::vector<std::string> errorHas;  // texts the error output holds
  // Whether OUT must contain an outline; its items are not compared here.
  bool outlines = false;
};

void PrintTo(const CliCase& c, std::ostream* os) {
  *os << c.name;
}

class MergeVerbTest : public ::testing::TestWithParam<CliCase> {};

// OUT exists before the run: a failed merge leaves it as it was, and no
// temporary file stays behind.
TEST_P(MergeVerbTest, WritesAllOrNothing) {
  const CliCase& c = GetParam();
  Sources sources;
  const fs::path locked = sources.dir.Path() / "locked.pdf";
  RunCommand("qpdf --encrypt secret owner 128 --use-aes=y -- " + ShellQuote(sources.b.string()) +
             " " + ShellQuote(locked.string()));
  // Recognizable contents that are no PDF, so a failed run can be checked for having left the file
  // untouched.
  const fs::path out = sources.dir.Write("out.pdf", "old contents");
  std::string args = c.args;
  // The password files end in a newline, so the cases that use them also need the verb to leave
  // the line end out of the password.
  const std::pair<std::string, fs::path> names[] = {
      {"{a}", sources.a},
      {"{b}", sources.b},
      {"{c}", sources.c},
      {"{locked}", locked},
      {"{missing}", sources.dir.Path() / "gone.pdf"},
      {"{secret}", sources.dir.Write("secret.txt", "secret\n")},
      {"{guess}", sources.dir.Write("guess.txt", "guess\n")}};
  for (const auto& [name, path] : names) {
    // Replaces repeated uses as well. The search starts from the beginning each time and ends
    // because the quoted path does not contain the placeholder it replaces.
    for (std::size_t at; (at = args.find(name)) != std::string::npos;) {
      args.replace(at, name.size(), ShellQuote(path.string()));
    }
  }
  // Runs with English messages because the expected error texts are English.
  const auto result =
      test::CliInEnglish("merge --out " + ShellQuote(out.string()) + " " + args, sources.dir);
  const std::string& errorText = result.err;
  EXPECT_EQ(result.exitCode, c.exitCode) << errorText;
  for (const std::string& text : c.errorHas) {
    std::string expected = text;
    // The comparison is with the whole text, and the path goes in without shell quotes, as the
    // error output prints it.
    for (const auto& [name, path] : names) {
      if (expected == name) expected = path.string();
    }
    EXPECT_NE(errorText.find(expected), std::string::npos) << errorText;
  }
  // Failure is judged by the old contents alone, success by qpdf, the page labels and the presence
  // of an outline.
  if (c.exitCode != 0) {
    EXPECT_EQ(test::ReadFile(out), "old contents");
  } else {
    EXPECT_TRUE(QpdfAccepts(out.string()));
    EXPECT_EQ(TrimmedPageTexts(out), c.pages);
    EXPECT_EQ(!OutlinesOf(out).empty(), c.outlines);
  }
  // Runs after success and failure alike: neither may leave a file with .tmp in its name beside
  // OUT.
  for (const auto& entry : fs::directory_iterator(sources.dir.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

// Exit code 1 stands for an input that cannot be merged, 2 for a wrong command line, which also
// prints the usage. In WithOutlines the first file c.pdf has no outline, so the one in OUT has to
// come from a.pdf. MissingInput and MissingBase put the missing file in the middle and at the end,
// because the last file is loaded as the base by a different step.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeVerbTest,
    ::testing::Values(
        // The output keeps the first file's outline (a.pdf has one).
        CliCase{"InListOrder", "{a} {b} {c}", 0, {"a1", "a2", "b1", "b2", "b3", "c1"}, {}, true},
        CliCase{"WithOutlines", "{c} --outlines {a}", 0, {"c1", "a1", "a2"}, {}, true},
        CliCase{"ProtectedWithItsPasswordAskedUnprotected",
                "{a} {locked} --password-file {secret} {c} --unprotected",
                0,
                {"a1", "a2", "b1", "b2", "b3", "c1"},
                {},
                true},
        // The output would drop the protection of an input: refused.
        CliCase{"ProtectedAfterAPlainFirstIsRefused",
                "{a} {locked} --password-file {secret} {c}",
                1,
                {},
                {"{locked}", "its protection differs"}},
        CliCase{"ProtectedWithoutPassword",
                "{a} {locked} {c}",
                1,
                {},
                {"{locked}", "Encrypted PDF: Password required for loading"}},
        CliCase{"ProtectedWithWrongPassword",
                "{a} {locked} {c} --password-file {guess}",
                1,
                {},
                {"{locked}", "Encrypted PDF: wrong password"}},
        CliCase{"MissingInput", "{a} {missing} {c}", 1, {}, {"{missing}", ": cannot open: No such file or directory"}},
        CliCase{"MissingBase", "{a} {missing}", 1, {}, {"{missing}"}},
        CliCase{"NoInput", "", 2, {}, {"usage"}},
        CliCase{"UnknownOption", "{a} --fast", 2, {}, {"usage"}}),
    [](const auto& info) { return info.param.name; });

// ----------------------------------------------------------- the corpus

// Every readable file of the corpus (017 has no page tree any reader
// agrees on), the protected one with its password, merged into one file.
TEST(MergeCorpus, EveryFileInOrder) {
  // The argument lists name prefixes to leave out.
  const std::vector<fs::path> files = test::CorpusFiles({"017-"});
  if (files.empty()) GTEST_SKIP() << "corpus not present";
  const std::string kProtected = "005-libreoffice-writer-password--libreoffice-writer-password.pdf";
  // Shared by the password handler and the outside tools, so the merge and the expected values
  // open the protected file in the same way.
  const auto passwordOf = [&](const fs::path& file) {
    return file.filename() == kProtected ? std::string("openpassword") : std::string();
  };
  TgtPDFDocument doc;
  doc.SetMergeOptions(moIncludeOutlines);
  // Answers once, and just for the known protected file. A refused password, or a question about
  // another file, ends the merge with an exception, so no file's pages can go missing quietly.
  doc.OnPassword = [&](TgtPDFDocument&, std::string& password, bool& cont, int tries) {
    password = passwordOf(doc.GetMergeFileName());
    cont = tries == 0 && !password.empty();
  };
  doc.MergeDocs(files);
  TempDir dir;
  const fs::path out = SaveMerged(doc, dir, "corpus.pdf");
  EXPECT_TRUE(QpdfAccepts(out.string()));

  // The expected text is read from the source files with the same tool and joined in list order.
  // Unlike the labels above it is compared with its whitespace, so shifted or lost text on a page
  // shows up.
  std::vector<std::string> expected;
  for (const fs::path& file : files) {
    const auto pages = PageTexts(file.string(), passwordOf(file));
    expected.insert(expected.end(), pages.begin(), pages.end());
  }
  int pageCount = 0;
  // Counted by qpdf on both sides, independent of the text extraction.
  for (const fs::path& file : files) pageCount += QpdfPageCount(file.string(), passwordOf(file));
  EXPECT_EQ(QpdfPageCount(out.string()), pageCount);
  const auto merged = PageTexts(out.string());
  // Must stop the test on a mismatch, since the loop below uses one index for both lists.
  ASSERT_EQ(merged.size(), expected.size());
  for (std::size_t i = 0; i < merged.size(); ++i)
    EXPECT_EQ(merged[i], expected[i]) << "page " << i + 1;
}

}  // namespace
}  // namespace rotulix::pdf
