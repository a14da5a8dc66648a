#pragma once
// SortingGroup: sorts every renderer on its object and below as one unit,
// at the group's sorting layer and order; inside the group they sort by
// their own keys.
#include "engine/core/component.h"

namespace Engine {

class SortingGroup : public Component {
 public:
  int SortingLayer() const { return m_sortingLayer; }
  void SetSortingLayer(int layer) { m_sortingLayer = layer; }
  int SortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(int order) { m_sortingOrder = order; }

 private:
  int m_sortingLayer = 0;
  int m_sortingOrder = 0;
};

}  // namespace Engine
