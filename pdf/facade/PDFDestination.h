#pragma once

namespace rotulix::pdf {

// How a viewer shows the page a destination names.
enum class TgtDestinationType { dtXYZ, dtFit, dtFitH, dtFitV, dtFitR, dtFitB, dtFitBH, dtFitBV };

// A place in the document: a page (1 is the first) and a view of it. Top
// is the top of the destination's rectangle in points from the page's top
// edge; -1 (the default) puts the view just above the page.
struct TgtPDFDestination {
  int PageNo = 1;
  TgtDestinationType DestinationType = TgtDestinationType::dtFitH;
  double Top = -1;
};

}  // namespace rotulix::pdf
