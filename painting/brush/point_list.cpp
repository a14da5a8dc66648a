/*
 * Frees the nodes still held by a dying list or by the pool at program end, and builds nodes for
 * an empty pool.
 */
#include "painting/brush/point_list.h"

namespace FernHall::Games::Painting::Tools {

PointList::~PointList() {
  PointNode* n = m_first;
  while (n) {
    // Read before the delete, because the link lives inside the node.
    PointNode* next = n->m_next;
    delete n;
    n = next;
  }
}

detail::PointPoolState::~PointPoolState() {
  while (head) {
    PointNode* n = head;
    head = head->Next();
    delete n;
  }
}

PointNode* PointPool::Create() {
  ++s_state.created;
  return new PointNode();
}

}  // namespace FernHall::Games::Painting::Tools
