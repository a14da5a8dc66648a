#pragma once
// Doubly linked point lists of standalone nodes, and the process-wide FIFO
// pool the nodes come from. A node carries one point for its whole life and
// sits in exactly one place: a list, the pool, or detached in a caller's
// hands. A list owns the nodes it holds and frees them when it dies; the
// pool owns the nodes it holds until the program ends.
#include <cstddef>

#include "painting/brush/painting_point.h"

namespace FernHall::Games::Painting::Tools {

class PointList;

class PointNode {
 public:
  PaintingPoint& Value() { return m_point; }
  const PaintingPoint& Value() const { return m_point; }
  PointNode* Next() const { return m_next; }
  PointNode* Previous() const { return m_previous; }
  PointList* List() const { return m_list; }

 private:
  friend class PointList;
  friend class PointPool;
  PaintingPoint m_point;
  PointNode* m_next = nullptr;  // in the pool: the next pooled node
  PointNode* m_previous = nullptr;
  PointList* m_list = nullptr;
};

// Ordered oldest first.
class PointList {
 public:
  PointList() = default;
  ~PointList();
  PointList(const PointList&) = delete;
  PointList& operator=(const PointList&) = delete;

  PointNode* First() const { return m_first; }
  PointNode* Last() const { return m_last; }
  std::size_t Count() const { return m_count; }
  // Appends a detached node.
  void AddLast(PointNode* node) {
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
  // Detaches a node of this list and hands it back to the caller.
  void Remove(PointNode* node) {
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

 private:
  PointNode* m_first = nullptr;
  PointNode* m_last = nullptr;
  std::size_t m_count = 0;
};

namespace detail {
// The pool's queue, threaded through the nodes' own links so queueing and
// dequeuing never allocate. Frees its nodes when the program ends.
struct PointPoolState {
  PointNode* head = nullptr;
  PointNode* tail = nullptr;
  std::size_t count = 0;
  std::size_t created = 0;
  ~PointPoolState();
};
}  // namespace detail

// The shared node pool: first in, first out, unbounded, never trimmed. Not
// locked: every user runs on the main thread.
class PointPool {
 public:
  // The oldest pooled node (its point was Reset when it was released), or a
  // new node and point.
  static PointNode* Get() {
    State& s = s_state;
    PointNode* n = s.head;
    if (!n) return Create();
    s.head = n->m_next;
    if (!s.head) s.tail = nullptr;
    n->m_next = nullptr;
    --s.count;
    return n;
  }
  // Resets the node's point and queues the detached node.
  static void Release(PointNode* node) {
    State& s = s_state;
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
  static std::size_t Count() { return s_state.count; }            // nodes waiting in the pool
  static std::size_t CreatedCount() { return s_state.created; }  // nodes ever constructed by the pool

 private:
  using State = detail::PointPoolState;
  static PointNode* Create();
  static inline State s_state;
};

}  // namespace FernHall::Games::Painting::Tools
