#pragma once
// Compares vectors component by component within a tolerance.
#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace bd::test {

inline void expectVec(const Vec3& got, const Vec3& want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace bd::test
