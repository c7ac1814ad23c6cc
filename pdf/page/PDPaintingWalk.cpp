/*
 * Interprets content streams far enough to tell where marks land, and hands them to the paint
 * callback with a bounding box in default user space. Run reads the operators of one stream and
 * Dispatch applies them to FState, FPath and the text matrices; painting operators build an item
 * that leaves through Emit. Forms re-enter Run through DrawForm, which puts the caller's state
 * back afterwards. The streams of a page share one state, so they must run in order. Failures are
 * counted in FProblems and the walk goes on where it can.
 */
#include "pdf/page/PDPaintingWalk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdf/core/PDArray.h"
#include "pdf/core/PDBaseDoc.h"
#include "pdf/core/PDDictionary.h"
#include "pdf/core/PDName.h"
#include "pdf/core/PDStream.h"
#include "pdf/core/PDString.h"
#include "pdf/page/PDContentReader.h"
#include "pdf/page/PDContentStream.h"
#include "pdf/page/PDContents.h"
#include "pdf/page/PDPaintGeometry.h"
#include "pdf/page/PDResource.h"
#include "pdf/page/PDTextMetrics.h"

namespace rotulix::pdf {

namespace {

// Operators as numbers, so that one switch dispatches them.
constexpr std::uint32_t Op(std::string_view name) {
  // The first letter goes into the lowest byte and the next one above it: "rg" gives 0x72 | 0x67
  // << 8 = 0x6772.
  std::uint32_t key = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    key |= static_cast<std::uint32_t>(static_cast<unsigned char>(name[i])) << (8 * i);
  }
  return key;
}

std::uint32_t OperatorKey(const std::string& name) {
  // The longest operators handled have three letters ("scn", "SCN"). Longer names get 0, a key
  // that no case uses, and end in the default branch.
  return name.size() <= 3 ? Op(name) : 0;
}

TgtPDMatrix Translated(const TgtPDMatrix& m, double tx, double ty) {
  // The shift is measured in the units of m, as it is applied before m: when m scales by 2, tx = 5
  // adds 10 to Dx.
  return TgtPDMatrix(m.M11(), m.M12(), m.M21(), m.M22(), tx * m.M11() + ty * m.M21() + m.Dx(),
                     tx * m.M12() + ty * m.M22() + m.Dy());
}

// An upper bound of how much the matrix stretches any length.
double Stretch(const TgtPDMatrix& m) {
  // At most sqrt(2) times the true largest stretch: a plain scale by 2 gives sqrt(8) = 2.83. A box
  // grown by it can be too large but not too small.
  return std::sqrt(m.M11() * m.M11() + m.M12() * m.M12() + m.M21() * m.M21() + m.M22() * m.M22());
}

TgtPageBox Grown(const TgtPageBox& box, double by) {
  return {box.Left - by, box.Bottom - by, box.Right + by, box.Top + by};
}

bool Finite(double value) {
  return std::isfinite(value);
}

TgtPaintSpace DeviceSpaceNamed(std::string_view name) {
  if (name == "DeviceGray" || name == "G") return TgtPaintSpace::Gray;
  if (name == "DeviceRGB" || name == "RGB") return TgtPaintSpace::RGB;
  if (name == "DeviceCMYK" || name == "CMYK") return TgtPaintSpace::CMYK;
  return TgtPaintSpace::Other;
}

TgtPaintedItem NewItem(TgtPaintKind kind, const TgtPageBox& box) {
  TgtPaintedItem item;
  item.kind = kind;
  item.box = box;
  return item;
}

// What "q" saves and "Q" brings back, copied whole. The text parameters are part of it, but the
// text matrices are members of TImpl, so "Q" leaves them alone.
struct TGraphicsState {
  TgtPDMatrix ctm;
  TgtPaintColour fill;
  TgtPaintColour stroke;
  double lineWidth = 1.0;
  double miterLimit = 10.0;
  int lineJoin = 0;
  // The clip is kept as a bounding box, which may be larger than its real shape. It bounds
  // shadings and nested clips; the boxes of other items are not cut to it.
  bool hasClip = false;
  TgtPageBox clip;
  // Text state.
  const TgtTextMetrics* font = nullptr;
  // The resource name the font was chosen by, passed on with text items. Empty after "gs", which
  // refers to the font object directly.
  std::string fontName;
  double fontSize = 0;
  double charSpacing = 0;
  double wordSpacing = 0;
  double horizontalScale = 1.0;
  double leading = 0;
  double rise = 0;
  int renderMode = 0;
};

// The path being built, in default user space.
struct TPath {
  // Holds the control points of curves too. A Bezier curve stays within the hull of its control
  // points, so the box covers it, though perhaps with room to spare.
  TgtPageBox box;
  bool empty = true;
  bool joins = false;  // some subpath turns a corner whose miter may reach far
  int segments = 0;    // segments of the current subpath
  // Set by "W" and "W*"; the clip itself changes only when PaintPath ends the path.
  bool clipPending = false;

  void Reset() { *this = TPath(); }
};

// Where one run of operators is: the resources names resolve in, the
// top-level stream it belongs to, how deep in forms, and how many saved
// states lie below it (its surplus "Q" cannot reach them).
struct TFrame {
  const TgtPDDictionary* resources = nullptr;
  std::size_t stream = 0;
  int formDepth = 0;
  std::size_t baseSaves = 0;
};

}  // namespace

// The font and form caches are keyed by object address, so the document's objects must stay in
// place while the walker lives.
class TgtPaintingWalk::TImpl {
 public:
  TImpl(TgtPDBaseDoc* doc, TgtPageBox mediaBox, TOnPaint onPaint, TOnUnread onUnread)
      : FDoc(doc),
        FMediaBox(mediaBox),
        FOnPaint(std::move(onPaint)),
        FOnUnread(std::move(onUnread)),
        FUnknownFont(nullptr) {}

  void WalkPage(TgtPDPage& page, std::size_t fromStream);
  void WalkForm(TgtPDStream& form, const TgtPDMatrix& matrix);
  int Problems() const { return FProblems; }

 private:
  std::uint64_t DecodeLimit() const {
    return FDoc ? FDoc->GetMaxDecodedStreamSize() : kDefaultMaxDecodedStreamSize;
  }
  void Unread(const TgtPageBox& box, const TFrame& frame) {
    if (FOnUnread) FOnUnread({box, frame.stream, frame.formDepth});
  }
  void Run(std::string data, const TFrame& frame);
  void Dispatch(TgtPDContentReader& reader, const TFrame& frame);

  // Graphics state.
  void Save();
  void Restore(const TFrame& frame);
  void ConcatMatrix(const TgtPDContentReader& reader);
  void SetExtGState(const TgtPDContentReader& reader, const TFrame& frame);
  TgtPaintSpace SpaceNamed(const std::string* name, const TFrame& frame);
  static TgtPaintColour ColourOf(const TgtPDContentReader& reader, TgtPaintSpace space);

  // Paths.
  void AddPoint(double x, double y);
  void AddRectangle(const TgtPDContentReader& reader);
  void PaintPath(bool fills, bool strokes, const TFrame& frame);

  // Text.
  void SetFont(const std::string* name, double size, const TFrame& frame);
  const TgtTextMetrics* MetricsOf(const TgtPDDictionary* font);
  void NextLine(double tx, double ty);
  void ShowText(const TgtPDBaseObject* operand, const TFrame& frame);
  void ShowBytes(std::string_view bytes, double& x, double& y, double& low, double& high,
                 bool& any);

  // Images, forms, shadings.
  void DrawXObject(const std::string* name, const TFrame& frame);
  void DrawForm(TgtPDStream& form, const TFrame& frame);
  void DrawInlineImage(const TgtPDContentReader& reader, const TFrame& frame);
  void PaintShading(const TFrame& frame);

  void Emit(TgtPaintedItem& item, const TFrame& frame, TgtPDStream* image = nullptr,
            const TgtPDDictionary* inlineImage = nullptr);

  TgtPDBaseDoc* FDoc;
  TgtPageBox FMediaBox;
  TOnPaint FOnPaint;
  TOnUnread FOnUnread;
  int FProblems = 0;

  TGraphicsState FState;
  std::vector<TGraphicsState> FSaved;
  std::size_t FSurplusSaves = 0;  // "q" beyond kMaxSavedStates, still to be matched
  TPath FPath;
  TgtPDMatrix FTextMatrix;
  TgtPDMatrix FLineMatrix;

  // Measures text whose font is missing or unreadable, so that such text still gets a box.
  TgtTextMetrics FUnknownFont;
  // Saved states point at these metrics, so entries must not be removed while a walk runs.
  std::unordered_map<const TgtPDDictionary*, std::unique_ptr<TgtTextMetrics>> FFonts;
  std::unordered_map<const TgtPDStream*, std::shared_ptr<const std::string>> FFormData;
  // The forms now running, outermost first; DrawForm looks here to stop a form from drawing
  // itself.
  std::vector<const TgtPDStream*> FFormsOpen;
  // Bytes of form content run so far, charged per run and not per form. It is not reset between
  // walks.
  std::uint64_t FFormBytes = 0;
};

// ---------------------------------------------------------------- runs

void TgtPaintingWalk::TImpl::WalkPage(TgtPDPage& page, std::size_t fromStream) {
  TgtPDContents* contents = nullptr;
  const TgtPDDictionary* resources = nullptr;
  try {
    contents = page.GetContents();
    if (TgtPDResource* resource = page.GetResource()) resources = resource->GetResourceDict();
  } catch (const std::exception&) {
    ++FProblems;
    return;
  }
  if (!contents) return;
  const std::size_t count = contents->GetStreamCount();
  // FState, FSaved and FPath carry over from stream to stream, so a "q" in one may be closed by a
  // "Q" in a later one. Streams before fromStream are not run, so their settings are not in force.
  for (std::size_t i = fromStream; i < count; ++i) {
    const TFrame frame{resources, i, 0, 0};
    TgtPDContentStream* stream = contents->GetStream(i);
    TgtPDStream* pdStream = stream ? stream->GetPDStream() : nullptr;
    if (!pdStream) {
      ++FProblems;
      continue;
    }
    std::string data;
    try {
      data = pdStream->GetDecodedData(DecodeLimit());
    } catch (const std::exception&) {
      ++FProblems;
      // Where the lost stream would have painted is unknown, so the whole media box is reported.
      Unread(FMediaBox, frame);
      continue;
    }
    Run(std::move(data), frame);
  }
}

void TgtPaintingWalk::TImpl::WalkForm(TgtPDStream& form, const TgtPDMatrix& matrix) {
  // Starts from a fresh state and draws the form as "Do" would from depth 0, so its own items
  // carry form depth 1 and stream 0. There are no outer resources to fall back on: names resolve
  // only through the form's own "Resources".
  FState = TGraphicsState();
  FState.ctm = matrix;
  FSaved.clear();
  FPath.Reset();
  DrawForm(form, TFrame{nullptr, 0, 0, 0});
}

void TgtPaintingWalk::TImpl::Run(std::string data, const TFrame& frame) {
  TgtPDContentReader reader(std::move(data));
  while (reader.Next()) {
    // The try sits inside the loop so that one bad operator costs only itself. Standard exceptions
    // thrown by the paint callback end up here too and count as problems.
    try {
      Dispatch(reader, frame);
    } catch (const std::exception&) {
      ++FProblems;  // a resource that could not be read: the operator is passed over
    }
  }
  FProblems += reader.Problems();
}

// State parameters pass their current value to Number as the fallback, so an operator without its
// operand leaves them as they were.
void TgtPaintingWalk::TImpl::Dispatch(TgtPDContentReader& reader, const TFrame& frame) {
  switch (OperatorKey(reader.Operator())) {
    // Graphics state.
    case Op("q"):
      Save();
      break;
    case Op("Q"):
      Restore(frame);
      break;
    case Op("cm"):
      ConcatMatrix(reader);
      break;
    case Op("w"):
      FState.lineWidth = std::abs(reader.Number(0, FState.lineWidth));
      break;
    case Op("M"):
      // A miter is never shorter than the line is wide, so a limit below 1 has no meaning.
      FState.miterLimit = std::max(1.0, reader.Number(0, FState.miterLimit));
      break;
    case Op("j"):
      FState.lineJoin = static_cast<int>(reader.Number(0, FState.lineJoin));
      break;
    case Op("gs"):
      SetExtGState(reader, frame);
      break;
    // Colours.
    case Op("g"):
      FState.fill = ColourOf(reader, TgtPaintSpace::Gray);
      break;
    case Op("G"):
      FState.stroke = ColourOf(reader, TgtPaintSpace::Gray);
      break;
    case Op("rg"):
      FState.fill = ColourOf(reader, TgtPaintSpace::RGB);
      break;
    case Op("RG"):
      FState.stroke = ColourOf(reader, TgtPaintSpace::RGB);
      break;
    case Op("k"):
      FState.fill = ColourOf(reader, TgtPaintSpace::CMYK);
      break;
    case Op("K"):
      FState.stroke = ColourOf(reader, TgtPaintSpace::CMYK);
      break;
    case Op("cs"):
      // Choosing a space also resets the colour. The space stays in FState, and "sc" or "scn"
      // reads its components by it.
      FState.fill = TgtPaintColour::InitialOf(SpaceNamed(reader.Name(0), frame));
      break;
    case Op("CS"):
      FState.stroke = TgtPaintColour::InitialOf(SpaceNamed(reader.Name(0), frame));
      break;
    case Op("sc"):
    case Op("scn"):
      FState.fill = ColourOf(reader, FState.fill.space);
      break;
    case Op("SC"):
    case Op("SCN"):
      FState.stroke = ColourOf(reader, FState.stroke.space);
      break;
    // Paths.
    case Op("m"):
      // Only the segment count starts again; box and joins describe the whole path until it is
      // painted.
      FPath.segments = 0;
      AddPoint(reader.Number(0), reader.Number(1));
      break;
    case Op("l"):
      // Two segments in a row meet at a corner: after "m", the first "l" is a plain line and the
      // second sets joins.
      if (++FPath.segments > 1) FPath.joins = true;
      AddPoint(reader.Number(0), reader.Number(1));
      break;
    case Op("c"):
      if (++FPath.segments > 1) FPath.joins = true;
      AddPoint(reader.Number(0), reader.Number(1));
      AddPoint(reader.Number(2), reader.Number(3));
      AddPoint(reader.Number(4), reader.Number(5));
      break;
    case Op("v"):
    case Op("y"):
      if (++FPath.segments > 1) FPath.joins = true;
      // The control point these operators leave out equals the current point for "v" and the end
      // point for "y", so the box holds it anyway.
      AddPoint(reader.Number(0), reader.Number(1));
      AddPoint(reader.Number(2), reader.Number(3));
      break;
    case Op("re"):
      AddRectangle(reader);
      break;
    case Op("h"):
      // Closing leads back to the start and makes a corner even after a single segment. The count
      // is then cleared, since later segments belong to a new subpath.
      if (FPath.segments > 0) FPath.joins = true;
      FPath.segments = 0;
      break;
    case Op("W"):
    case Op("W*"):
      FPath.clipPending = true;
      break;
    case Op("S"):
    case Op("s"):
      // The lower-case form closes the subpath before stroking, which adds a corner just as "h"
      // does.
      if (reader.Operator() == "s" && FPath.segments > 0) FPath.joins = true;
      PaintPath(false, true, frame);
      break;
    case Op("f"):
    case Op("F"):
    case Op("f*"):
      PaintPath(true, false, frame);
      break;
    case Op("B"):
    case Op("B*"):
    case Op("b"):
    case Op("b*"):
      if (reader.Operator()[0] == 'b' && FPath.segments > 0) FPath.joins = true;
      PaintPath(true, true, frame);
      break;
    case Op("n"):
      PaintPath(false, false, frame);
      break;
    // Text.
    case Op("BT"):
      FTextMatrix = TgtPDMatrix();
      FLineMatrix = TgtPDMatrix();
      break;
    case Op("Tf"):
      SetFont(reader.Name(0), reader.Number(1, FState.fontSize), frame);
      break;
    case Op("Tc"):
      FState.charSpacing = reader.Number(0, FState.charSpacing);
      break;
    case Op("Tw"):
      FState.wordSpacing = reader.Number(0, FState.wordSpacing);
      break;
    case Op("Tz"):
      // The operand is a percentage, so 50 becomes 0.5. The fallback is multiplied by 100 first so
      // that the division gives the current value back.
      FState.horizontalScale = reader.Number(0, FState.horizontalScale * 100) / 100.0;
      break;
    case Op("TL"):
      FState.leading = reader.Number(0, FState.leading);
      break;
    case Op("Ts"):
      FState.rise = reader.Number(0, FState.rise);
      break;
    case Op("Tr"):
      FState.renderMode = static_cast<int>(reader.Number(0, FState.renderMode));
      break;
    case Op("Td"):
      NextLine(reader.Number(0), reader.Number(1));
      break;
    case Op("TD"):
      // "0 -14 TD" sets a leading of 14, by which a later "T*" moves down again.
      FState.leading = -reader.Number(1);
      NextLine(reader.Number(0), reader.Number(1));
      break;
    case Op("Tm"):
      // Replaces both text matrices instead of adding to them.
      FLineMatrix = TgtPDMatrix(reader.Number(0, 1), reader.Number(1), reader.Number(2),
                                reader.Number(3, 1), reader.Number(4), reader.Number(5));
      FTextMatrix = FLineMatrix;
      break;
    case Op("T*"):
      NextLine(0, -FState.leading);
      break;
    case Op("Tj"):
    case Op("TJ"):
      if (reader.OperandCount() > 0) ShowText(reader.Operands().back().get(), frame);
      break;
    case Op("'"):
      NextLine(0, -FState.leading);
      if (reader.OperandCount() > 0) ShowText(reader.Operands().back().get(), frame);
      break;
    case Op("\""):
      // The operands are word spacing, character spacing and string; both spacings stay set for
      // later text.
      FState.wordSpacing = reader.Number(0, FState.wordSpacing);
      FState.charSpacing = reader.Number(1, FState.charSpacing);
      NextLine(0, -FState.leading);
      if (reader.OperandCount() > 0) ShowText(reader.Operands().back().get(), frame);
      break;
    // Images, forms, shadings.
    case Op("Do"):
      DrawXObject(reader.Name(0), frame);
      break;
    case Op("BI"):
      DrawInlineImage(reader, frame);
      break;
    case Op("sh"):
      PaintShading(frame);
      break;
    default:
      break;  // marked content, compatibility sections, dashes, intents and the like
  }
}

// ---------------------------------------------------------- graphics state

void TgtPaintingWalk::TImpl::Save() {
  // Beyond the limit a "q" is only counted, which bounds the memory. Restore works off that count
  // first to keep the pairs matched: after two surplus saves, the next two "Q" change nothing and
  // the third takes a state back. The problem is counted when the surplus begins, not for each
  // "q".
  if (FSaved.size() >= kMaxSavedStates) {
    ++FSurplusSaves;
    if (FSurplusSaves == 1) ++FProblems;
    return;
  }
  FSaved.push_back(FState);
}

void TgtPaintingWalk::TImpl::Restore(const TFrame& frame) {
  if (FSurplusSaves > 0) {
    --FSurplusSaves;
    return;
  }
  if (FSaved.size() <= frame.baseSaves) return;  // a surplus "Q" restores nothing
  FState = std::move(FSaved.back());
  FSaved.pop_back();
}

void TgtPaintingWalk::TImpl::ConcatMatrix(const TgtPDContentReader& reader) {
  const TgtPDMatrix m(reader.Number(0, 1), reader.Number(1), reader.Number(2), reader.Number(3, 1),
                      reader.Number(4), reader.Number(5));
  const TgtPDMatrix next = FState.ctm.PreMultiply(m);
  // Large factors can overflow. An infinite or NaN entry would spread into later boxes, so such a
  // matrix is dropped and the old one stays.
  if (!Finite(next.M11()) || !Finite(next.M12()) || !Finite(next.M21()) || !Finite(next.M22()) ||
      !Finite(next.Dx()) || !Finite(next.Dy())) {
    ++FProblems;
    return;
  }
  FState.ctm = next;
}

// Takes only the entries that boxes and text depend on: line width, miter limit, line join and
// font. A number entry of the wrong type leaves the current value in place.
void TgtPaintingWalk::TImpl::SetExtGState(const TgtPDContentReader& reader, const TFrame& frame) {
  const std::string* name = reader.Name(0);
  const auto* states =
      frame.resources ? frame.resources->LookUpAs<TgtPDDictionary>("ExtGState") : nullptr;
  const auto* state = states && name ? states->LookUpAs<TgtPDDictionary>(*name) : nullptr;
  if (!state) {
    ++FProblems;
    return;
  }
  if (const TgtPDBaseObject* lw = state->LookUp("LW"); lw && lw->IsNumber()) {
    FState.lineWidth = std::abs(lw->GetNumber());
  }
  if (const TgtPDBaseObject* ml = state->LookUp("ML"); ml && ml->IsNumber()) {
    FState.miterLimit = std::max(1.0, ml->GetNumber());
  }
  if (const TgtPDBaseObject* lj = state->LookUp("LJ"); lj && lj->IsNumber()) {
    FState.lineJoin = static_cast<int>(lj->GetNumber());
  }
  if (const auto* font = state->LookUpAs<TgtPDArray>("Font"); font && font->GetLength() == 2) {
    FState.font = MetricsOf(As<TgtPDDictionary>(font->Get(0)));
    FState.fontName.clear();
    if (const TgtPDBaseObject* size = font->Get(1); size && size->IsNumber()) {
      FState.fontSize = size->GetNumber();
    }
  }
}

TgtPaintSpace TgtPaintingWalk::TImpl::SpaceNamed(const std::string* name, const TFrame& frame) {
  if (!name) {
    ++FProblems;
    return TgtPaintSpace::Other;
  }
  const TgtPaintSpace device = DeviceSpaceNamed(*name);
  // "Pattern" needs no entry in the resources, so it returns before the lookup and counts no
  // problem.
  if (device != TgtPaintSpace::Other || *name == "Pattern") return device;
  const auto* spaces =
      frame.resources ? frame.resources->LookUpAs<TgtPDDictionary>("ColorSpace") : nullptr;
  const TgtPDBaseObject* space = spaces ? spaces->LookUp(*name) : nullptr;
  if (!space) {
    ++FProblems;
    return TgtPaintSpace::Other;
  }
  const auto* alias = As<TgtPDName>(space);
  // A resource may just rename a device space: an entry that is the name DeviceRGB gives RGB.
  // Entries of another type, such as an ICCBased array, give Other.
  return alias ? DeviceSpaceNamed(alias->GetValue()) : TgtPaintSpace::Other;
}

TgtPaintColour TgtPaintingWalk::TImpl::ColourOf(const TgtPDContentReader& reader,
                                                TgtPaintSpace space) {
  double components[4];
  const std::size_t count = reader.OperandCount();
  // Must come before the loop, because components has room for four values. With Other, Of returns
  // without reading the array, which is still unfilled here.
  if (count > 4) return TgtPaintColour::Of(TgtPaintSpace::Other, components, 0);
  for (std::size_t i = 0; i < count; ++i) {
    if (!reader.Operands()[i]->IsNumber()) {
      return TgtPaintColour::Of(TgtPaintSpace::Other, components, 0);  // a pattern's name
    }
    components[i] = reader.Number(i);
  }
  // For a count that does not fit, as in "1 1 rg", Of answers with the space Other. Left like
  // that, a following "sc" with three numbers would no longer be read as RGB.
  TgtPaintColour colour = TgtPaintColour::Of(space, components, count);
  colour.space = space;  // a bad count paints as ink, but the space stays set
  return colour;
}

// ------------------------------------------------------------------ paths

void TgtPaintingWalk::TImpl::AddPoint(double x, double y) {
  double ux, uy;
  // Points are transformed as they arrive, under the matrix of that moment, so a later "cm" does
  // not move them.
  TransformPoint(FState.ctm, x, y, ux, uy);
  if (!Finite(ux) || !Finite(uy)) return;
  ExtendBox(FPath.box, FPath.empty, ux, uy);
}

void TgtPaintingWalk::TImpl::AddRectangle(const TgtPDContentReader& reader) {
  const double x = reader.Number(0);
  const double y = reader.Number(1);
  const double w = reader.Number(2);
  const double h = reader.Number(3);
  // Under a rotated or skewed matrix any corner can be the outermost, so all four are added.
  // Negative widths and heights need no special case.
  AddPoint(x, y);
  AddPoint(x + w, y);
  AddPoint(x, y + h);
  AddPoint(x + w, y + h);
  FPath.segments = 0;  // right-angled corners only
}

void TgtPaintingWalk::TImpl::PaintPath(bool fills, bool strokes, const TFrame& frame) {
  // Painting should not be limited by the new clip, and setting it first does no such thing: Emit
  // does not pass the clip on, and the item's box is not cut to it.
  if (FPath.clipPending && !FPath.empty) {
    FState.clip = FState.hasClip ? IntersectBoxes(FState.clip, FPath.box) : FPath.box;
    FState.hasClip = true;
  }
  if ((fills || strokes) && !FPath.empty) {
    TgtPaintedItem item = NewItem(TgtPaintKind::Path, FPath.box);
    if (strokes) {
      // Half the line width reaches beyond the path; a square cap or a
      // right-angled corner reaches that far along a diagonal, a miter at
      // a sharp corner as far as the miter limit allows.
      const double reach = FPath.joins && FState.lineJoin == 0
                               ? std::max(std::sqrt(2.0), FState.miterLimit)
                               : std::sqrt(2.0);
      // With line width 2 and the identity matrix, a path without joins grows by 1 * 1.414 * 1.414
      // = 2; one with miter joins and a limit of 10 grows by 1 * 10 * 1.414 = 14.1.
      item.box = Grown(item.box, FState.lineWidth / 2 * reach * Stretch(FState.ctm));
    }
    item.fills = fills;
    item.strokes = strokes;
    // Only colours in use are asked: a white fill counts as only white even while the stroke
    // colour is black, as long as nothing is stroked.
    item.onlyWhite = (!fills || FState.fill.white) && (!strokes || FState.stroke.white);
    Emit(item, frame);
  }
  // Done for "n" and for empty paths too, so that a pending clip cannot carry over to the next
  // path.
  FPath.Reset();
}

// ------------------------------------------------------------------- text

void TgtPaintingWalk::TImpl::SetFont(const std::string* name, double size, const TFrame& frame) {
  // Size and name are set even when the font is not found; the text is then measured with
  // FUnknownFont but reported under the name asked for.
  FState.fontSize = size;
  FState.fontName = name ? *name : std::string();
  const auto* fonts =
      frame.resources ? frame.resources->LookUpAs<TgtPDDictionary>("Font") : nullptr;
  const auto* font = fonts && name ? fonts->LookUpAs<TgtPDDictionary>(*name) : nullptr;
  if (!font) ++FProblems;
  FState.font = MetricsOf(font);
}

const TgtTextMetrics* TgtPaintingWalk::TImpl::MetricsOf(const TgtPDDictionary* font) {
  if (!font) return &FUnknownFont;
  auto it = FFonts.find(font);
  if (it == FFonts.end()) {
    std::unique_ptr<TgtTextMetrics> metrics;
    try {
      metrics = std::make_unique<TgtTextMetrics>(font);
    } catch (const std::exception&) {
      // A font that fails is not cached, so it is tried and counted again each time it is chosen.
      ++FProblems;
      return &FUnknownFont;
    }
    it = FFonts.emplace(font, std::move(metrics)).first;
  }
  return it->second.get();
}

void TgtPaintingWalk::TImpl::NextLine(double tx, double ty) {
  // Line moves start from the beginning of the current line and not from where the last string
  // ended, which is why the line matrix is kept apart from the text matrix.
  FLineMatrix = Translated(FLineMatrix, tx, ty);
  FTextMatrix = FLineMatrix;
}

// Walks the glyphs of bytes from (x, y) in text space (before the text
// matrix), widening [low, high] to the ink along the writing direction.
void TgtPaintingWalk::TImpl::ShowBytes(std::string_view bytes, double& x, double& y, double& low,
                                       double& high, bool& any) {
  const TgtTextMetrics& font = FState.font ? *FState.font : FUnknownFont;
  const double size = FState.fontSize;
  const double scale = FState.horizontalScale;
  const bool twoBytes = font.TwoByteCodes();
  const std::size_t step = twoBytes ? 2 : 1;
  for (std::size_t i = 0; i < bytes.size(); i += step) {
    std::uint32_t code = static_cast<unsigned char>(bytes[i]);
    if (twoBytes) {
      // The high byte comes first: 0x01 0x41 is code 0x0141. An odd last byte is completed with 0.
      code = code << 8 | (i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0);
    }
    // Word spacing belongs to the single-byte code 32 alone, so two-byte fonts never get it.
    const double spacing =
        FState.charSpacing + (!twoBytes && code == 32 ? FState.wordSpacing : 0.0);
    any = true;
    if (font.Vertical()) {
      // Vertical glyphs stand about their origin and advance 1 em down.
      low = std::min({low, y - std::abs(size) * 1.1});
      high = std::max({high, y + std::abs(size) * 1.1});
      // Spacing is added to a downward advance and so shortens it: size 12 with spacing 1 moves y
      // by -11.
      y -= size - spacing;
      continue;
    }
    const double width = font.Width(code);
    // Ink may stick out beyond the advance width, so the font's reaches widen the span.
    const double left = x + font.LeftReach() * size * scale;
    const double right = x + std::max(width, font.RightReach()) * size * scale;
    // Both ends go into min and max because a negative size or scale swaps left and right.
    low = std::min({low, left, right});
    high = std::max({high, left, right});
    // Width 0.5, size 12, spacing 1 and scale 1 advance x by 7; at scale 0.5 it is 3.5, as the
    // scale covers the spacing too.
    x += (width * size + spacing) * scale;
  }
}

void TgtPaintingWalk::TImpl::ShowText(const TgtPDBaseObject* operand, const TFrame& frame) {
  // Storing the substitute font keeps the next strings from being counted again, until a "Q"
  // brings back a state without a font.
  if (!FState.font) {
    ++FProblems;  // text before any font was chosen
    FState.font = &FUnknownFont;
  }
  const TgtTextMetrics& font = *FState.font;
  // The pen starts at 0 and so do low and high, so the box takes in the starting point even when
  // the ink begins further on.
  double x = 0;
  double y = 0;
  double low = 0;
  double high = 0;
  bool any = false;
  auto showString = [&](const TgtPDString& string) {
    if (string.IsHexString()) {
      const std::string bytes = string.GetBytes();
      ShowBytes(bytes, x, y, low, high, any);
    } else {
      ShowBytes(string.GetString(), x, y, low, high, any);
    }
  };
  if (const auto* string = As<TgtPDString>(operand)) {
    showString(*string);
  } else if (const auto* array = As<TgtPDArray>(operand)) {
    for (std::size_t i = 0; i < array->GetLength(); ++i) {
      const TgtPDBaseObject* element = array->Get(i);
      if (const auto* part = As<TgtPDString>(element)) {
        showString(*part);
      } else if (element && element->IsNumber()) {
        // Numbers are thousandths of the font size and are subtracted: -500 at size 12 gives a
        // shift of -6 and moves the pen 6 forward.
        const double shift = element->GetNumber() / 1000.0 * FState.fontSize;
        if (font.Vertical()) {
          y -= shift;
        } else {
          x -= shift * FState.horizontalScale;
        }
      }
    }
  } else {
    ++FProblems;
    return;
  }
  // Text space reaches default user space through the text matrix, then
  // the current matrix.
  const TgtPDMatrix textToUser = FState.ctm.PreMultiply(FTextMatrix);
  if (any) {
    TgtPageBox local;
    if (font.Vertical()) {
      const double em = std::abs(FState.fontSize);
      local = OrderedBox(-em + FState.rise, low, em + FState.rise, high);
    } else {
      // A negative font size puts the descent above the ascent, so the corners have to be sorted.
      local = OrderedBox(low, FState.rise + font.Descent() * FState.fontSize, high,
                         FState.rise + font.Ascent() * FState.fontSize);
    }
    TgtPaintedItem item =
        NewItem(TgtPaintKind::Text,
                TransformBox(textToUser, local.Left, local.Bottom, local.Right, local.Top));
    const int mode = FState.renderMode;
    const bool fills = mode == 0 || mode == 2 || mode == 4 || mode == 6;
    const bool strokes = mode == 1 || mode == 2 || mode == 5 || mode == 6;
    // The line width is in user space and not in text space, so the box is grown after the
    // transform and by the current matrix alone.
    if (strokes) item.box = Grown(item.box, FState.lineWidth / 2 * Stretch(FState.ctm));
    item.resource = FState.fontName;
    // Modes 3 and 7 paint nothing visible and count as only white whatever the colours. Asking for
    // fills or strokes keeps a mode outside 0 to 7, which has neither, from passing as white.
    item.onlyWhite =
        mode == 3 || mode == 7 ||
        ((fills || strokes) && (!fills || FState.fill.white) && (!strokes || FState.stroke.white));
    item.fills = fills;
    item.strokes = strokes;
    Emit(item, frame);
  }
  // Needed even when no glyph was shown, since an array may hold only numbers. The line matrix
  // stays, so the next line still starts below this one.
  FTextMatrix = Translated(FTextMatrix, x, y);
}

// ------------------------------------------------- images, forms, shadings

void TgtPaintingWalk::TImpl::DrawXObject(const std::string* name, const TFrame& frame) {
  const auto* xobjects =
      frame.resources ? frame.resources->LookUpAs<TgtPDDictionary>("XObject") : nullptr;
  auto* stream = xobjects && name ? xobjects->LookUpAs<TgtPDStream>(*name) : nullptr;
  const TgtPDDictionary* dict = stream ? stream->GetDict() : nullptr;
  if (!dict) {
    ++FProblems;
    return;
  }
  const std::string subtype = dict->LookUpName("Subtype");
  if (subtype == "Image") {
    // An image fills the unit square, so the matrix alone gives its place and size: scales of 200
    // and 100 make a 200 by 100 box.
    TgtPaintedItem item = NewItem(TgtPaintKind::Image, TransformBox(FState.ctm, 0, 0, 1, 1));
    item.resource = *name;
    Emit(item, frame, stream);
  } else if (subtype == "Form") {
    DrawForm(*stream, frame);
  } else if (subtype != "PS") {
    ++FProblems;
  }
}

void TgtPaintingWalk::TImpl::DrawForm(TgtPDStream& form, const TFrame& frame) {
  const TgtPDDictionary* dict = form.GetDict();
  // The search by address finds loops of any length: when A draws B and B draws A, the second A is
  // refused. The depth limit covers long chains of different forms.
  if (!dict || frame.formDepth >= kMaxFormDepth ||
      std::find(FFormsOpen.begin(), FFormsOpen.end(), &form) != FFormsOpen.end()) {
    ++FProblems;  // a form inside itself, or nested beyond reason
    return;
  }
  const TgtPDMatrix matrix(dict->LookUp("Matrix"));
  const TgtPDMatrix ctm = FState.ctm.PreMultiply(matrix);
  // Without a usable "BBox" the form still runs, only without a clip of its own.
  TgtPageBox bounds = FMediaBox;
  bool hasBounds = false;
  if (const auto* bbox = dict->LookUpAs<TgtPDArray>("BBox"); bbox && bbox->GetLength() == 4) {
    double b[4];
    bool ok = true;
    for (std::size_t i = 0; i < 4 && ok; ++i) {
      const TgtPDBaseObject* value = bbox->Get(i);
      ok = value && value->IsNumber() && Finite(value->GetNumber());
      if (ok) b[i] = value->GetNumber();
    }
    if (ok) {
      bounds = TransformBox(ctm, b[0], b[1], b[2], b[3]);
      hasBounds = true;
    }
  }
  const auto* own = dict->LookUpAs<TgtPDDictionary>("Resources");
  // A form without "Resources" uses those of the content that draws it. The 0 for the saved states
  // is replaced just before the run.
  const TFrame inner{own ? own : frame.resources, frame.stream, frame.formDepth + 1, 0};
  std::shared_ptr<const std::string> data;
  if (auto it = FFormData.find(&form); it != FFormData.end()) {
    data = it->second;
  } else {
    try {
      // Decoding may use no more than what is left of the byte budget. The inner min keeps the
      // unsigned difference from wrapping below 0.
      const std::uint64_t left = kMaxFormBytes - std::min(kMaxFormBytes, FFormBytes);
      data =
          std::make_shared<const std::string>(form.GetDecodedData(std::min(DecodeLimit(), left)));
    } catch (const std::exception&) {
      ++FProblems;
      Unread(hasBounds ? bounds : FMediaBox, inner);
      return;
    }
    FFormData.emplace(&form, data);
  }
  // Cached data still costs a run, so each run is charged: a 1,000-byte form drawn 50 times uses
  // 50,000 bytes. This bounds forms that draw one another many times over, where ten levels of ten
  // draws each would mean ten billion runs.
  if (FFormBytes + data->size() > kMaxFormBytes) {
    ++FProblems;
    Unread(hasBounds ? bounds : FMediaBox, inner);
    return;
  }
  FFormBytes += data->size();

  // The form runs in a state of its own that nothing it does outlives.
  const TGraphicsState outer = FState;
  const std::size_t surplusBefore = FSurplusSaves;
  const TgtPDMatrix textMatrix = FTextMatrix;
  const TgtPDMatrix lineMatrix = FLineMatrix;
  const TPath path = FPath;
  FState.ctm = ctm;
  if (hasBounds) {
    FState.clip = FState.hasClip ? IntersectBoxes(FState.clip, bounds) : bounds;
    FState.hasClip = true;
  }
  FPath.Reset();
  FFormsOpen.push_back(&form);
  TFrame run = inner;
  run.baseSaves = FSaved.size();
  Run(*data, run);
  FFormsOpen.pop_back();
  // Drops the states of "q" operators the form left open. Restore does not go below baseSaves, so
  // this never has to add states.
  FSaved.resize(run.baseSaves);
  FSurplusSaves = surplusBefore;
  FState = outer;
  FTextMatrix = textMatrix;
  FLineMatrix = lineMatrix;
  FPath = path;
}

void TgtPaintingWalk::TImpl::DrawInlineImage(const TgtPDContentReader& reader,
                                             const TFrame& frame) {
  if (!reader.InlineImage()) {
    ++FProblems;
    return;
  }
  TgtPaintedItem item = NewItem(TgtPaintKind::Image, TransformBox(FState.ctm, 0, 0, 1, 1));
  Emit(item, frame, nullptr, reader.InlineImage());
}

void TgtPaintingWalk::TImpl::PaintShading(const TFrame& frame) {
  // A shading has no outline of its own: it fills the current clip, or the whole page when there
  // is none.
  TgtPaintedItem item = NewItem(TgtPaintKind::Shading, FState.hasClip ? FState.clip : FMediaBox);
  Emit(item, frame);
}

// The one way out for items, which adds where they come from. At most one of image and inlineImage
// is given; paths, text and shadings give neither. The fill colour goes along because an image
// mask is painted in it.
void TgtPaintingWalk::TImpl::Emit(TgtPaintedItem& item, const TFrame& frame, TgtPDStream* image,
                                  const TgtPDDictionary* inlineImage) {
  item.stream = frame.stream;
  item.formDepth = frame.formDepth;
  if (!FOnPaint) return;
  FOnPaint(TgtPaintEvent{item, FState.ctm, image, inlineImage, frame.resources, FState.fill});
}

// ------------------------------------------------------------- the walk

TgtPaintingWalk::TgtPaintingWalk(TgtPDBaseDoc* doc, TgtPageBox mediaBox, TOnPaint onPaint,
                                 TOnUnread onUnread)
    : FImpl(std::make_unique<TImpl>(doc, mediaBox, std::move(onPaint), std::move(onUnread))) {}

// Defined here because deleting the TImpl needs its full definition.
TgtPaintingWalk::~TgtPaintingWalk() = default;

void TgtPaintingWalk::WalkPage(TgtPDPage& page, std::size_t fromStream) {
  FImpl->WalkPage(page, fromStream);
}

void TgtPaintingWalk::WalkForm(TgtPDStream& form, const TgtPDMatrix& matrix) {
  FImpl->WalkForm(form, matrix);
}

// The count runs on over all walks of this object, so the problems of a single walk are the
// difference between two calls.
int TgtPaintingWalk::Problems() const {
  return FImpl->Problems();
}

// Always gives a box with sorted corners. A missing, invalid or unreadable one is replaced by 612
// by 792 points, which is 8.5 by 11 inches at 72 points to the inch.
TgtPageBox PageMediaBox(TgtPDPage& page) {
  try {
    const TgtPDRect* box = page.GetMediaBox();
    if (box && box->IsValid()) {
      return OrderedBox(box->Left(), box->Top(), box->Right(), box->Bottom());
    }
  } catch (const std::exception&) {
  }
  return {0, 0, 612, 792};
}

}  // namespace rotulix::pdf
