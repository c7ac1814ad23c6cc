// Copies of a document's own pages (AppendPageCopies): what they share with
// the original, what is their own, and that stamping a copy leaves the
// original as it was; checked in the written file with qpdf and pdftotext.
#include "pdf/core/PDArray.h"
#include "pdf/font/Font.h"
#include "pdf/page/PDPageTree.h"
#include "tests/pdf/page/PageTreeFixtures.h"

namespace rotulix::pdf::pagetest {
namespace {

// Page 2 and 3 sit in a node that gives them a rotation and a media box.
constexpr const char* kShape = "[1 [{/Rotate 90 /MediaBox [0 0 300 400]} 2 3] 4]";

struct CopyCase {
  const char* name;
  int first;
  int count;
  std::vector<int> order;  // labels of every page afterwards
};

class AppendPageCopiesTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(AppendPageCopiesTest, AppendsTheRangeOrNothing) {
  const CopyCase& c = GetParam();
  auto doc = LoadBytes(TreePdf(kShape).Build());
  const int appended = doc->AppendPageCopies(c.first, c.count);
  const int total = static_cast<int>(c.order.size());
  EXPECT_EQ(appended, total - 4);
  EXPECT_EQ(doc->GetPageCount(), total);
  EXPECT_EQ(Labels(*doc, total), c.order);

  const WrittenFile file = Inspect(Save(*doc, c.name));
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  ExpectFlatTree(file, c.order.size());
  EXPECT_EQ(file.textLabels, c.order);
  const auto& kids = file.RootPages().at("/Kids");
  for (int copy = 4; copy < total; ++copy) {
    const auto& written = file.Object(kids.at(copy).get<std::string>());
    const auto& original = file.Object(kids.at(c.first - 1 + copy - 4).get<std::string>());
    EXPECT_NE(kids.at(copy), kids.at(c.first - 1 + copy - 4)) << "a page of its own";
    EXPECT_EQ(written.at("/Contents"), original.at("/Contents")) << "the content is shared";
    const int label = c.order[static_cast<std::size_t>(copy)];
    if (label == 2 || label == 3) {
      // What the original inherits from its node is the copy's own.
      EXPECT_EQ(written.at("/Rotate"), 90);
      EXPECT_EQ(written.at("/MediaBox"), nlohmann::json::parse("[0, 0, 300, 400]"));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppendPageCopiesTest,
    ::testing::Values(CopyCase{"Whole", 1, 4, {1, 2, 3, 4, 1, 2, 3, 4}},
                      CopyCase{"InheritedAttributes", 2, 2, {1, 2, 3, 4, 2, 3}},
                      CopyCase{"LastPage", 4, 1, {1, 2, 3, 4, 4}},
                      CopyCase{"PastTheEnd", 4, 2, {1, 2, 3, 4}},
                      CopyCase{"PageZero", 0, 1, {1, 2, 3, 4}},
                      CopyCase{"NoPages", 1, 0, {1, 2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// Page 1 keeps its content array and its resources in indirect objects,
// page 2 has both in its own dictionary: what a copy must not share.
std::string PagesWithArraysAndResources() {
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 400 400] >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R /Resources 7 0 R >>");
  pdf.Add(4, "<< /Type /Page /Parent 2 0 R /Contents [8 0 R] "
             "/Resources << /Font << /F1 9 0 R >> >> >>");
  pdf.Add(5, "[6 0 R]");
  pdf.AddStream(6, "", "BT /F1 24 Tf 72 300 Td (P1) Tj ET");
  pdf.Add(7, "<< /Font << /F1 9 0 R >> >>");
  pdf.AddStream(8, "", "BT /F1 24 Tf 72 300 Td (P2) Tj ET");
  pdf.Add(9, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>");
  return pdf.Build();
}

TEST(AppendPageCopies, DrawingOnACopyLeavesTheOriginalAsItWas) {
  auto doc = LoadBytes(PagesWithArraysAndResources());
  ASSERT_EQ(doc->AppendPageCopies(1, 2), 2);
  // Both copies drawn on, over the content of page 3 and under that of
  // page 4, in a font the pages do not have yet.
  const TgtFont font("Helvetica", 12, 0, 0);
  for (const auto& [number, mode] : {std::pair{3, TgtPDRenderMode::rmOverLay},
                                     std::pair{4, TgtPDRenderMode::rmUnderLay}}) {
    TgtPDPage* copy = doc->GetPage(number);
    ASSERT_NE(copy, nullptr);
    copy->SetRenderMode(mode);
    copy->TextOut("SELO", font, 10, 10, 0, 0);
  }
  const WrittenFile file = Inspect(Save(*doc, "drawn"));
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  const auto text = RunCommand("pdftotext -q " + ShellQuote(TempPdf("drawn").string()) + " -");
  std::vector<std::string> pages;
  std::istringstream split(text.output);
  for (std::string page; std::getline(split, page, '\f');) pages.push_back(page);
  ASSERT_GE(pages.size(), 4u);
  const char* labels[] = {"P1", "P2", "P1", "P2"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NE(pages[i].find(labels[i]), std::string::npos) << i << ": " << pages[i];
    EXPECT_EQ(pages[i].find("SELO") != std::string::npos, i >= 2) << i << ": " << pages[i];
  }

  // The originals' content arrays and fonts are as they were.
  const auto& kids = file.RootPages().at("/Kids");
  const auto resolve = [&file](const nlohmann::json& value) -> const nlohmann::json& {
    return value.is_string() ? file.Object(value.get<std::string>()) : value;
  };
  for (int original = 0; original < 2; ++original) {
    const auto& page = file.Object(kids.at(original).get<std::string>());
    EXPECT_EQ(resolve(page.at("/Contents")).size(), 1u) << page;
    EXPECT_EQ(resolve(page.at("/Resources")).at("/Font").size(), 1u) << page;
  }
}

// Page 1 has a text annotation with its pop-up (each pointing at the
// other) and a link.
std::string AnnotatedSource() {
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 400 400] >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Annots [5 0 R 6 0 R 7 0 R] >>");
  pdf.AddStream(4, "", "0 0 m 10 10 l S");
  pdf.Add(5, "<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /P 3 0 R /Popup 6 0 R "
             "/Contents (note) >>");
  pdf.Add(6, "<< /Type /Annot /Subtype /Popup /Rect [20 0 120 60] /P 3 0 R /Parent 5 0 R >>");
  pdf.Add(7, "<< /Type /Annot /Subtype /Link /Rect [0 30 10 40] /P 3 0 R "
             "/A << /S /URI /URI (https://example.org) >> >>");
  return pdf.Build();
}

TEST(AppendPageCopies, EachCopyHasItsOwnAnnotationsLinkedToOneAnother) {
  auto doc = LoadBytes(AnnotatedSource());
  ASSERT_EQ(doc->AppendPageCopies(1, 1), 1);
  const WrittenFile file = Inspect(Save(*doc, "annots"));
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  const auto& kids = file.RootPages().at("/Kids");
  ASSERT_EQ(kids.size(), 2u);

  std::vector<std::string> annotRefs[2];
  for (int page = 0; page < 2; ++page) {
    const std::string pageRef = kids.at(page);
    for (const auto& ref : file.Object(pageRef).at("/Annots")) {
      annotRefs[page].push_back(ref);
      EXPECT_EQ(file.Object(ref).at("/P"), pageRef) << ref;
    }
    ASSERT_EQ(annotRefs[page].size(), 3u);
    const auto& note = file.Object(annotRefs[page][0]);
    const auto& popup = file.Object(annotRefs[page][1]);
    EXPECT_EQ(note.at("/Popup"), annotRefs[page][1]);
    EXPECT_EQ(popup.at("/Parent"), annotRefs[page][0]);
    EXPECT_EQ(file.Object(annotRefs[page][2]).at("/A").at("/URI"), "u:https://example.org");
  }
  for (int i = 0; i < 3; ++i) EXPECT_NE(annotRefs[0][i], annotRefs[1][i]);
}

}  // namespace
}  // namespace rotulix::pdf::pagetest
