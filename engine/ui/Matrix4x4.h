#pragma once

#include "engine/ui/Vector3.h"

namespace Engine::UI {

// An affine transform as a 4 x 4 matrix (row-major, points are column vectors; the last row
// is always 0 0 0 1). UI transforms only translate and scale, but nothing here relies on it.
struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    friend bool operator==(const Matrix4x4&, const Matrix4x4&) = default;

    static constexpr Matrix4x4 Identity() { return {}; }
    // Translation by t after scaling by s: p -> t + s * p (componentwise).
    static constexpr Matrix4x4 TranslateScale(Vector3 t, Vector3 s) {
        Matrix4x4 r;
        r.m[0][0] = s.x;
        r.m[1][1] = s.y;
        r.m[2][2] = s.z;
        r.m[0][3] = t.x;
        r.m[1][3] = t.y;
        r.m[2][3] = t.z;
        return r;
    }

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 r;
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
                r.m[i][j] = sum;
            }
        }
        return r;
    }

    // Maps a point through the affine part (rotation/scale and translation).
    constexpr Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    // Maps a direction: no translation.
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }

    // The inverse of an affine matrix. A singular matrix (a zero scale) gives the identity
    // and `ok` false, so a collapsed node never produces NaNs downstream.
    Matrix4x4 Inverse(bool* ok = nullptr) const;
};

inline Matrix4x4 Matrix4x4::Inverse(bool* ok) const {
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float det = a * A + b * B + c * C;
    if (det == 0.0f) {
        if (ok) *ok = false;
        return Identity();
    }
    const float inv = 1.0f / det;
    Matrix4x4 r;
    r.m[0][0] = A * inv;
    r.m[0][1] = -(b * i - c * h) * inv;
    r.m[0][2] = (b * f - c * e) * inv;
    r.m[1][0] = B * inv;
    r.m[1][1] = (a * i - c * g) * inv;
    r.m[1][2] = -(a * f - c * d) * inv;
    r.m[2][0] = C * inv;
    r.m[2][1] = -(a * h - b * g) * inv;
    r.m[2][2] = (a * e - b * d) * inv;
    const Vector3 t{m[0][3], m[1][3], m[2][3]};
    const Vector3 it = r.MultiplyVector(t);
    r.m[0][3] = -it.x;
    r.m[1][3] = -it.y;
    r.m[2][3] = -it.z;
    if (ok) *ok = true;
    return r;
}

}  // namespace Engine::UI
