/*
 * Hands out instance ids from an atomic counter and ends the life token on destruction.
 */
#include "engine/core/object.h"

#include <atomic>

namespace Engine {

static std::atomic<int64_t> s_nextInstanceId{1};

Object::Object() : m_instanceId(s_nextInstanceId++), m_life(std::make_shared<detail::Life>()) {}

Object::~Object() { m_life->alive = false; }

}  // namespace Engine
