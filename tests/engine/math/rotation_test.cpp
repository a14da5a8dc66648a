/*
 * Pins down the rotation conventions by turning probe vectors and comparing where they end up.
 * Quaternions, matrices and Euler angles must agree for a shared set of angles, and inverses must
 * undo them. Results are compared by their effect on vectors, because different angles can
 * describe the same rotation.
 */
#include <gtest/gtest.h>

#include "engine/math/math.h"

using namespace Engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Angles in degrees, including the gimbal poles and values beyond a turn.
const Vector3 kAngles[] = {{0, 0, 0},     {30, 0, 0},     {0, 45, 0},   {0, 0, 60},     {10, 20, 30},
                           {-40, 170, -5}, {89, 10, 250}, {90, 30, 0},  {-90, 0, 45},  {400, -30, 725}};
// A linear map is fixed by what it does to the three axes. The fourth probe adds a vector with
// mixed signs and lengths.
const Vector3 kProbes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.3f, -2, 5}};

TEST(Rotation, MatrixAndQuaternionTurnVectorsAlike) {
  for (Vector3 e : kAngles) {
    Quaternion q = Quaternion::Euler(e);
    Matrix4x4 m = Matrix4x4::Rotate(q);
    for (Vector3 v : kProbes) ExpectNear(m.MultiplyVector(v), q * v, "matrix vs quaternion");
  }
}

TEST(Rotation, EulerAnglesGiveBackTheSameRotation) {
  for (Vector3 e : kAngles) {
    Quaternion q = Quaternion::Euler(e);
    Vector3 back = q.eulerAngles();
    // Each angle must lie in [0, 360), so an input of 725 cannot come back as it was.
    for (float a : {back.x, back.y, back.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    // At a pole such as x = 90, many pairs of y and z give one rotation, so the angles themselves
    // are not compared.
    Quaternion again = Quaternion::Euler(back);
    for (Vector3 v : kProbes) ExpectNear(again * v, q * v, "round trip");
  }
}

TEST(Rotation, AxesFollowTheRightHandRule) {
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3{0, 1, 0}, {0, 0, 1}, "x turns y into z");
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3{0, 0, 1}, {1, 0, 0}, "y turns z into x");
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0}, "z turns x into y");
  // z is applied first, then x, then y.
  Vector3 v{1, 0, 0};
  // The innermost product acts first. Three equal angles still tell the orders apart, because
  // rotations do not commute.
  ExpectNear(Quaternion::Euler(90, 90, 90) * v,
             Quaternion::Euler(0, 90, 0) * (Quaternion::Euler(90, 0, 0) * (Quaternion::Euler(0, 0, 90) * v)), "order");
}

TEST(Rotation, InverseUndoesAnyTrs) {
  for (Vector3 e : kAngles) {
    // The scale differs on each axis, so simply transposing the upper 3x3 part would not invert
    // it. No scale is zero, or there would be no inverse.
    Matrix4x4 m = Matrix4x4::TRS({3, -2, 5}, Quaternion::Euler(e), {2, 0.5f, 4});
    Vector3 p{1.5f, -4, 2};
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, "inverse");
    ExpectNear(Quaternion::Euler(e).Inverse() * (Quaternion::Euler(e) * p), p, "quaternion inverse");
  }
}

}  // namespace
