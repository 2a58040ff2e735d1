#pragma once

#include <cstdint>
#include <cstring>

#if defined (__SSE2__) || defined (_M_X64) || (defined (_M_IX86_FP) && _M_IX86_FP >= 2)
 #include <emmintrin.h>
 #define VO_LANES_HAVE_SSE2 1
#else
 #define VO_LANES_HAVE_SSE2 0
#endif

/** Four floats worked on together: the two channels of a stereo filter, or the two polyphase
    paths of both channels of the oversampler, or the bands of the RESO mode.

    Two forms with the same operations and the same rounding: `Sse` keeps the lanes in an SSE2
    register, `Scalar` in a plain array that any compiler turns into scalar code. Every
    operation is one IEEE single-precision operation per lane, so both give the same bits
    (min and max follow the SSE rule: with a NaN the second operand is returned). A mask is
    a value whose lanes have all bits set (true) or none (false). */
namespace VoLanes
{
    struct Scalar
    {
        float v[4];

        static Scalar broadcast (float x) noexcept                        { return { { x, x, x, x } }; }
        static Scalar set (float a, float b, float c, float d) noexcept   { return { { a, b, c, d } }; }
        static Scalar load (const float* p) noexcept                      { return { { p[0], p[1], p[2], p[3] } }; }
        void store (float* p) const noexcept                              { for (int i = 0; i < 4; ++i) p[i] = v[i]; }
        template <int lane> float get() const noexcept                    { return v[lane]; }

        template <typename Op>
        static Scalar map (Scalar a, Scalar b, Op op) noexcept
        {
            return { { op (a.v[0], b.v[0]), op (a.v[1], b.v[1]), op (a.v[2], b.v[2]), op (a.v[3], b.v[3]) } };
        }

        static std::uint32_t bits (float x) noexcept    { std::uint32_t b; std::memcpy (&b, &x, 4); return b; }
        static float fromBits (std::uint32_t b) noexcept { float x; std::memcpy (&x, &b, 4); return x; }
    };

    inline Scalar operator+ (Scalar a, Scalar b) noexcept { return Scalar::map (a, b, [] (float x, float y) { return x + y; }); }
    inline Scalar operator- (Scalar a, Scalar b) noexcept { return Scalar::map (a, b, [] (float x, float y) { return x - y; }); }
    inline Scalar operator* (Scalar a, Scalar b) noexcept { return Scalar::map (a, b, [] (float x, float y) { return x * y; }); }
    inline Scalar operator/ (Scalar a, Scalar b) noexcept { return Scalar::map (a, b, [] (float x, float y) { return x / y; }); }
    inline Scalar operator- (Scalar a) noexcept           { return { { -a.v[0], -a.v[1], -a.v[2], -a.v[3] } }; }
    inline Scalar min (Scalar a, Scalar b) noexcept       { return Scalar::map (a, b, [] (float x, float y) { return x < y ? x : y; }); }
    inline Scalar max (Scalar a, Scalar b) noexcept       { return Scalar::map (a, b, [] (float x, float y) { return x > y ? x : y; }); }

    inline Scalar lessEqual (Scalar a, Scalar b) noexcept
    {
        return Scalar::map (a, b, [] (float x, float y) { return Scalar::fromBits (x <= y ? 0xffffffffu : 0u); });
    }

    /** mask ? a : b, lane by lane. */
    inline Scalar select (Scalar mask, Scalar a, Scalar b) noexcept
    {
        Scalar r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = Scalar::bits (mask.v[i]) != 0 ? a.v[i] : b.v[i];
        return r;
    }

    inline bool allTrue (Scalar mask) noexcept
    {
        return Scalar::bits (mask.v[0]) != 0 && Scalar::bits (mask.v[1]) != 0
            && Scalar::bits (mask.v[2]) != 0 && Scalar::bits (mask.v[3]) != 0;
    }

    inline Scalar abs (Scalar a) noexcept
    {
        Scalar r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = Scalar::fromBits (Scalar::bits (a.v[i]) & 0x7fffffffu);
        return r;
    }

    /** The magnitude of a with the sign of s. */
    inline Scalar copySign (Scalar a, Scalar s) noexcept
    {
        Scalar r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = Scalar::fromBits ((Scalar::bits (a.v[i]) & 0x7fffffffu) | (Scalar::bits (s.v[i]) & 0x80000000u));
        return r;
    }

    /** Whole part toward zero; lanes must lie within the int range. */
    inline Scalar truncate (Scalar a) noexcept
    {
        Scalar r;
        for (int i = 0; i < 4; ++i)
            r.v[i] = (float) (int) a.v[i];
        return r;
    }

    /** The whole parts toward zero, as ints; lanes must lie within the int range. */
    inline void truncateToInts (Scalar a, int* out) noexcept
    {
        for (int i = 0; i < 4; ++i)
            out[i] = (int) a.v[i];
    }

    /** Lanes (i0, i1, i2, i3) of a. */
    template <int i0, int i1, int i2, int i3>
    inline Scalar shuffle (Scalar a) noexcept          { return { { a.v[i0], a.v[i1], a.v[i2], a.v[i3] } }; }

    /** (a0, b0, a1, b1). */
    inline Scalar interleaveLow (Scalar a, Scalar b) noexcept { return { { a.v[0], b.v[0], a.v[1], b.v[1] } }; }

    /** (a2, a3, a2, a3). */
    inline Scalar highHalf (Scalar a) noexcept         { return { { a.v[2], a.v[3], a.v[2], a.v[3] } }; }

   #if VO_LANES_HAVE_SSE2
    struct Sse
    {
        __m128 r;

        static Sse broadcast (float x) noexcept                        { return { _mm_set1_ps (x) }; }
        static Sse set (float a, float b, float c, float d) noexcept   { return { _mm_setr_ps (a, b, c, d) }; }
        static Sse load (const float* p) noexcept                      { return { _mm_loadu_ps (p) }; }
        void store (float* p) const noexcept                           { _mm_storeu_ps (p, r); }

        template <int lane>
        float get() const noexcept
        {
            return _mm_cvtss_f32 (_mm_shuffle_ps (r, r, _MM_SHUFFLE (lane, lane, lane, lane)));
        }
    };

    inline Sse operator+ (Sse a, Sse b) noexcept { return { _mm_add_ps (a.r, b.r) }; }
    inline Sse operator- (Sse a, Sse b) noexcept { return { _mm_sub_ps (a.r, b.r) }; }
    inline Sse operator* (Sse a, Sse b) noexcept { return { _mm_mul_ps (a.r, b.r) }; }
    inline Sse operator/ (Sse a, Sse b) noexcept { return { _mm_div_ps (a.r, b.r) }; }
    inline Sse operator- (Sse a) noexcept        { return { _mm_xor_ps (a.r, _mm_set1_ps (-0.0f)) }; }
    inline Sse min (Sse a, Sse b) noexcept       { return { _mm_min_ps (a.r, b.r) }; }
    inline Sse max (Sse a, Sse b) noexcept       { return { _mm_max_ps (a.r, b.r) }; }
    inline Sse lessEqual (Sse a, Sse b) noexcept { return { _mm_cmple_ps (a.r, b.r) }; }

    inline Sse select (Sse mask, Sse a, Sse b) noexcept
    {
        return { _mm_or_ps (_mm_and_ps (mask.r, a.r), _mm_andnot_ps (mask.r, b.r)) };
    }

    inline bool allTrue (Sse mask) noexcept      { return _mm_movemask_ps (mask.r) == 0xf; }
    inline Sse abs (Sse a) noexcept              { return { _mm_andnot_ps (_mm_set1_ps (-0.0f), a.r) }; }

    inline Sse copySign (Sse a, Sse s) noexcept
    {
        const auto sign = _mm_set1_ps (-0.0f);
        return { _mm_or_ps (_mm_andnot_ps (sign, a.r), _mm_and_ps (sign, s.r)) };
    }

    inline Sse truncate (Sse a) noexcept         { return { _mm_cvtepi32_ps (_mm_cvttps_epi32 (a.r)) }; }

    inline void truncateToInts (Sse a, int* out) noexcept
    {
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (out), _mm_cvttps_epi32 (a.r));
    }

    template <int i0, int i1, int i2, int i3>
    inline Sse shuffle (Sse a) noexcept          { return { _mm_shuffle_ps (a.r, a.r, _MM_SHUFFLE (i3, i2, i1, i0)) }; }

    inline Sse interleaveLow (Sse a, Sse b) noexcept { return { _mm_unpacklo_ps (a.r, b.r) }; }
    inline Sse highHalf (Sse a) noexcept         { return { _mm_movehl_ps (a.r, a.r) }; }

    using Native = Sse;
   #else
    using Native = Scalar;
   #endif

    /** The framework's fast sine (a Pade approximant, good within +-pi), operation for operation. */
    template <typename V>
    inline V fastSine (V x) noexcept
    {
        const auto x2 = x * x;
        const auto numerator = -x
                             * (V::broadcast ((float) -11511339840.0) + x2 * (V::broadcast ((float) 1640635920.0)
                                + x2 * (V::broadcast ((float) -52785432.0) + x2 * V::broadcast ((float) 479249.0))));
        const auto denominator = V::broadcast ((float) 11511339840.0) + x2 * (V::broadcast ((float) 277920720.0)
                                 + x2 * (V::broadcast ((float) 3177720.0) + x2 * V::broadcast ((float) 18361.0)));
        return numerator / denominator;
    }
}
