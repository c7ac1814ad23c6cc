#pragma once

#include <memory>
#include <vector>

#include "pdf/core/PDBaseObject.h"

namespace rotulix::pdf {

class TgtPDIndirectRef;

// The element list behind one or more TgtPDArray wrappers. It owns its
// elements; wrappers share it through a shared_ptr (the reference count).
class TgtArray {
 public:
  explicit TgtArray(TgtPDBaseDoc* parentDoc = nullptr) : FParentDoc(parentDoc) {}

  TgtPDBaseDoc* FParentDoc;
  std::vector<std::unique_ptr<TgtPDBaseObject>> FElements;
};

class TgtPDArray : public TgtPDBaseObject {
 public:
  explicit TgtPDArray(TgtPDBaseDoc* parentDoc = nullptr);
  TgtPDArray(TgtPDBaseDoc* parentDoc, std::uint32_t objNumber, std::uint32_t genNumber);
  explicit TgtPDArray(std::shared_ptr<TgtArray> array);
  TgtPDArray(std::shared_ptr<TgtArray> array, std::uint32_t objNumber, std::uint32_t genNumber);

  bool IsArray() const override { return true; }

  void Add(std::unique_ptr<TgtPDBaseObject> object);
  // Inserts before index (appends when index is the length); ignored when
  // index is out of range.
  void Insert(std::unique_ptr<TgtPDBaseObject> object, std::size_t index);
  void Remove(std::size_t index);
  // Replaces the element at index without marking the array changed.
  void SetValue(std::unique_ptr<TgtPDBaseObject> object, std::size_t index);
  std::size_t GetLength() const { return FArray->FElements.size(); }
  // The element with an indirect reference resolved through the parent
  // document (the reference itself when there is no parent document).
  TgtPDBaseObject* Get(std::size_t index) const;
  TgtPDBaseObject* GetRefObj(std::size_t index) const;
  std::unique_ptr<TgtPDBaseObject> GetClone(std::size_t index) const;
  std::unique_ptr<TgtPDBaseObject> GetRefObjClone(std::size_t index) const;
  TgtPDBaseDoc* GetParentDoc() const { return FArray->FParentDoc; }
  void SetParentDoc(TgtPDBaseDoc* doc) { FArray->FParentDoc = doc; }
  // Appends every reference found here and in nested direct containers.
  void GetIndirectRefs(std::vector<TgtPDIndirectRef*>& refs) const;
  const std::shared_ptr<TgtArray>& SharedArray() const { return FArray; }

  // A new wrapper over the same element list.
  std::unique_ptr<TgtPDBaseObject> Clone() const override;
  // Appends a copy of every element of the source array.
  void Assign(const TgtPDBaseObject& source) override;
  void WriteDirect(std::string& out, TgtPDSaveContext* xref) const override;

 private:
  std::shared_ptr<TgtArray> FArray;
};

}  // namespace rotulix::pdf
