// Pages with form fields copied three times into one document, by both
// roads that copy pages (copies of the document's own pages, and imports
// from a second load of the same file, the second of which meets a source
// the first import already stripped): every copy has fields of its own,
// named apart, whatever shape the source's field tree has. qpdf judges the
// written files and reads the fields' full names.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/pdf/page/PageTreeFixtures.h"

namespace rotulix::pdf::pagetest {
namespace {

struct FieldTreeCase {
  const char* name;
  std::string fields;  // the form's /Fields
  // Object 8 is the widget on the page; the other objects of the tree.
  std::string widget;
  std::vector<std::pair<int, std::string>> nodes;
  std::vector<std::string> fullNames;  // of the three copies' fields, sorted
};

std::string FormPdf(const FieldTreeCase& c) {
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields " + c.fields +
                 " /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 4 0 R >> >> >> >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 300 300] >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R /Annots [8 0 R] >>");
  pdf.Add(4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  pdf.Add(8, "<< /Type /Annot /Subtype /Widget /Rect [10 10 200 40] /F 4 " + c.widget + " >>");
  for (const auto& [number, body] : c.nodes) pdf.Add(number, body);
  return pdf.Build();
}

// A chain of nodes 10, 11, ... without names under a top-level "deep",
// with the widget at the bottom.
FieldTreeCase DeepTree(int depth) {
  FieldTreeCase c{"DeepChain", "[10 0 R]", "/Parent " + std::to_string(9 + depth) + " 0 R", {}, {}};
  for (int level = 0; level < depth; ++level) {
    const int number = 10 + level;
    const std::string kid = level + 1 < depth ? std::to_string(number + 1) : "8";
    std::string body = "<< /FT /Tx /Kids [" + kid + " 0 R]";
    if (level == 0) body += " /T (deep) /V (v)";
    if (level > 0) body += " /Parent " + std::to_string(number - 1) + " 0 R";
    c.nodes.emplace_back(number, body + " >>");
  }
  c.fullNames = {"deep", "deep+1", "deep+2"};
  return c;
}

std::vector<FieldTreeCase> Cases() {
  return {
      {"FieldIsTheWidget",
       "[8 0 R]",
       "/FT /Tx /T (nome) /V (Ana)",
       {},
       {"nome", "nome+1", "nome+2"}},
      {"TextStringName",
       "[8 0 R]",
       "/FT /Tx /T <FEFF006E006F006D0065> /V (Ana)",
       {},
       {"nome", "nome+1", "nome+2"}},
      {"KidsLoopBackToTheField",
       "[7 0 R]",
       "/T (a) /Parent 7 0 R",
       {{7, "<< /FT /Tx /T (grupo) /Kids [8 0 R 7 0 R 9 0 R] >>"}, {9, "<< /Kids [7 0 R] >>"}},
       {"grupo+1.a", "grupo+2.a", "grupo.a"}},
      {"ParentLoop",
       "[7 0 R]",
       "/T (a) /Parent 7 0 R",
       {{7, "<< /FT /Tx /T (grupo) /Kids [8 0 R] /Parent 8 0 R >>"}},
       {"grupo+1.a", "grupo+2.a", "grupo.a"}},
      {"KidsThatAreNoFields",
       "[7 0 R 99 0 R 5]",
       "/T (a) /Parent 7 0 R",
       {{7, "<< /FT /Btn /T (b) /V /Yes /Kids [98 0 R 8 0 R 4 0 R (x)] >>"}},
       {"b+1.a", "b+2.a", "b.a"}},
      // A widget the form does not list is left as it is: no field joins,
      // and the copies keep the name.
      {"WidgetOutsideTheForm", "[]", "/FT /Tx /T (solta)", {}, {"solta", "solta", "solta"}},
      DeepTree(3000),
  };
}

// Every field's full name as qpdf reads it, sorted.
std::vector<std::string> FullNames(const fs::path& path) {
  const auto json = nlohmann::json::parse(
      test::RunCommand("qpdf --json --json-key=acroform " + test::ShellQuote(path.string()))
          .output);
  std::vector<std::string> names;
  for (const auto& field : json.at("acroform").at("fields")) names.push_back(field.at("fullname"));
  std::sort(names.begin(), names.end());
  return names;
}

class FormFieldCopiesTest : public ::testing::TestWithParam<FieldTreeCase> {};

TEST_P(FormFieldCopiesTest, EveryCopyHasFieldsOfItsOwn) {
  const FieldTreeCase& c = GetParam();
  const std::string bytes = FormPdf(c);

  auto own = LoadBytes(bytes);
  ASSERT_EQ(own->AppendPageCopies(1, 1), 1);
  ASSERT_EQ(own->AppendPageCopies(1, 1), 1);

  auto imported = LoadBytes(bytes);
  auto source = LoadBytes(bytes);
  imported->AppendPages(*source, 1, 1);
  imported->AppendPages(*source, 1, 1);

  for (auto* doc : {own.get(), imported.get()}) {
    SCOPED_TRACE(doc == own.get() ? "page copies" : "imports");
    ASSERT_EQ(doc->GetPageCount(), 3);
    const fs::path written = Save(*doc, doc == own.get() ? "own" : "imported");
    const auto check = test::RunCommand("qpdf --check " + test::ShellQuote(written.string()));
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_EQ(FullNames(written), c.fullNames);
  }
}

INSTANTIATE_TEST_SUITE_P(Trees, FormFieldCopiesTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rotulix::pdf::pagetest
