// What reading mends is told as warnings: each kind of damage gives its
// kind, the object and the place in the file, and a clean file gives none.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDWarning.h"
#include "pdf/document/PDDocument.h"
#include "tests/support/PdfBuilder.h"

namespace rotulix::pdf {
namespace {

using Kind = TgtPDWarning::Kind;

test::PdfBuilder OnePage(const std::string& pagesNode) {
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, pagesNode);
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>");
  pdf.AddStream(4, "", "0 0 m 10 10 l S");
  return pdf;
}

const char* const kGoodPages = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";

struct DamageCase {
  const char* name;
  std::function<std::string()> bytes;
  std::set<Kind> kinds;
  // The object the first warning of the last kind names (0: none).
  std::uint32_t object;
};

std::ostream& operator<<(std::ostream& out, const DamageCase& c) {
  return out << c.name;
}

const DamageCase kCases[] = {
    {"Clean", [] { return OnePage(kGoodPages).Build(); }, {}, 0},
    {"CrossReferenceCutOff",
     [] {
       const std::string whole = OnePage(kGoodPages).Build();
       return whole.substr(0, whole.find("xref"));
     },
     {Kind::kXRefRebuilt},
     0},
    {"StreamLengthTooLong",
     [] {
       return OnePage(kGoodPages)
           .Add(4, "<< /Length 400 >>\nstream\n0 0 m 10 10 l S\nendstream")
           .Build();
     },
     {Kind::kStreamLengthCorrected},
     4},
    {"StreamLengthMissing",
     [] { return OnePage(kGoodPages).Add(4, "<< >>\nstream\n0 0 m 10 10 l S\nendstream").Build(); },
     {Kind::kStreamLengthCorrected},
     4},
    {"PageCountWrong",
     [] { return OnePage("<< /Type /Pages /Kids [3 0 R] /Count 7 >>").Build(); },
     {Kind::kPageTreeMended},
     2},
    {"KidIsNotADictionary",
     [] { return OnePage("<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>").Add(5, "42").Build(); },
     {Kind::kPageTreeMended},
     2},
    {"ObjectNotWhereTheTableSays",
     [] {
       // The header at the listed offset is damaged, and a scan of the file
       // finds the object nowhere else.
       std::string bytes = OnePage(kGoodPages).Add(5, "<< /Unused true >>").Build();
       bytes.replace(bytes.find("\n5 0 obj") + 1, 7, "5 0 obx");
       return bytes;
     },
     {Kind::kXRefRebuilt, Kind::kObjectIgnored},
     5},
    // A keyword where the value should be is no value: read as null.
    {"BareKeywordForABody",
     [] { return OnePage(kGoodPages).Add(5, "@@ /Unused true >>").Build(); },
     {Kind::kObjectIgnored},
     5},
    // A value followed by more than endobj: the first value is read, and said.
    {"NoEndobjAfterTheValue",
     [] { return OnePage(kGoodPages).Add(5, "<< /Unused true >> strean trailing").Build(); },
     {Kind::kObjectMalformed},
     5},
};

class ReadWarningsTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ReadWarningsTest, EachDamageIsToldByKindObjectAndPlace) {
  const std::string bytes = GetParam().bytes();
  TgtPDDocument doc;
  doc.LoadDocument(std::make_shared<TgtMemoryStream>(bytes));
  EXPECT_EQ(doc.GetPageCount(), 1);
  TgtPDBaseDoc& base = *doc.GetBaseDoc();
  base.ReadEveryObject();

  const TgtPDWarnings& warnings = base.GetWarnings();
  std::set<Kind> kinds;
  for (const TgtPDWarning& warning : warnings.Items()) {
    kinds.insert(warning.kind);
    EXPECT_FALSE(warning.text.empty());
    EXPECT_LT(warning.offset, static_cast<std::int64_t>(bytes.size()));
  }
  EXPECT_EQ(kinds, GetParam().kinds);
  EXPECT_EQ(base.WasRepaired(), !GetParam().kinds.empty());
  if (GetParam().kinds.empty()) return;

  const Kind last = *GetParam().kinds.rbegin();
  const auto it = std::find_if(warnings.Items().begin(), warnings.Items().end(),
                               [last](const TgtPDWarning& w) { return w.kind == last; });
  ASSERT_NE(it, warnings.Items().end());
  EXPECT_EQ(it->objNumber, GetParam().object) << DescribeWarning(*it);
  if (it->objNumber != 0) {
    // The offset points into the named object: at its header or, for a
    // stream, at its data.
    const std::string header = std::to_string(it->objNumber) + " 0 ob";
    const std::size_t objectStart = bytes.find("\n" + header) + 1;
    const std::size_t objectEnd = bytes.find("endobj", objectStart);
    EXPECT_GE(it->offset, static_cast<std::int64_t>(objectStart)) << DescribeWarning(*it);
    EXPECT_LT(it->offset, static_cast<std::int64_t>(objectEnd)) << DescribeWarning(*it);
  }
}

INSTANTIATE_TEST_SUITE_P(Damage, ReadWarningsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadWarningsListTest, KeepsEachWarningOnceAndStaysBounded) {
  TgtPDWarnings warnings;
  for (int round = 0; round < 3; ++round) {
    for (std::uint32_t n = 1; n <= TgtPDWarnings::kMaxWarnings + 20; ++n) {
      warnings.Add({Kind::kObjectIgnored, n, 10, "object cannot be read"});
    }
  }
  EXPECT_EQ(warnings.Items().size(), TgtPDWarnings::kMaxWarnings);
  EXPECT_EQ(warnings.Dropped(), 60u);
  EXPECT_EQ(DescribeWarning(warnings.Items().front()),
            "object cannot be read [object-ignored, object 1, offset 10]");
}

}  // namespace
}  // namespace rotulix::pdf
