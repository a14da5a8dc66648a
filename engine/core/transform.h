#pragma once
// Transform: a GameObject's place in the hierarchy (local position, rotation
// and scale; parent; ordered children). The transform owns the child objects.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/matrix.h"

namespace Engine {

class Transform : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  Vector3 LocalPosition() const { return m_localPosition; }
  void SetLocalPosition(Vector3 p) { m_localPosition = p; }
  Quaternion LocalRotation() const { return m_localRotation; }
  void SetLocalRotation(Quaternion q) { m_localRotation = q; }
  Vector3 LocalScale() const { return m_localScale; }
  void SetLocalScale(Vector3 s) { m_localScale = s; }
  Vector3 LocalEulerAngles() const { return m_localRotation.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 deg) { m_localRotation = Quaternion::Euler(deg); }

  Vector3 Position() const;
  void SetPosition(Vector3 world);
  Quaternion Rotation() const;
  void SetRotation(Quaternion world);
  Vector3 EulerAngles() const { return Rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
  Vector3 LossyScale() const;

  Matrix4x4 LocalToWorldMatrix() const;
  Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().inverse(); }
  Vector3 TransformPoint(Vector3 local) const { return LocalToWorldMatrix().MultiplyPoint3x4(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocalMatrix().MultiplyPoint3x4(world); }
  Vector3 TransformDirection(Vector3 d) const { return Rotation() * d; }
  Vector3 TransformVector(Vector3 v) const { return LocalToWorldMatrix().MultiplyVector(v); }
  void Translate(Vector3 delta) { m_localPosition += delta; }
  void Rotate(Vector3 eulerDeg) { m_localRotation = m_localRotation * Quaternion::Euler(eulerDeg); }

  Transform* Parent() const { return m_parent; }
  // Moves the object under `parent` (none: to its scene's roots), last among
  // the siblings. With worldPositionStays the world position, rotation and
  // scale are kept; otherwise the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(m_children.size()); }
  Transform* GetChild(int index) const;
  Transform* Find(const std::string& childName) const;  // direct child by name
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform* Root();
  bool IsChildOf(const Transform* ancestor) const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class World;
  std::unique_ptr<GameObject> DetachChild(GameObject* child);

  Vector3 m_localPosition;
  Quaternion m_localRotation;
  Vector3 m_localScale{1, 1, 1};
  Transform* m_parent = nullptr;
  std::vector<std::unique_ptr<GameObject>> m_children;
};

}  // namespace Engine
