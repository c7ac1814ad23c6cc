// The catalog: the page tree and the outline root it hands out.
#include "pdf/core/PDIndirectRef.h"
#include "pdf/page/PDCatalog.h"
#include "pdf/page/PDPageTree.h"
#include "tests/pdf/page/PageTreeFixtures.h"

namespace rotulix::pdf::pagetest {
namespace {

// Pages are numbered from 1, and the catalog, the tree and the document must return the same page
// object. The pointer comparison of the two GetPageTree calls shows that the tree is kept and not
// built anew.
TEST(Catalog, PageTreeIsMadeOnceAndServesPages) {
  auto doc = LoadBytes(TreePdf("[1 2]").Build());
  TgtPDCatalog* catalog = doc->GetCatalog();
  ASSERT_NE(catalog, nullptr);
  TgtPDPageTree* tree = catalog->GetPageTree();
  EXPECT_EQ(catalog->GetPageTree(), tree);
  EXPECT_EQ(tree->GetRootDict(), catalog->GetCatalogDict()->LookUp("Pages"));
  EXPECT_EQ(catalog->GetPage(2), tree->GetPage(2));
  EXPECT_EQ(catalog->GetPage(2), doc->GetPage(2));
}

TEST(Catalog, MissingOutlinesAreCreatedOnRequest) {
  auto doc = LoadBytes(TreePdf("[1 2]").Build());
  TgtPDDictionary* catalogDict = doc->GetCatalog()->GetCatalogDict();
  // LookupRefObj returns the entry as stored, without following a reference, while LookUp resolves
  // it. The test uses both below to tell the reference from the dictionary it points to.
  ASSERT_EQ(catalogDict->LookupRefObj("Outlines"), nullptr);

  TgtPDDictionary* outlines = doc->GetCatalog()->GetBookmarkRoot();
  ASSERT_NE(outlines, nullptr);
  EXPECT_EQ(outlines->GetLength(), 0u);
  // The new dictionary must be an object of its own, with the catalog holding a reference to its
  // number.
  EXPECT_FALSE(outlines->IsDirect());
  const TgtPDBaseObject* entry = catalogDict->LookupRefObj("Outlines");
  ASSERT_TRUE(entry && entry->IsIndirectRef());
  EXPECT_EQ(entry->ObjNumber(), outlines->ObjNumber());
  EXPECT_EQ(catalogDict->LookUp("Outlines"), outlines);
  // A second request finds the entry made by the first and does not create another root.
  EXPECT_EQ(doc->GetCatalog()->GetBookmarkRoot(), outlines);

  const WrittenFile file = Inspect(Save(*doc, "outlines"));
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  // The trailer's Root is a reference in text form, which serves as the key to the written
  // catalog; the Outlines entry is followed in the same way.
  const std::string catalogRef = file.objects.at("trailer").at("value").at("/Root");
  const auto& written = file.Object(catalogRef);
  ASSERT_TRUE(written.contains("/Outlines"));
  EXPECT_TRUE(file.Object(written.at("/Outlines").get<std::string>()).is_object());
}

TEST(Catalog, ExistingOutlinesAreReturnedAsTheyAre) {
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 3 0 R /Outlines 5 0 R >>");
  pdf.Add(3, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
  pdf.Add(4, "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 100 100] >>");
  pdf.Add(5, "<< /Type /Outlines /Count 0 >>");
  auto doc = LoadBytes(pdf.Build());
  TgtPDDictionary* outlines = doc->GetCatalog()->GetBookmarkRoot();
  ASSERT_NE(outlines, nullptr);
  EXPECT_EQ(outlines->ObjNumber(), 5u);
  EXPECT_TRUE(outlines->IsDict("Outlines"));
  // The entry still names object 5, so asking for the root did not swap in a new dictionary.
  EXPECT_EQ(doc->GetCatalog()->GetCatalogDict()->LookupRefObj("Outlines")->ObjNumber(), 5u);
}

// The page tree root is written directly inside the catalog here, and the pages have no Parent.
// Pages refer to their parent by reference, so the root needs an object number before the tree can
// be written back.
TEST(Catalog, InlineRootPagesBecomesIndirect) {
  PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages << /Type /Pages /Kids [4 0 R 5 0 R] /Count 2 "
             "/MediaBox [0 0 100 100] >> >>");
  pdf.Add(4, "<< /Type /Page >>");
  pdf.Add(5, "<< /Type /Page /Rotate 90 >>");
  auto doc = LoadBytes(pdf.Build());
  ASSERT_EQ(doc->GetPageCount(), 2);
  TgtPDDictionary* root = doc->GetCatalog()->GetPageTree()->GetRootDict();
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(root->IsDirect());
  EXPECT_TRUE(doc->GetCatalog()->GetCatalogDict()->LookupRefObj("Pages")->IsIndirectRef());
  EXPECT_EQ(doc->GetPage(2)->GetRotate(), 90);
  // Page 1 has no MediaBox of its own: the width 100 comes from the box on the former inline root.
  EXPECT_EQ(doc->GetPage(1)->GetMediaBox()->Width(), 100);

  const WrittenFile file = Inspect(Save(*doc, "inline-root"));
  EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  ExpectFlatTree(file, 2);
}

TEST(Catalog, CatalogWithoutPagesHasNoPages) {
  // Declared before the catalog, so it outlives the object that was given its address. Both owner
  // pointers are null.
  TgtPDDictionary catalogDict(nullptr);
  TgtPDCatalog catalog(&catalogDict, nullptr);
  // The tree object exists even without a Pages entry; its root is null, its count 0, and page
  // requests give null.
  EXPECT_EQ(catalog.GetPageTree()->GetRootDict(), nullptr);
  EXPECT_EQ(catalog.GetPageTree()->GetCount(), 0);
  EXPECT_EQ(catalog.GetPage(1), nullptr);
  EXPECT_EQ(catalog.GetPageTree()->CreatePage(1, TgtPDRect(0, 0, 10, 10)), nullptr);
  catalog.Update();  // nothing to write back, and nothing breaks
  EXPECT_EQ(catalogDict.GetLength(), 0u);
}

}  // namespace
}  // namespace rotulix::pdf::pagetest

namespace rotulix::pdf::pagetest {
namespace {

// The trailer's Root may be wrong, or the catalog it names may have no usable Pages. In both
// situations object 2 still holds the page tree, and the document must find its two pages.
TEST(DocumentPages, ACatalogOrPageTreeAmongTheObjectsServesWhenNoneIsNamed) {
  struct Case {
    const char* name;
    const char* catalog;  // object 1
    int root;             // what the trailer's Root names
  };
  const Case cases[] = {
      {"Root names a missing object", "<< /Type /Catalog /Pages 2 0 R >>", 9},
      {"Root names a page", "<< /Type /Catalog /Pages 2 0 R >>", 3},
      {"catalog without Pages", "<< /Type /Catalog >>", 1},
      {"catalog whose Pages is broken", "<< /Type /Catalog /Pages 42 >>", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PdfBuilder pdf;
    pdf.Add(1, c.catalog);
    pdf.Add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    // Objects 3 and 4 get the labels 1 and 2, so the label check below proves the page order as
    // well as the count.
    for (int page : {3, 4}) {
      pdf.Add(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /TestLabel " +
                        std::to_string(page - 2) + " >>");
    }
    auto doc = LoadBytes(pdf.Build(c.root));
    ASSERT_EQ(doc->GetPageCount(), 2);
    EXPECT_EQ(Labels(*doc, 2), (std::vector<int>{1, 2}));
    const WrittenFile file = Inspect(Save(*doc, "found"));
    EXPECT_EQ(file.checkExit, 0) << file.checkOutput;
  }
}

TEST(DocumentPages, NoPagesWithoutALoadedDocumentOrAfterASave) {
  TgtPDDocument empty;
  EXPECT_EQ(empty.GetPageCount(), 0);
  EXPECT_EQ(empty.GetPage(1), nullptr);
  EXPECT_EQ(empty.CreatePage(1, TgtPDRect(0, 0, 10, 10)), nullptr);
  // These calls return nothing to check; the test is that they come back without touching objects
  // that do not exist.
  empty.DeletePages(1, 1);
  empty.MovePage(0, 1);

  // A save frees the objects; the page calls must not reach them.
  auto doc = LoadBytes(TreePdf("[1 [2 3]]").Build());
  ASSERT_EQ(doc->GetPageCount(), 3);
  Save(*doc, "saved");
  EXPECT_EQ(doc->GetPageCount(), 0);
  EXPECT_EQ(doc->GetPage(1), nullptr);
  EXPECT_EQ(doc->GetPageBaseObject(1), nullptr);
  EXPECT_EQ(doc->CreatePage(1, TgtPDRect(0, 0, 10, 10)), nullptr);
  doc->DeletePage(1);
  doc->MovePage(0, 2);

  // The same document object can be loaded again after a save. The nested Kids array holds three
  // pages, which must come back in the order 1, 2, 3.
  doc->LoadDocument(Save(*LoadBytes(TreePdf("[1 [2 3]]").Build()), "again"));
  EXPECT_EQ(doc->GetPageCount(), 3);
  EXPECT_EQ(Labels(*doc, 3), (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace rotulix::pdf::pagetest
