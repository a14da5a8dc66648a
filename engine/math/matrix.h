#pragma once
// Column-major 4x4 matrix: m[col][row]; vectors are columns, M * v.
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace Engine {

struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 zero();
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 Scale(Vector3 s);
  static Matrix4x4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
  // Orthographic projection to clip space x, y, z in [-1, 1] (OpenGL style).
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  float& operator()(int row, int col) { return m[col][row]; }
  float operator()(int row, int col) const { return m[col][row]; }

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  Vector3 MultiplyPoint(Vector3 p) const;   // with perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;  // affine part only
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  bool operator==(const Matrix4x4& o) const;
  Vector3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }
};

}  // namespace Engine
