// A full save that stores objects with equal bytes once: equal fonts,
// images and resource dictionaries of several pages come out as one object,
// while pages, annotations and objects inside reference cycles keep their
// own; the file still passes qpdf and shows the same text.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "pdf/bytes/MemoryStream.h"
#include "pdf/document/PDDocument.h"
#include "pdf/filters/FlateEncode.h"
#include "tests/support/OutsideJudges.h"
#include "tests/support/PdfBuilder.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

using test::RunCommand;
using test::ShellQuote;

// Picture bytes that do not compress away, so that a second copy shows in
// the file size.
std::string Noise(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 2463534242u;
  for (char& c : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    c = static_cast<char>(state);
  }
  return bytes;
}

// Three pages, each with its own copies (equal bytes) of one content
// stream, one font, one image and one resource dictionary, and an
// annotation whose "P" points back at its page (a cycle).
std::string ThreeCopiesPdf(const std::string& imageData) {
  test::PdfBuilder pdf;
  pdf.Add(1, "<< /Type /Catalog /Pages 2 0 R >>");
  pdf.Add(2, "<< /Type /Pages /Kids [10 0 R 20 0 R 30 0 R] /Count 3 >>");
  for (int base : {10, 20, 30}) {
    const std::string n = std::to_string(base);
    const auto ref = [&](int offset) { return std::to_string(base + offset) + " 0 R"; };
    pdf.Add(base, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents " + ref(1) +
                      " /Resources " + ref(2) + " /Annots [" + ref(5) + "] >>");
    pdf.AddStream(base + 1, "",
                  "q 50 0 0 50 100 100 cm /Im1 Do Q BT /F1 12 Tf 20 20 Td (Copy) Tj ET");
    pdf.Add(base + 2, "<< /Font << /F1 " + ref(3) + " >> /XObject << /Im1 " + ref(4) + " >> >>");
    pdf.Add(base + 3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    pdf.AddStream(base + 4,
                  "/Type /XObject /Subtype /Image /Width 32 /Height 32 /ColorSpace /DeviceRGB "
                  "/BitsPerComponent 8 /Filter /FlateDecode",
                  imageData);
    pdf.Add(base + 5, "<< /Type /Annot /Subtype /Square /Rect [1 1 9 9] /P " + ref(0) + " >>");
  }
  return pdf.Build();
}

int ObjectsOfType(const nlohmann::json& objects, const std::string& type) {
  int count = 0;
  for (const auto& [key, object] : objects.items()) {
    if (key.rfind("obj:", 0) != 0) continue;
    const auto& value =
        object.contains("stream") ? object.at("stream").at("dict") : object.at("value");
    if (value.is_object() && value.value("/Type", std::string()) == type) ++count;
    if (value.is_object() && value.value("/Subtype", std::string()) == type) ++count;
  }
  return count;
}

TEST(IdenticalObjectsTest, EqualObjectsAreWrittenOnceAndPagesStayApart) {
  const std::string image = FlateEncode(Noise(32 * 32 * 3));
  test::TempDir dir;
  std::uintmax_t sizes[2] = {};
  for (const bool once : {false, true}) {
    SCOPED_TRACE(once ? "stored once" : "plain");
    TgtPDDocument doc;
    doc.LoadDocument(std::make_shared<TgtMemoryStream>(ThreeCopiesPdf(image)));
    TgtPDSaveFlags flags;
    flags.StoreIdenticalObjectsOnce = once;
    const auto path = dir.Path() / (once ? "once.pdf" : "plain.pdf");
    doc.SaveDocument(path, flags);
    sizes[once] = std::filesystem::file_size(path);

    ASSERT_TRUE(test::QpdfAccepts(path.string()));
    EXPECT_EQ(test::QpdfPageCount(path.string()), 3);
    const auto pages = test::PageTexts(path.string());
    ASSERT_GE(pages.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NE(pages[i].find("Copy"), std::string::npos);
    const auto json = nlohmann::json::parse(
        RunCommand("qpdf --json=2 --json-key=qpdf " + ShellQuote(path.string())).output);
    const auto& objects = json.at("qpdf").at(1);
    const int copies = once ? 1 : 3;
    EXPECT_EQ(ObjectsOfType(objects, "/Font"), copies);
    EXPECT_EQ(ObjectsOfType(objects, "/Image"), copies);
    EXPECT_EQ(ObjectsOfType(objects, "/Page"), 3) << "pages keep their own objects";
    EXPECT_EQ(ObjectsOfType(objects, "/Annot"), 3) << "so do annotations";
    // The three pages still name three different objects.
    const auto list = nlohmann::json::parse(
        RunCommand("qpdf --json --json-key=pages " + ShellQuote(path.string())).output);
    std::set<std::string> pageObjects;
    for (const auto& page : list.at("pages"))
      pageObjects.insert(page.at("object").get<std::string>());
    EXPECT_EQ(pageObjects.size(), 3u);
  }
  EXPECT_LT(sizes[1] + 2 * image.size(), sizes[0] + 512) << "the image is stored once";
}

// An encrypted output cannot tell equal objects apart by their bytes; the
// request is ignored and the file is written whole and sound.
TEST(IdenticalObjectsTest, EncryptedOutputIsWrittenWhole) {
  test::TempDir dir;
  const auto plain = dir.Write("plain.pdf", ThreeCopiesPdf(FlateEncode(Noise(32 * 32 * 3))));
  const auto locked = dir.Path() / "locked.pdf";
  ASSERT_EQ(RunCommand("qpdf --encrypt u o 256 -- " + ShellQuote(plain.string()) + " " +
                       ShellQuote(locked.string()))
                .exitCode,
            0);
  TgtPDDocument doc;
  doc.SetPassword("u");
  doc.LoadDocument(locked);
  TgtPDSaveFlags flags;
  flags.StoreIdenticalObjectsOnce = true;
  const auto out = dir.Path() / "out.pdf";
  doc.SaveDocument(out, flags);
  EXPECT_TRUE(test::QpdfAccepts(out.string(), "u"));
  const auto pages = test::PageTexts(out.string(), "u");
  ASSERT_GE(pages.size(), 3u);
  EXPECT_NE(pages[2].find("Copy"), std::string::npos);
}

}  // namespace
}  // namespace rotulix::pdf
