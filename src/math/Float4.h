// Four floats worked on at once, for the matrix code: one SSE register where the target has
// SSE2, four plain floats elsewhere.
//
// Every operation acts on each lane alone, with one rounding per lane, exactly as the scalar
// expression it stands for: code written with Float4 gives the scalar code's results bit for
// bit. Nothing here fuses a multiply with an add.
#pragma once

#if defined(__SSE2__)
#include <cstdint>
#include <emmintrin.h>
#else
#include <cmath>
#endif

class Float4
{
public:
    static Float4 load(const float* p)
    {
#if defined(__SSE2__)
        return Float4(_mm_loadu_ps(p));
#else
        return Float4(p[0], p[1], p[2], p[3]);
#endif
    }

    static Float4 broadcast(float f)
    {
#if defined(__SSE2__)
        return Float4(_mm_set1_ps(f));
#else
        return Float4(f, f, f, f);
#endif
    }

    Float4(float a, float b, float c, float d)
#if defined(__SSE2__)
        : v(_mm_setr_ps(a, b, c, d))
#else
        : v{a, b, c, d}
#endif
    {
    }

    void store(float* p) const
    {
#if defined(__SSE2__)
        _mm_storeu_ps(p, v);
#else
        for (int i = 0; i < 4; ++i)
        {
            p[i] = v[i];
        }
#endif
    }

    // Lane k of the result is lane ik of this one.
    template <int i0, int i1, int i2, int i3> Float4 shuffle() const
    {
#if defined(__SSE2__)
        return Float4(_mm_shuffle_ps(v, v, _MM_SHUFFLE(i3, i2, i1, i0)));
#else
        return Float4(v[i0], v[i1], v[i2], v[i3]);
#endif
    }

    template <int i> Float4 broadcast() const
    {
        return shuffle<i, i, i, i>();
    }

    float first() const
    {
#if defined(__SSE2__)
        return _mm_cvtss_f32(v);
#else
        return v[0];
#endif
    }

    // Unary minus in the lanes where signs holds -0, none where it holds +0: the sign bit
    // flipped, NaNs included.
    Float4 negatedWhere(const Float4& signs) const
    {
#if defined(__SSE2__)
        return Float4(_mm_xor_ps(v, signs.v));
#else
        return Float4(
            std::signbit(signs.v[0]) ? -v[0] : v[0], std::signbit(signs.v[1]) ? -v[1] : v[1],
            std::signbit(signs.v[2]) ? -v[2] : v[2], std::signbit(signs.v[3]) ? -v[3] : v[3]);
#endif
    }

    Float4 operator-() const
    {
        return negatedWhere(broadcast(-0.0f));
    }

    // Lanes 0 to 2 of this one and lane 3 of other: a column's bottom element left untouched.
    Float4 withLastOf(const Float4& other) const
    {
#if defined(__SSE2__)
        const __m128 high = _mm_unpackhi_ps(v, other.v); // (v2, other2, v3, other3)
        return Float4(_mm_shuffle_ps(v, high, _MM_SHUFFLE(3, 0, 1, 0)));
#else
        return Float4(v[0], v[1], v[2], other.v[3]);
#endif
    }

    // Lanes 0 to 2 unchanged; lane 3 becomes a zero with the sign lane 3 had, a NaN's too.
    Float4 withLastAsSignedZero() const
    {
#if defined(__SSE2__)
        const __m128 keepSign = _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, INT32_MIN));
        return Float4(_mm_and_ps(v, keepSign));
#else
        return Float4(v[0], v[1], v[2], std::copysign(0.0f, v[3]));
#endif
    }

    // Lanes 0 and 1 of a, then lanes 0 and 1 of b.
    static Float4 lowHalves(const Float4& a, const Float4& b)
    {
#if defined(__SSE2__)
        return Float4(_mm_movelh_ps(a.v, b.v));
#else
        return Float4(a.v[0], a.v[1], b.v[0], b.v[1]);
#endif
    }

    // Lanes 2 and 3 of a, then lanes 2 and 3 of b.
    static Float4 highHalves(const Float4& a, const Float4& b)
    {
#if defined(__SSE2__)
        return Float4(_mm_movehl_ps(b.v, a.v));
#else
        return Float4(a.v[2], a.v[3], b.v[2], b.v[3]);
#endif
    }

    friend Float4 operator+(const Float4& a, const Float4& b)
    {
#if defined(__SSE2__)
        return Float4(_mm_add_ps(a.v, b.v));
#else
        return Float4(a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]);
#endif
    }

    friend Float4 operator-(const Float4& a, const Float4& b)
    {
#if defined(__SSE2__)
        return Float4(_mm_sub_ps(a.v, b.v));
#else
        return Float4(a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]);
#endif
    }

    friend Float4 operator*(const Float4& a, const Float4& b)
    {
#if defined(__SSE2__)
        return Float4(_mm_mul_ps(a.v, b.v));
#else
        return Float4(a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]);
#endif
    }

    // a, b, c and d as the rows of a 4x4 matrix become its columns.
    static void transpose(Float4& a, Float4& b, Float4& c, Float4& d)
    {
#if defined(__SSE2__)
        _MM_TRANSPOSE4_PS(a.v, b.v, c.v, d.v);
#else
        const Float4 a0 = a, b0 = b, c0 = c, d0 = d;
        a = Float4(a0.v[0], b0.v[0], c0.v[0], d0.v[0]);
        b = Float4(a0.v[1], b0.v[1], c0.v[1], d0.v[1]);
        c = Float4(a0.v[2], b0.v[2], c0.v[2], d0.v[2]);
        d = Float4(a0.v[3], b0.v[3], c0.v[3], d0.v[3]);
#endif
    }

private:
#if defined(__SSE2__)
    explicit Float4(__m128 v) : v(v) {}
    __m128 v;
#else
    float v[4];
#endif
};
