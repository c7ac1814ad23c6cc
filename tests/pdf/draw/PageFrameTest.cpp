// The frame a label is drawn in: the crop box clipped to the media box,
// turned as displayed, and the "cm" that takes display coordinates there.
#include "pdf/draw/PageFrame.h"

#include <gtest/gtest.h>

namespace rotulix::pdf {
namespace {

// Each row gives the page's boxes and rotation with the expected size and operator, and the loop
// runs every row through FrameOf and ConcatOperator. Size and matrix are checked together because
// a quarter turn swaps width and height and also moves the origin to another corner of the crop
// box.
TEST(PageFrameTest, TheVisibleAreaAsDisplayedAndItsMatrix) {
  struct Case {
    const char* name;
    TgtPageFormat format;
    double width, height;
    const char* concat;
  };
  const TgtPDRect a4(0, 0, 595, 842);
  const TgtPDRect large(0, 0, 700, 950);
  // This box is 612 by 792. Turned 90 it shows as 792 by 612, and "0 1 -1 0 652 60" sends display
  // point (x, y) to (652 - y, 60 + x), so (792, 612) lands on (40, 852).
  const TgtPDRect crop(40, 60, 652, 852);
  const Case cases[] = {
      {"plain", {a4, {}, 0}, 595, 842, "1 0 0 1 0 0 cm\n"},
      {"upper right corner first",
       {TgtPDRect(612, 792, 0, 0), {}, 0},
       612,
       792,
       "1 0 0 1 0 0 cm\n"},
      {"cropped", {large, crop, 0}, 612, 792, "1 0 0 1 40 60 cm\n"},
      {"cropped, turned 90", {large, crop, 90}, 792, 612, "0 1 -1 0 652 60 cm\n"},
      {"cropped, turned 180", {large, crop, 180}, 612, 792, "-1 0 0 -1 652 852 cm\n"},
      {"cropped, turned 270", {large, crop, 270}, 792, 612, "0 -1 1 0 40 852 cm\n"},
      {"crop box larger than the media box",
       {a4, TgtPDRect(0, 0, 1224, 2448), 0},
       595,
       842,
       "1 0 0 1 0 0 cm\n"},
      {"crop box partly outside",
       {a4, TgtPDRect(-20, 100, 300, 2000), 0},
       300,
       742,
       "1 0 0 1 0 100 cm\n"},
      {"crop box beside the media box",
       {a4, TgtPDRect(1000, 1000, 1200, 1200), 0},
       595,
       842,
       "1 0 0 1 0 0 cm\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TgtPageFrame frame = FrameOf(c.format);
    EXPECT_DOUBLE_EQ(frame.width, c.width);
    EXPECT_DOUBLE_EQ(frame.height, c.height);
    EXPECT_EQ(frame.ConcatOperator(), c.concat);
  }
}

}  // namespace
}  // namespace rotulix::pdf
