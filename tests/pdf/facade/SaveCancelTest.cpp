// A save its caller cancels between two objects: it stops at once with
// ExSaveCancelled and leaves no file behind, on every save path.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "pdf/bytes/PDExceptions.h"
#include "pdf/document/PDDocument.h"
#include "pdf/facade/PDFDocument.h"
#include "tests/pdf/document/DocumentFixtures.h"
#include "tests/support/TempFiles.h"

namespace rotulix::pdf {
namespace {

namespace fs = std::filesystem;

// Runs each save path twice on one 40-page source. The first save gets a check that returns false
// and only counts how often it is asked; the second gets one that returns true, meaning cancel,
// halfway through that count. Taking the cancel point from the path's own count keeps the test
// independent of how many objects a path writes.
struct SavePath {
  const char* name;
  // Saves source into target, asking check between objects.
  std::function<void(const fs::path& source, const fs::path& target,
                     const TgtPDSaveCancelCheck& check)>
      save;
};

const SavePath kPaths[] = {
    {"facade, full save",
     [](const fs::path& source, const fs::path& target, const TgtPDSaveCancelCheck& check) {
       TgtPDFDocument doc;
       doc.SetSaveCancelCheck(check);
       doc.LoadFromFile(source);
       doc.SaveToFile(target);
     }},
    {"facade, identical objects once",
     [](const fs::path& source, const fs::path& target, const TgtPDSaveCancelCheck& check) {
       TgtPDFDocument doc;
       doc.SetSaveCancelCheck(check);
       doc.SetStoreIdenticalObjectsOnce(true);
       doc.LoadFromFile(source);
       // Copies of all the pages give the save identical objects to store once.
       doc.AppendPageCopies(1, doc.GetPageCount());
       doc.SaveToFile(target);
     }},
    {"document, to a file",
     [](const fs::path& source, const fs::path& target, const TgtPDSaveCancelCheck& check) {
       TgtPDDocument doc;
       doc.LoadDocument(source);
       doc.SaveDocument(target, TgtPDSaveFlags{}, check);
     }},
};

TEST(SaveCancelTest, ACancelledSaveStopsBetweenObjectsAndLeavesNoFile) {
  test::TempDir folder;
  const fs::path source = folder.Write("source.pdf", test::MarkedDocument(40).Build());
  for (const SavePath& path : kPaths) {
    SCOPED_TRACE(path.name);
    const fs::path whole = folder.Path() / "whole.pdf";
    int asked = 0;
    path.save(source, whole, [&asked] {
      ++asked;
      return false;
    });
    ASSERT_TRUE(fs::exists(whole));
    // With at least 41 askings, stopAt is 20 or more, so the cancel falls well inside the save and
    // not at its start.
    ASSERT_GT(asked, 40) << "the save asks between the objects of every page";

    const fs::path cancelled = folder.Path() / "cancelled.pdf";
    const int stopAt = asked / 2;
    int askedNow = 0;
    try {
      // Only the asking numbered stopAt answers true: of 100 askings, the 50th. A save that went
      // on would raise askedNow past stopAt, which the comparison below catches.
      path.save(source, cancelled, [&] { return ++askedNow == stopAt; });
      ADD_FAILURE() << "the save ran to its end";
    } catch (const ExSaveCancelled& error) {
      EXPECT_STREQ(error.what(), "Save cancelled");
    }
    EXPECT_EQ(askedNow, stopAt) << "the save went on after the cancel";
    EXPECT_FALSE(fs::exists(cancelled));
  }
}

}  // namespace
}  // namespace rotulix::pdf
