// The icon-path library: its keys, what each builder writes, and one shared library
// per module for as long as any look exists.

#include "LookTestSupport.h"

#include "lookandfeel/VoCLAF_ButtonLooks.h"
#include "lookandfeel/VoCLAF_Skein_Main.h"

#include <memory>

namespace
{
    /** A path element as text: "M x y", "L x y" or "Q cx cy x y", numbers to 4 decimals. */
    juce::StringArray elementsOf (const juce::Path& path)
    {
        // Each coordinate is rounded to 4 decimals before printing, so float noise cannot break
        // the string comparisons. For example, 15.730001 becomes roundToInt (157300.01) / 10000.0
        // = 15.73. A cubic element prints only "C" without its points, so a cubic segment shows up
        // in a failing expectation but its numbers do not.
        juce::StringArray out;
        const auto n = [] (float v) { return juce::String (juce::roundToInt (v * 10000.0f) / 10000.0); };

        for (juce::Path::Iterator it (path); it.next();)
        {
            switch (it.elementType)
            {
                case juce::Path::Iterator::startNewSubPath: out.add ("M " + n (it.x1) + " " + n (it.y1)); break;
                case juce::Path::Iterator::lineTo:          out.add ("L " + n (it.x1) + " " + n (it.y1)); break;
                case juce::Path::Iterator::quadraticTo:     out.add ("Q " + n (it.x1) + " " + n (it.y1) + " " + n (it.x2) + " " + n (it.y2)); break;
                case juce::Path::Iterator::cubicTo:         out.add ("C"); break;
                case juce::Path::Iterator::closePath:       out.add ("Z"); break;
            }
        }

        return out;
    }

    juce::String join (const juce::StringArray& a) { return a.joinIntoString (", "); }

    struct WaveCase
    {
        const char* key;
        const char* expected; // in the rectangle (10, 50, 100, 100)
    };

    // This lets googletest name each instantiated case by its key instead of dumping the struct's
    // bytes.
    void PrintTo (const WaveCase& c, std::ostream* os) { *os << c.key; }

    class WaveIcon : public testing::TestWithParam<WaveCase>
    {
    protected:
        VoCLAF_Base look;
    };
}

// The maps' iteration order is not relied on. The keys are copied into string arrays and sorted:
// natural sorting puts "10" after "9", and the named keys are sorted case-sensitively.
TEST (IconPathLibrary, holdsTheThirteenLevelShapesAndTheFourteenWaveOutlines)
{
    VoCLAF_Base look;
    const auto& library = look.getIconPaths();

    juce::StringArray numbered, named;
    for (const auto& entry : library.numberedPaths)
        numbered.add (entry.first);
    for (const auto& entry : library.namedPaths)
        named.add (entry.first);

    numbered.sortNatural();
    named.sort (false);

    EXPECT_EQ (numbered.joinIntoString (" "), "0 1 2 3 4 5 6 7 8 9 10 11 12");
    EXPECT_EQ (named.joinIntoString (" "),
               "Bias Down DownC1 DownC2 RectDown RectUp Rnd Sin SinRev Tri TriRev Up UpC1 UpC2");
}

TEST_P (WaveIcon, writesItsOutlineWithVerticalPositionsFromTheHeightAlone)
{
    // at() throws if the key is absent, so a missing wave fails this case with an exception.
    const auto builder = look.getIconPaths().namedPaths.at (GetParam().key);

    juce::Path path;
    // The expected strings never contain this rectangle, so the builder must clear the path before
    // writing.
    path.addRectangle (0.0f, 0.0f, 5.0f, 5.0f); // replaced, not appended to
    // The out-value is seeded with -7 so the test can tell which builders write it: only Rnd does
    // (10 here), and every other builder leaves it untouched.
    auto result = -7.0f;
    // The rectangle's top is 50, yet the expected y values (93, 20, 100 and so on) would be the
    // same for a top of 0; only x is offset, with outlines running from 10 to 110 = x + width.
    builder (path, { 10.0f, 50.0f, 100.0f, 100.0f }, result);

    EXPECT_EQ (join (elementsOf (path)), GetParam().expected);
    EXPECT_FLOAT_EQ (result, juce::String (GetParam().key) == "Rnd" ? 10.0f : -7.0f);
}

INSTANTIATE_TEST_SUITE_P (AllWaves, WaveIcon, testing::Values (
    WaveCase { "Sin",      "M 10 93, Q 60 -50 110 93" },
    WaveCase { "SinRev",   "M 10 21.4, Q 60 164.4 110 21.4" },
    WaveCase { "Tri",      "M 10 93, L 60 20, L 110 93" },
    WaveCase { "TriRev",   "M 10 16.5, L 60 89.5, L 110 16.5" },
    WaveCase { "Up",       "M 10 93, L 110 20" },
    WaveCase { "UpC1",     "M 10 93, Q 70 103 110 20" },
    WaveCase { "UpC2",     "M 10 93, Q 50 10 110 20" },
    WaveCase { "Down",     "M 10 20, L 110 93" },
    WaveCase { "DownC1",   "M 10 15.73, Q 50 98.73 110 88.73" },
    WaveCase { "DownC2",   "M 10 15.73, Q 70 5.73 110 88.73" },
    WaveCase { "RectUp",   "M 10 93, L 60 93, L 60 20, L 110 20" },
    WaveCase { "RectDown", "M 10 20, L 60 20, L 60 93, L 110 93" },
    WaveCase { "Bias",     "M 10 100, L 110 100" },
    WaveCase { "Rnd",      "M 10 50, L 26.5 50, L 26.5 40, L 43 40, L 43 93, L 59.5 93, L 59.5 71, L 76 71, "
                           "L 76 20, L 92.5 20, L 92.5 50, L 110 50" }));

// A height of 5 gives a tenth of 0.5, which is raised to the minimum of 1. A height of 40 gives
// exactly 4. The width does not enter either result.
TEST (IconPathLibrary, rndSuggestsAStrokeOfATenthOfTheHeightButAtLeastOne)
{
    VoCLAF_Base look;
    const auto rnd = look.getIconPaths().namedPaths.at ("Rnd");

    juce::Path path;
    auto width = 0.0f;
    rnd (path, { 0.0f, 0.0f, 20.0f, 5.0f }, width);
    EXPECT_FLOAT_EQ (width, 1.0f);
    rnd (path, { 0.0f, 0.0f, 20.0f, 40.0f }, width);
    EXPECT_FLOAT_EQ (width, 4.0f);
}

namespace
{
    struct LevelCase
    {
        const char* key;
        float level;
        const char* expected; // in the rectangle (0, 0, 100, 40)
    };

    // The level is printed too because key "12" is instantiated twice.
    void PrintTo (const LevelCase& c, std::ostream* os) { *os << c.key << " at " << c.level; }

    class LevelIcon : public testing::TestWithParam<LevelCase>
    {
    protected:
        VoCLAF_Base look;
    };
}

// The path already holds a subpath at (-5, -5), and the expected text keeps it first, so level
// builders append rather than replace, unlike the wave builders. Their argument order is also
// (path, level, rectangle), not (path, rectangle, out-value).
TEST_P (LevelIcon, appendsItsShapeInWholeNumbers)
{
    const auto builder = look.getIconPaths().numberedPaths.at (GetParam().key);

    juce::Path path;
    path.startNewSubPath (-5.0f, -5.0f);
    builder (path, GetParam().level, { 0, 0, 100, 40 });

    EXPECT_EQ (join (elementsOf (path)), juce::String ("M -5 -5, ") + GetParam().expected);
}

// With height 40, level 0.25 puts the level line at 40 - 0.25 x 40 = 30, and level 0.5 puts it at
// 20. Several shapes reach one pixel past each side, from -1 to 101.
INSTANTIATE_TEST_SUITE_P (Shapes, LevelIcon, testing::Values (
    LevelCase { "0", 0.25f, "M 0 40, Q 50 20 100 40" },
    LevelCase { "1", 0.25f, "M -1 50, L -1 30, Q 50 50 101 30, L 101 50" },
    LevelCase { "2", 0.33f, "M 0 40, L 50 26, L 100 40" },           // 0.67 x 40 = 26.8, cut to 26
    LevelCase { "3", 0.5f,  "M -1 40, L -1 20, L 50 40, L 101 20, L 101 40" },
    LevelCase { "4", 0.5f,  "M 0 40, L 101 20, L 101 40" },
    LevelCase { "5", 0.5f,  "M -1 40, L -1 20, L 100 40" },
    LevelCase { "6", 0.5f,  "M 0 40, Q 65 40 101 20, L 101 40" },
    LevelCase { "7", 0.5f,  "M 100 40, Q 35 40 -1 20, L -1 40" },
    LevelCase { "8", 0.5f,  "M 0 40, Q 50 20 101 20, L 101 40" },
    LevelCase { "9", 0.5f,  "M 100 40, Q 50 20 -1 20, L -1 40" },
    LevelCase { "10", 0.5f, "M -1 39, L 50 39, L 50 20, L 101 20, L 101 39" },
    LevelCase { "11", 0.5f, "M -1 39, L -1 20, L 50 20, L 50 39, L 101 39" },
    LevelCase { "12", 0.25f, "M -1 40, L -1 30, L 101 30, L 101 40" },
    LevelCase { "12", 1.5f, "M -1 40, L -1 -20, L 101 -20, L 101 40" })); // not limited to 0..1

// With top 10 and height 40, the base is at 10 + 40 = 50. The level line is still at 40 - 0.25 x
// 40 = 30, not 40, so the top offset is ignored there. The x values run from 3 - 1 = 2 to 3 + 50 +
// 1 = 54.
TEST (IconPathLibrary, levelShapesTakeTheirBaseButNotTheirLevelFromTheRectanglesTop)
{
    VoCLAF_Base look;
    juce::Path path;
    look.getIconPaths().numberedPaths.at ("12") (path, 0.25f, { 3, 10, 50, 40 });

    EXPECT_EQ (join (elementsOf (path)), "M 2 50, L 2 30, L 54 30, L 54 50");
}

// Each live look holds one reference to the shared library, so a probe pointer sees 2 looks +
// itself = 3. After first is reset and third is created, the count is again 3. Once all looks are
// gone, a fresh pointer is the only holder.
TEST (IconPathLibrary, oneLibraryIsSharedByEveryLookAndGoesWithTheLast)
{
    auto first = std::make_unique<VoCLAF_Skein_Main>();
    auto second = std::make_unique<VoCLAF_FlatButton>();

    EXPECT_EQ (&first->getIconPaths(), &second->getIconPaths());

    {
        juce::SharedResourcePointer<VoIconPathLibrary> probe;
        EXPECT_EQ (probe.getReferenceCount(), 3);
        EXPECT_EQ (&probe.get(), &first->getIconPaths());
    }

    first.reset();
    auto third = std::make_unique<VoCLAF_MenuButton>();
    EXPECT_EQ (&third->getIconPaths(), &second->getIconPaths());

    {
        juce::SharedResourcePointer<VoIconPathLibrary> probe;
        EXPECT_EQ (probe.getReferenceCount(), 3);
    }

    second.reset();
    third.reset();

    juce::SharedResourcePointer<VoIconPathLibrary> afterAll;
    EXPECT_EQ (afterAll.getReferenceCount(), 1) << "the library outlived the last look";
}
