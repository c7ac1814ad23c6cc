#pragma once

namespace rotulix::pdf {

class TgtDestinationCopies;
class TgtPDDocument;

// Makes target's outline a copy of source's, whose pages target holds as
// copies: every item in its order and nesting, with its title, colour,
// style and open state ("Count"). An item's destination (its "Dest" or its
// GoTo action's "D") becomes the remapped "Dest" (left out when it names no
// copied page); another action is copied as it is. The items target had are
// no longer listed. The walk keeps its own stack and takes an item met
// twice (an outline whose links loop) once.
void ReplaceOutline(TgtPDDocument& target, TgtPDDocument& source,
                    TgtDestinationCopies& destinations);

}  // namespace rotulix::pdf
