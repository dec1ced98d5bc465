/*
 * Small float value types for vectors, colours and 2D transforms, passed and returned by value.
 * Transforms carry depth beside the 2D part, with its own scale and offset, so x and y never
 * affect z.
 */
#pragma once
#include <cmath>

namespace hl {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Compares exactly, without tolerance, so results that differ only by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose of use: a Vec2 can stand where a Vec3 is expected, with z at 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // t is not clamped: from 0 to 10, a t of 1.5 gives 15.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// 2D affine transform (a c tx / b d ty) with a separate additive depth.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0, sz = 1;
    Vec3 Apply(Vec3 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz};
    }
    // Leaves the translation out, as suits directions and offsets rather than positions.
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The right-hand transform acts first. A shift by 5 times a scale by 2 takes x = 1 to 7; the
    // other way round gives 12.
    Affine2D operator*(const Affine2D& o) const {
        Affine2D r;
        r.a = a * o.a + c * o.b;
        r.b = b * o.a + d * o.b;
        r.c = a * o.c + c * o.d;
        r.d = b * o.c + d * o.d;
        r.tx = a * o.tx + c * o.ty + tx;
        r.ty = b * o.tx + d * o.ty + ty;
        r.tz = sz * o.tz + tz;
        r.sz = sz * o.sz;
        return r;
    }
    Affine2D Inverse() const {
        float det = a * d - b * c;
        Affine2D r;
        // A transform that flattens the plane has no inverse, so the identity is returned. The
        // limit also catches tiny uniform scales, below about 0.000001.
        if (std::fabs(det) < 1e-12f) return r;
        float id = 1.0f / det;
        r.a = d * id;
        r.b = -b * id;
        r.c = -c * id;
        r.d = a * id;
        // Uses the inverted matrix entries, so they must be set first. For a scale of 2 with tx =
        // 6, a becomes 0.5 and tx becomes -3, which takes 10 back to 2.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        // A zero depth scale cannot be undone; 1 avoids the division, and z is then only shifted
        // back by tz.
        r.sz = sz != 0 ? 1.0f / sz : 1.0f;
        r.tz = -tz * r.sz;
        return r;
    }
};

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

}  // namespace hl
