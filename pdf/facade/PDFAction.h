#pragma once

#include <memory>

namespace rotulix::pdf {

class TgtPDDictionary;
class TgtPDDocument;

// Something a viewer does when an outline item or link is activated.
class TgtPDFAction {
 public:
  virtual ~TgtPDFAction() = default;
  // The action dictionary in doc (a new direct dictionary), or nullptr
  // when the action cannot be written there (a page that doc lacks).
  virtual std::unique_ptr<TgtPDDictionary> MakeDictionary(TgtPDDocument& doc) const = 0;
};

// Go to a page of the same document, showing the whole page.
class TgtPDFGoToAction : public TgtPDFAction {
 public:
  explicit TgtPDFGoToAction(int pageNo = 1) : FPageNo(pageNo) {}
  int GetPageNo() const { return FPageNo; }
  void SetPageNo(int pageNo) { FPageNo = pageNo; }
  std::unique_ptr<TgtPDDictionary> MakeDictionary(TgtPDDocument& doc) const override;

 private:
  int FPageNo;
};

}  // namespace rotulix::pdf
