#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "pdf/facade/WatermarkTemplate.h"

namespace rotulix::pdf {

// An ordered list of member templates, owned. InsertWatermark does not
// stamp it: insert the members one by one.
class TgtCompositeWatermarkTemplate : public TgtWatermarkTemplate {
 public:
  void Add(std::unique_ptr<TgtWatermarkTemplate> member) {
    FWatermarkTemplates.push_back(std::move(member));
  }
  std::size_t GetCount() const { return FWatermarkTemplates.size(); }
  // nullptr for an index past the list.
  TgtWatermarkTemplate* GetWatermarkAt(std::size_t index) const {
    return index < FWatermarkTemplates.size() ? FWatermarkTemplates[index].get() : nullptr;
  }

 private:
  std::vector<std::unique_ptr<TgtWatermarkTemplate>> FWatermarkTemplates;
};

}  // namespace rotulix::pdf
