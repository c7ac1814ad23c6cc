#pragma once

#include <memory>

namespace rotulix::pdf {

class TgtPDArray;

// A rectangle read from (and written back into) an array of four numbers:
// elements 0 to 3 are left, top, right, bottom.
class TgtPDRect {
 public:
  TgtPDRect() = default;
  explicit TgtPDRect(TgtPDArray* array);
  TgtPDRect(double left, double top, double right, double bottom);

  double Left() const { return FLeft; }
  double Top() const { return FTop; }
  double Right() const { return FRight; }
  double Bottom() const { return FBottom; }
  bool IsValid() const { return FIsValid; }
  double Width() const { return FRight - FLeft; }
  double Height() const { return FBottom > FTop ? FBottom - FTop : FTop - FBottom; }

  // Each setter stores the value and, when an array is attached, writes it
  // back: as a real where the element is a real, else as an integer rounded
  // to the nearest (halves to even).
  void SetLeft(double value) { SetElement(0, FLeft, value); }
  void SetTop(double value) { SetElement(1, FTop, value); }
  void SetRight(double value) { SetElement(2, FRight, value); }
  void SetBottom(double value) { SetElement(3, FBottom, value); }
  void SetValues(double left, double top, double right, double bottom);
  void Assign(const TgtPDRect& other);
  std::unique_ptr<TgtPDRect> Clone() const;
  TgtPDArray* GetArray() const { return FBaseObject; }

 private:
  void SetElement(std::size_t index, double& field, double value);

  TgtPDArray* FBaseObject = nullptr;  // belongs to its document
  double FLeft = -1.0;
  double FTop = -1.0;
  double FRight = -1.0;
  double FBottom = -1.0;
  bool FIsValid = false;
};

}  // namespace rotulix::pdf
