#include "engine/math/quaternion.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace Engine {

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.Normalized();
  float half = deg * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
  Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
  Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
  return qy * qx * qz;
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
          w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vector3 q{x, y, z};
  Vector3 t = Vector3::Cross(q, v) * 2.0f;
  return v + t * w + Vector3::Cross(q, t);
}

bool Quaternion::operator==(const Quaternion& o) const {
  float dot = x * o.x + y * o.y + z * o.z + w * o.w;
  return std::fabs(dot) > 1.0f - 1e-6f;
}

static float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0.0f;
  return d;
}

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz, so sin x = -R12, and y and z come
  // from R02/R22 and R10/R11, which all scale with cos x.
  float r02 = 2.0f * (x * z + w * y), r22 = 1.0f - 2.0f * (x * x + y * y);
  float r10 = 2.0f * (x * y + w * z), r11 = 1.0f - 2.0f * (x * x + z * z);
  float sinX = 2.0f * (w * x - y * z);
  float cosX = std::sqrt(r02 * r02 + r22 * r22);
  float ex = std::atan2(sinX, cosX);  // precise near the poles, unlike asin
  float ey, ez;
  if (cosX > 1e-3f) {
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {
    // Looking straight up or down only y - z (or y + z) is defined: put it all in y.
    float r00 = 1.0f - 2.0f * (y * y + z * z), r20 = 2.0f * (x * z - w * y);
    ey = std::atan2(-r20, r00);
    ez = 0.0f;
  }
  return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

}  // namespace Engine
