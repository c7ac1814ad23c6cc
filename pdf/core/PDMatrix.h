#pragma once

#include <memory>

namespace rotulix::pdf {

class TgtPDBaseObject;
class TgtPDArray;

// A PDF transformation matrix [a b c d e f].
class TgtPDMatrix {
 public:
  TgtPDMatrix() = default;
  // Six numbers from an array of more than five elements, else the identity.
  explicit TgtPDMatrix(const TgtPDBaseObject* object);
  TgtPDMatrix(double m11, double m12, double m21, double m22, double dx, double dy)
      : FM11(m11), FM12(m12), FM21(m21), FM22(m22), FDx(dx), FDy(dy) {}

  void SetValues(double m11, double m12, double m21, double m22, double dx, double dy);
  void Assign(const TgtPDMatrix& other) { *this = other; }
  TgtPDMatrix Copy() const { return *this; }
  // A new direct array of six reals.
  std::unique_ptr<TgtPDArray> GetArray() const;
  bool IsIdentity() const;
  // The inverse; the identity when the determinant is zero.
  TgtPDMatrix GetInverse() const;
  // Inverts in place; unchanged when the determinant is zero.
  void Inverse();
  // other × this.
  TgtPDMatrix PreMultiply(const TgtPDMatrix& other) const;

  double M11() const { return FM11; }
  double M12() const { return FM12; }
  double M21() const { return FM21; }
  double M22() const { return FM22; }
  double Dx() const { return FDx; }
  double Dy() const { return FDy; }

 private:
  double FM11 = 1, FM12 = 0, FM21 = 0, FM22 = 1, FDx = 0, FDy = 0;
};

}  // namespace rotulix::pdf
