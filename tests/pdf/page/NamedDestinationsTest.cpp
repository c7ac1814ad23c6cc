// Named destinations read from hostile catalogs: looping and deep name
// trees end, malformed destinations resolve to nothing.
#include "pdf/page/NamedDestinations.h"

#include <gtest/gtest.h>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDString.h"
#include "pdf/document/PDDocument.h"
#include "pdf/page/PDCatalog.h"
#include "tests/pdf/page/PageTreeFixtures.h"
#include "tests/support/PdfBuilder.h"

namespace rotulix::pdf {
namespace {

// One catalog and one lookup in it. The test itself writes objects 1 to 3, so a case adds its own
// from 10 on and points at the page as 3 0 R.
struct TNamedCase {
  std::string name;
  std::string names;  // the catalog's /Names /Dests value (object 10 on)
  std::vector<std::pair<int, std::string>> objects;
  std::string asked;  // a string destination
  bool resolves;      // to an array whose first element is page 3
};

// Found by gtest through argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const TNamedCase& c, std::ostream* os) {
  *os << c.name;
}

class NamedDestinationsTest : public ::testing::TestWithParam<TNamedCase> {};

TEST_P(NamedDestinationsTest, ResolvesOrGivesNothing) {
  const TNamedCase& c = GetParam();
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R /Names << /Dests " + c.names + " >> >>");
  pdf.Add(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 100 100] >>");
  pdf.Add(3, "<< /Type /Page /Parent 2 0 R >>");
  for (const auto& [number, body] : c.objects) pdf.Add(number, body);
  auto doc = pagetest::LoadBytes(pdf.Build());
  // Built from the catalog dictionary alone; the page tree is not walked for the lookup.
  TgtPDNamedDestinations named(doc->GetCatalog()->GetCatalogDict());
  TgtPDString asked(c.asked, false);
  const TgtPDArray* dest = named.Explicit(&asked);
  if (!c.resolves) {
    EXPECT_EQ(dest, nullptr);
    // Leaves before the checks below, which dereference the result.
    return;
  }
  ASSERT_NE(dest, nullptr);
  ASSERT_GT(dest->GetLength(), 0u);
  // Compares the object number of the reference itself, so the page is identified without being
  // resolved.
  EXPECT_EQ(dest->GetRefObj(0)->ObjNumber(), 3u);
}

// A chain of single-kid nodes ending in one leaf, depth + 1 objects in all. A depth of 2 gives 10
// -> 11 -> 12, with the name in 12.
std::vector<std::pair<int, std::string>> DeepChain(int depth) {
  std::vector<std::pair<int, std::string>> objects;
  for (int i = 0; i < depth; ++i) {
    objects.emplace_back(10 + i, "<< /Kids [" + std::to_string(11 + i) + " 0 R] >>");
  }
  // With a depth of 0 the loop adds nothing and the leaf is object 10, the root that the cases
  // refer to.
  objects.emplace_back(10 + depth, "<< /Names [(far) [3 0 R /Fit]] >>");
  return objects;
}

// The two depth cases build kMaxNameTreeDepth + 6 and kMaxNameTreeDepth nodes, so they lie on
// either side of the bound without fixing the exact node where the search stops. The case name
// becomes part of the test name and must therefore be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamedDestinationsTest,
    ::testing::Values(
        TNamedCase{"InAKid",
                   "10 0 R",
                   {{10, "<< /Kids [11 0 R] >>"}, {11, "<< /Names [(a) [3 0 R /Fit]] >>"}},
                   "a",
                   true},
        TNamedCase{"ThroughADictionaryWithD",
                   "<< /Names [(a) << /D [3 0 R /XYZ 0 0 0] >>] >>",
                   {},
                   "a",
                   true},
        // Kids that lead back to the root: every node is read once.
        TNamedCase{"LoopingKids",
                   "10 0 R",
                   {{10, "<< /Kids [11 0 R] >>"}, {11, "<< /Kids [10 0 R 11 0 R] >>"}},
                   "a",
                   false},
        TNamedCase{"LoopingKidsStillFindTheirNames",
                   "10 0 R",
                   {{10, "<< /Kids [11 0 R 10 0 R] >>"},
                    {11, "<< /Kids [10 0 R] /Names [(a) [3 0 R /Fit]] >>"}},
                   "a",
                   true},
        TNamedCase{"DeeperThanTheBound", "10 0 R",
                   DeepChain(TgtPDNamedDestinations::kMaxNameTreeDepth + 5), "far", false},
        TNamedCase{"WithinTheBound", "10 0 R",
                   DeepChain(TgtPDNamedDestinations::kMaxNameTreeDepth - 1), "far", true},
        // A name that names itself, and one whose value is no destination.
        TNamedCase{"SelfNaming", "<< /Names [(a) (a)] >>", {}, "a", false},
        TNamedCase{"ValueIsANumber", "<< /Names [(a) 7] >>", {}, "a", false},
        TNamedCase{"OddNamesArray", "<< /Names [(a)] >>", {}, "a", false},
        TNamedCase{"Missing", "<< /Names [(b) [3 0 R /Fit]] >>", {}, "a", false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace rotulix::pdf
