/*
 * Holds six numbers that map a point as x' = x * M11 + y * M21 + Dx and y' = x * M12 + y * M22 +
 * Dy. Arrays are read and written in the same order.
 */
#include "pdf/core/PDMatrix.h"

#include "pdf/core/PDArray.h"
#include "pdf/core/PDReal.h"

namespace rotulix::pdf {

TgtPDMatrix::TgtPDMatrix(const TgtPDBaseObject* object) {
  const auto* array = As<TgtPDArray>(object);
  if (!array || array->GetLength() <= 5) return;
  double values[6];
  for (std::size_t i = 0; i < 6; ++i) {
    const TgtPDBaseObject* element = array->Get(i);
    // Values are gathered first, so a bad element leaves the whole identity, never a mix.
    if (!element || !element->IsNumber()) return;
    values[i] = element->GetNumber();
  }
  SetValues(values[0], values[1], values[2], values[3], values[4], values[5]);
}

void TgtPDMatrix::SetValues(double m11, double m12, double m21, double m22, double dx,
                            double dy) {
  FM11 = m11;
  FM12 = m12;
  FM21 = m21;
  FM22 = m22;
  FDx = dx;
  FDy = dy;
}

std::unique_ptr<TgtPDArray> TgtPDMatrix::GetArray() const {
  auto array = std::make_unique<TgtPDArray>();
  for (double v : {FM11, FM12, FM21, FM22, FDx, FDy}) array->Add(std::make_unique<TgtPDReal>(v));
  return array;
}

bool TgtPDMatrix::IsIdentity() const {
  return FM11 == 1 && FM12 == 0 && FM21 == 0 && FM22 == 1 && FDx == 0 && FDy == 0;
}

TgtPDMatrix TgtPDMatrix::GetInverse() const {
  TgtPDMatrix result = *this;
  const double d = FM11 * FM22 - FM12 * FM21;
  // Needed because Inverse would leave a singular matrix as it is.
  if (d == 0) return TgtPDMatrix();
  result.Inverse();
  return result;
}

void TgtPDMatrix::Inverse() {
  const double d = FM11 * FM22 - FM12 * FM21;
  if (d == 0) return;
  // The formulas need the old values after the fields are overwritten. For [2 0 0 4 10 20], d is 8
  // and the result is [0.5 0 0 0.25 -5 -5].
  const TgtPDMatrix m = *this;
  FM11 = m.FM22 / d;
  FM12 = -m.FM12 / d;
  FM21 = -m.FM21 / d;
  FM22 = m.FM11 / d;
  FDx = (m.FM21 * m.FDy - m.FM22 * m.FDx) / d;
  FDy = -(m.FM11 * m.FDy - m.FM12 * m.FDx) / d;
}

// The result applies a first, then this matrix.
TgtPDMatrix TgtPDMatrix::PreMultiply(const TgtPDMatrix& a) const {
  return TgtPDMatrix(a.FM11 * FM11 + a.FM12 * FM21, a.FM11 * FM12 + a.FM12 * FM22,
                     a.FM21 * FM11 + a.FM22 * FM21, a.FM21 * FM12 + a.FM22 * FM22,
                     a.FDx * FM11 + a.FDy * FM21 + FDx, a.FDx * FM12 + a.FDy * FM22 + FDy);
}

}  // namespace rotulix::pdf
