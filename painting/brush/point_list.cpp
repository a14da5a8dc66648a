#include "painting/brush/point_list.h"

#include <cassert>

namespace FernHall::Games::Painting::Tools {

PointList::~PointList() {
  PointNode* n = m_first;
  while (n) {
    PointNode* next = n->m_next;
    delete n;
    n = next;
  }
}

void PointList::AddLast(PointNode* node) {
  assert(node && !node->m_list);
  node->m_list = this;
  node->m_previous = m_last;
  node->m_next = nullptr;
  if (m_last)
    m_last->m_next = node;
  else
    m_first = node;
  m_last = node;
  ++m_count;
}

void PointList::Remove(PointNode* node) {
  assert(node && node->m_list == this);
  if (node->m_previous)
    node->m_previous->m_next = node->m_next;
  else
    m_first = node->m_next;
  if (node->m_next)
    node->m_next->m_previous = node->m_previous;
  else
    m_last = node->m_previous;
  node->m_next = node->m_previous = nullptr;
  node->m_list = nullptr;
  --m_count;
}

namespace {
// An intrusive queue threaded through the nodes' own links, so queueing and
// dequeuing never allocate.
struct PoolState {
  PointNode* head = nullptr;
  PointNode* tail = nullptr;
  std::size_t count = 0;
  std::size_t created = 0;
  ~PoolState();
};
PoolState& Pool() {
  static PoolState s;
  return s;
}
}  // namespace

PoolState::~PoolState() {
  // Nodes are freed at program end; the pool lives for the whole program.
  while (head) {
    PointNode* n = head;
    head = head->Next();
    delete n;
  }
}

PointNode* PointPool::Get() {
  auto& s = Pool();
  if (!s.head) {
    ++s.created;
    return new PointNode();
  }
  PointNode* n = s.head;
  s.head = n->m_next;
  if (!s.head) s.tail = nullptr;
  n->m_next = nullptr;
  --s.count;
  // Release reset the point and nothing touches pooled nodes since.
  return n;
}

void PointPool::Release(PointNode* node) {
  assert(node && !node->m_list);
  auto& s = Pool();
  node->m_point.Reset();
  node->m_next = nullptr;
  node->m_previous = nullptr;
  if (s.tail)
    s.tail->m_next = node;
  else
    s.head = node;
  s.tail = node;
  ++s.count;
}

std::size_t PointPool::Count() { return Pool().count; }
std::size_t PointPool::CreatedCount() { return Pool().created; }

}  // namespace FernHall::Games::Painting::Tools
