/*
 * Builds the tables of outline builders that map string keys to functions writing a Path. One
 * table is for wave shapes keyed by name, with a stroke width given by reference. The other is for
 * level shapes keyed "0" to "12", drawn from a value v and an integer rectangle. The wave builders
 * clear the path and then write a fixed outline. Some waves are made by vertically mirroring
 * another builder's output. The level builders append to the path without clearing it. The
 * constructor fills both maps once, and the header's lookup code uses them.
 */
#include "lookandfeel/VoIconPathLibrary.h"

#include <algorithm>

namespace
{
    using juce::Path;
    using FRect = juce::Rectangle<float>;
    using IRect = juce::Rectangle<int>;

    // Wave outlines: vertical positions are fractions of h alone, without the rectangle's top.

    void sinPath (Path& p, const FRect& r, float&)
    {
        // The baseline is 0.93h. The control point at -0.5h puts the curve's apex at 0.25·0.93h·2
        // − 0.25h ≈ 0.215h, close to the 0.2h peak used by the straight shapes.
        const auto x = r.getX(), w = r.getWidth(), h = r.getHeight();
        // Clearing first means that rebuilding into the same path replaces the outline instead of
        // adding to it.
        p.clear();
        p.startNewSubPath (x, 0.93f * h);
        p.quadraticTo (x + 0.5f * w, -0.5f * h, x + w, 0.93f * h);
    }

    void triPath (Path& p, const FRect& r, float&)
    {
        const auto x = r.getX(), w = r.getWidth(), h = r.getHeight();
        p.clear();
        p.startNewSubPath (x, 0.93f * h);
        p.lineTo (x + 0.5f * w, 0.2f * h);
        p.lineTo (x + w, 0.93f * h);
    }

    void upPath (Path& p, const FRect& r, float&)
    {
        const auto x = r.getX(), w = r.getWidth(), h = r.getHeight();
        p.clear();
        p.startNewSubPath (x, 0.93f * h);
        p.lineTo (x + w, 0.2f * h);
    }

    void upC1Path (Path& p, const FRect& r, float&)
    {
        const auto x = r.getX(), w = r.getWidth(), h = r.getHeight();
        p.clear();
        p.startNewSubPath (x, 0.93f * h);
        // The control point lies below the baseline (1.03h), so the rise stays low and then lifts
        // late. UpC2's control point at 0.1h makes it rise early instead.
        p.quadraticTo (x + 0.6f * w, 1.03f * h, x + w, 0.2f * h);
    }

    void upC2Path (Path& p, const FRect& r, float&)
    {
        const auto x = r.getX(), w = r.getWidth(), h = r.getHeight();
        p.clear();
        p.startNewSubPath (x, 0.93f * h);
        p.quadraticTo (x + 0.4f * w, 0.1f * h, x + w, 0.2f * h);
    }

    void downPath (Path& p, const FRect& r, float&)
    {
        const auto x = r.getX(), w = r.getWidth(), h = r.getHeight();
        p.clear();
        p.startNewSubPath (x, 0.2f * h);
        p.lineTo (x + w, 0.93f * h);
    }

    void rectUpPath (Path& p, const FRect& r, float&)
    {
        const auto x = r.getX(), w = r.getWidth(), h = r.getHeight();
        p.clear();
        p.startNewSubPath (x, 0.93f * h);
        p.lineTo (x + 0.5f * w, 0.93f * h);
        p.lineTo (x + 0.5f * w, 0.2f * h);
        p.lineTo (x + w, 0.2f * h);
    }

    void rectDownPath (Path& p, const FRect& r, float&)
    {
        const auto x = r.getX(), w = r.getWidth(), h = r.getHeight();
        p.clear();
        p.startNewSubPath (x, 0.2f * h);
        p.lineTo (x + 0.5f * w, 0.2f * h);
        p.lineTo (x + 0.5f * w, 0.93f * h);
        p.lineTo (x + w, 0.93f * h);
    }

    void biasPath (Path& p, const FRect& r, float&)
    {
        p.clear();
        // This is the only wave shape that adds the rectangle's top, giving a line at half height.
        p.startNewSubPath (r.getX(), r.getY() + 0.5f * r.getHeight());
        p.lineTo (r.getRight(), r.getY() + 0.5f * r.getHeight());
    }

    void rndPath (Path& p, const FRect& r, float& strokeWidth)
    {
        const auto x = r.getX(), w = r.getWidth(), h = r.getHeight();
        p.clear();
        // The steps fall on six equal 0.165w slices, at heights 0.5, 0.4, 0.93, 0.71, 0.2 and back
        // to 0.5.
        p.startNewSubPath (x, 0.5f * h);
        p.lineTo (x + 0.165f * w, 0.5f * h);
        p.lineTo (x + 0.165f * w, 0.4f * h);
        p.lineTo (x + 0.33f * w, 0.4f * h);
        p.lineTo (x + 0.33f * w, 0.93f * h);
        p.lineTo (x + 0.495f * w, 0.93f * h);
        p.lineTo (x + 0.495f * w, 0.71f * h);
        p.lineTo (x + 0.66f * w, 0.71f * h);
        p.lineTo (x + 0.66f * w, 0.2f * h);
        p.lineTo (x + 0.825f * w, 0.2f * h);
        p.lineTo (x + 0.825f * w, 0.5f * h);
        p.lineTo (x + w, 0.5f * h);
        // This is the only builder that sets the stroke width: a tenth of the height, at least 1.
        // A height of 30 gives 3, and 8 gives 1.
        strokeWidth = std::max (1.0f, 0.1f * h);
    }

    /** Writes the source shape, then flips it upside down about k times the height of its
        own bounds (control points included). */
    template <decltype (&sinPath) source, int kPercent>
    void mirroredPath (Path& p, const FRect& r, float& result)
    {
        Path scratch;
        source (scratch, r, result);
        p = scratch;
        // The new y is k·H − y, where H is the height of the source's bounds. For Tri with k =
        // 1.5, H = 0.73h, so the baseline at 0.93h moves to 0.165h and the peak at 0.2h to 0.895h.
        const auto k = (float) kPercent / 100.0f;
        p.applyTransform (juce::AffineTransform (1.0f, 0.0f, 0.0f,
                                                 0.0f, -1.0f, k * scratch.getBounds().getHeight()));
    }

    // Level shapes: whole-number coordinates from the integer rectangle.

    struct Level
    {
        // lv is the level's top, whole-pixel truncated and measured from 0 without the rectangle's
        // top, while bottom includes it. For v = 0.25 and height 20, lv is 15. mid uses integer
        // halving.
        Level (const float& v, const IRect& r)
            : left ((float) r.getX()), right ((float) r.getRight()), bottom ((float) r.getBottom()),
              mid ((float) (r.getX() + r.getWidth() / 2)), h ((float) r.getHeight()),
              lv ((float) (int) ((1.0f - v) * (float) r.getHeight()))
        {}

        float left, right, bottom, mid, h, lv;
    };

    void level0 (Path& p, const float& v, const IRect& r)
    {
        const Level l (v, r);
        p.startNewSubPath (l.left, l.bottom);
        // The control point's y is (1 − 2v)·h. It sits at h for v = 0 and at 0 for v = 0.5.
        p.quadraticTo (l.mid, (1.0f - 2.0f * v) * l.h, l.right, l.bottom);
    }

    void level1 (Path& p, const float& v, const IRect& r)
    {
        const Level l (v, r);
        // The base lies (1 + v)·h down. The sides reach one pixel beyond both edges.
        const auto base = (1.0f + v) * l.h;
        p.startNewSubPath (l.left - 1.0f, base);
        p.lineTo (l.left - 1.0f, l.lv);
        p.quadraticTo (l.mid, base, l.right + 1.0f, l.lv);
        p.lineTo (l.right + 1.0f, base);
    }

    void level2 (Path& p, const float& v, const IRect& r)
    {
        const Level l (v, r);
        p.startNewSubPath (l.left, l.bottom);
        p.lineTo (l.mid, l.lv);
        p.lineTo (l.right, l.bottom);
    }

    void level3 (Path& p, const float& v, const IRect& r)
    {
        const Level l (v, r);
        // This uses the height h as the floor, not the rectangle's bottom.
        p.startNewSubPath (l.left - 1.0f, l.h);
        p.lineTo (l.left - 1.0f, l.lv);
        p.lineTo (l.mid, l.h);
        p.lineTo (l.right + 1.0f, l.lv);
        p.lineTo (l.right + 1.0f, l.h);
    }

    void level4 (Path& p, const float& v, const IRect& r)
    {
        const Level l (v, r);
        p.startNewSubPath (l.left, l.bottom);
        p.lineTo (l.right + 1.0f, l.lv);
        p.lineTo (l.right + 1.0f, l.bottom);
    }

    void level5 (Path& p, const float& v, const IRect& r)
    {
        const Level l (v, r);
        p.startNewSubPath (l.left - 1.0f, l.bottom);
        p.lineTo (l.left - 1.0f, l.lv);
        p.lineTo (l.right, l.bottom);
    }

    void level6 (Path& p, const float& v, const IRect& r)
    {
        const Level l (v, r);
        p.startNewSubPath (l.left, l.bottom);
        // The control point's x is truncated to a whole pixel at 0.65 of the width. level7 mirrors
        // this at 0.35.
        p.quadraticTo ((float) (int) ((float) r.getX() + 0.65f * (float) r.getWidth()), l.bottom, l.right + 1.0f, l.lv);
        p.lineTo (l.right + 1.0f, l.bottom);
    }

    void level7 (Path& p, const float& v, const IRect& r)
    {
        const Level l (v, r);
        p.startNewSubPath (l.right, l.bottom);
        p.quadraticTo ((float) (int) ((float) r.getX() + 0.35f * (float) r.getWidth()), l.bottom, l.left - 1.0f, l.lv);
        p.lineTo (l.left - 1.0f, l.bottom);
    }

    void level8 (Path& p, const float& v, const IRect& r)
    {
        const Level l (v, r);
        p.startNewSubPath (l.left, l.bottom);
        p.quadraticTo (l.mid, l.lv, l.right + 1.0f, l.lv);
        p.lineTo (l.right + 1.0f, l.bottom);
    }

    void level9 (Path& p, const float& v, const IRect& r)
    {
        const Level l (v, r);
        p.startNewSubPath (l.right, l.bottom);
        p.quadraticTo (l.mid, l.lv, l.left - 1.0f, l.lv);
        p.lineTo (l.left - 1.0f, l.bottom);
    }

    void level10 (Path& p, const float& v, const IRect& r)
    {
        const Level l (v, r);
        // The floor is one pixel above the bottom, with a step at the midpoint up to lv.
        p.startNewSubPath (l.left - 1.0f, l.bottom - 1.0f);
        p.lineTo (l.mid, l.bottom - 1.0f);
        p.lineTo (l.mid, l.lv);
        p.lineTo (l.right + 1.0f, l.lv);
        p.lineTo (l.right + 1.0f, l.bottom - 1.0f);
    }

    void level11 (Path& p, const float& v, const IRect& r)
    {
        const Level l (v, r);
        p.startNewSubPath (l.left - 1.0f, l.bottom - 1.0f);
        p.lineTo (l.left - 1.0f, l.lv);
        p.lineTo (l.mid, l.lv);
        p.lineTo (l.mid, l.bottom - 1.0f);
        p.lineTo (l.right + 1.0f, l.bottom - 1.0f);
    }

    void level12 (Path& p, const float& v, const IRect& r)
    {
        const Level l (v, r);
        p.startNewSubPath (l.left - 1.0f, l.bottom);
        p.lineTo (l.left - 1.0f, l.lv);
        p.lineTo (l.right + 1.0f, l.lv);
        p.lineTo (l.right + 1.0f, l.bottom);
    }
}

VoIconPathLibrary::VoIconPathLibrary()
{
    // Keys are the decimal strings "0" to "12", each paired with the builder of that number.
    const std::pair<const char*, LevelIconPathBuilder> levels[] = {
        { "0", level0 }, { "1", level1 }, { "2", level2 }, { "3", level3 }, { "4", level4 },
        { "5", level5 }, { "6", level6 }, { "7", level7 }, { "8", level8 }, { "9", level9 },
        { "10", level10 }, { "11", level11 }, { "12", level12 }
    };

    // DownC1 mirrors UpC2 and DownC2 mirrors UpC1, both at k = 1.31. The integer percent is the
    // template's kPercent.
    const std::pair<const char*, IconPathBuilder> waves[] = {
        { "Sin", sinPath },       { "SinRev", mirroredPath<sinPath, 80> },
        { "Tri", triPath },       { "TriRev", mirroredPath<triPath, 150> },
        { "Up", upPath },         { "UpC1", upC1Path },     { "UpC2", upC2Path },
        { "Down", downPath },     { "DownC1", mirroredPath<upC2Path, 131> },
        { "DownC2", mirroredPath<upC1Path, 131> },
        { "RectUp", rectUpPath }, { "RectDown", rectDownPath },
        { "Bias", biasPath },     { "Rnd", rndPath }
    };

    // emplace does not replace an existing key, so if two keys were equal the first entry would
    // win. All the keys shown are distinct.
    for (const auto& [key, builder] : levels)
        numberedPaths.emplace (key, builder);

    for (const auto& [key, builder] : waves)
        namedPaths.emplace (key, builder);
}
