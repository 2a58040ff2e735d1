#pragma once

// Helpers for the look-and-feel tests: drawing into images with a context that records
// the text it draws, installing a look as the default, hovering a component with the
// real (Xvfb) mouse, and reading pixels.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "DisplayCheck.h"
#include "lookandfeel/VoCLAF_Base.h"

#include <cmath>
#include <dlfcn.h>
#include <functional>
#include <vector>

namespace VoLookTest
{
    /** Makes a look the process's default for the scope, as the editor does while open. */
    struct DefaultLookScope
    {
        explicit DefaultLookScope (juce::LookAndFeel& look) { VoCLAF_Base::setDefaultLookAndFeel (&look); }
        ~DefaultLookScope() { VoCLAF_Base::setDefaultLookAndFeel (nullptr); }
    };

    /** One run of glyphs drawn in one font on one baseline. */
    struct TextRun
    {
        juce::String text;    ///< the characters drawn, whitespace left out
        juce::Font font;
        float x = 0.0f, y = 0.0f;
    };

    /** A software renderer that also notes every glyph it draws. Glyph numbers of the
        embedded (FreeType) faces are character codes, so the text can be read back. */
    class RecordingContext : public juce::LowLevelGraphicsSoftwareRenderer
    {
    public:
        explicit RecordingContext (const juce::Image& image) : LowLevelGraphicsSoftwareRenderer (image) {}

        void setFont (const juce::Font& f) override
        {
            currentFont = f;
            LowLevelGraphicsSoftwareRenderer::setFont (f);
        }

        void drawGlyph (int glyph, const juce::AffineTransform& t) override
        {
            const auto sameRun = ! runs.empty()
                                 && runs.back().font.getTypefaceName() == currentFont.getTypefaceName()
                                 && runs.back().font.getHeight() == currentFont.getHeight()
                                 && std::abs (runs.back().y - t.getTranslationY()) < 0.01f
                                 && t.getTranslationX() > lastX
                                 && t.getTranslationX() - lastX < 2.0f * currentFont.getHeight();

            if (! sameRun)
                runs.push_back ({ {}, currentFont, t.getTranslationX(), t.getTranslationY() });

            runs.back().text << juce::String::charToString ((juce::juce_wchar) glyph);
            lastX = t.getTranslationX();
            LowLevelGraphicsSoftwareRenderer::drawGlyph (glyph, t);
        }

        juce::String allText() const
        {
            juce::StringArray texts;
            for (const auto& r : runs)
                texts.add (r.text);
            return texts.joinIntoString ("|");
        }

        std::vector<TextRun> runs;

    private:
        juce::Font currentFont;
        float lastX = 0.0f;
    };

    /** Paints a component (as its parent would) into a fresh image and records its text. */
    struct Render
    {
        juce::Image image;
        std::vector<TextRun> runs;
        juce::String text;
    };

    inline Render renderComponent (juce::Component& c, juce::Colour background = juce::Colours::transparentBlack)
    {
        Render r;
        r.image = juce::Image (juce::Image::ARGB, juce::jmax (1, c.getWidth()), juce::jmax (1, c.getHeight()), true);
        {
            RecordingContext context (r.image);
            juce::Graphics g (context);
            g.fillAll (background);
            c.paintEntireComponent (g, false);
            r.runs = context.runs;
            r.text = context.allText();
        }
        return r;
    }

    inline Render renderWith (int width, int height, const std::function<void (juce::Graphics&)>& draw,
                              juce::Colour background = juce::Colours::transparentBlack)
    {
        Render r;
        r.image = juce::Image (juce::Image::ARGB, width, height, true);
        {
            RecordingContext context (r.image);
            juce::Graphics g (context);
            g.fillAll (background);
            draw (g);
            r.runs = context.runs;
            r.text = context.allText();
        }
        return r;
    }

    /** The height a font gets from a point height in the named embedded face. */
    inline float expectedHeightForPoints (const juce::String& typefaceName, float pointHeight)
    {
        const auto data = VoCLAF_Base::findTypefaceData (typefaceName);
        const auto face = juce::Typeface::createSystemTypefaceFor (data.data, data.size);
        return pointHeight / face->getHeightToPointsFactor();
    }

    /** A test executable is no JUCE application, so the framework leaves Xlib's default
        error handler in place, which ends the process on the first protocol error; a bare
        virtual display without a window manager lacks atoms the framework sets on new
        windows. Such errors are harmless here, so they are ignored. */
    inline void ignoreXErrors()
    {
        static const bool done = []
        {
            using Handler = int (*) (void*, void*);
            using SetHandler = Handler (*) (Handler);

            if (auto* x11 = dlopen ("libX11.so.6", RTLD_LAZY))
                if (auto set = (SetHandler) dlsym (x11, "XSetErrorHandler"))
                    set ([] (void*, void*) { return 0; });

            return true;
        }();

        juce::ignoreUnused (done);
    }

    /** Puts a component in a window of its own on the (virtual) desktop and moves the
        mouse over it, so that isMouseOver() and friends report what a user would see.
        The pointer is moved, and the move handed to the window's peer the way the
        windowing system would: a bare virtual display does not report warped pointers. */
    class HoverWindow
    {
    public:
        explicit HoverWindow (juce::Component& c) : content (c)
        {
            ignoreXErrors();
            window.addAndMakeVisible (content);
            window.setBounds (40, 40, juce::jmax (40, c.getRight() + 10), juce::jmax (40, c.getBottom() + 10));
            window.addToDesktop (0);
            window.setVisible (true);
            pump();
        }

        ~HoverWindow()
        {
            leave();
            window.removeChildComponent (&content);
            window.removeFromDesktop();
        }

        void hover()
        {
            moveTo (content.getBounds().getCentre().toFloat());
        }

        void leave()
        {
            moveTo ({ -20.0f, -20.0f });
        }

        static void pump (int ms = 20)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
        }

    private:
        void moveTo (juce::Point<float> positionInWindow)
        {
            // isMouseOver() checks the live pointer position as well.
            juce::Desktop::setMousePosition ((window.getScreenPosition().toFloat() + positionInWindow).roundToInt());

            if (auto* peer = window.getPeer())
                peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, positionInWindow, {},
                                        juce::MouseInputSource::defaultPressure,
                                        juce::MouseInputSource::defaultOrientation,
                                        juce::Time::currentTimeMillis());
            pump();
        }

        juce::Component& content;
        juce::Component window;
    };

    inline bool near (juce::Colour c, juce::Colour target, int tolerance = 24)
    {
        return std::abs (c.getRed() - target.getRed()) <= tolerance
               && std::abs (c.getGreen() - target.getGreen()) <= tolerance
               && std::abs (c.getBlue() - target.getBlue()) <= tolerance
               && c.getAlpha() > 200;
    }

    /** Centroid of the pixels close to a colour, or (-1, -1) when there are none. */
    inline juce::Point<float> centroidOf (const juce::Image& image, juce::Colour target, int tolerance = 24,
                                          int* count = nullptr)
    {
        double sx = 0, sy = 0;
        int n = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (near (image.getPixelAt (x, y), target, tolerance))
                {
                    sx += x + 0.5;
                    sy += y + 0.5;
                    ++n;
                }

        if (count != nullptr)
            *count = n;

        return n == 0 ? juce::Point<float> (-1.0f, -1.0f) : juce::Point<float> ((float) (sx / n), (float) (sy / n));
    }

    /** Angle of a point about a centre, clockwise from 12 o'clock, in 0 .. 2 pi. */
    inline float clockAngle (juce::Point<float> centre, juce::Point<float> p)
    {
        auto a = std::atan2 (p.x - centre.x, centre.y - p.y);
        return a < 0.0f ? a + juce::MathConstants<float>::twoPi : a;
    }

    inline juce::String renderDir()
    {
        return VO_RENDER_DIR;
    }

    /** Writes an image as renderDir()/fileName, replacing an earlier one; returns the file. */
    inline juce::File writeRenderPng (const juce::Image& image, const juce::String& fileName)
    {
        const auto file = juce::File (renderDir()).getChildFile (fileName);
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        EXPECT_TRUE (out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out)) << file.getFullPathName();
        return file;
    }
}
