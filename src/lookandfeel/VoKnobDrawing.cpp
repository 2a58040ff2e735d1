/*
 * Draws the parts the knob looks share: corner-bracket outlines around a rectangle and the layered
 * knob body. addCornerBrackets only appends to the path, so a caller that rebuilds a path must
 * clear it first, as createCornerBracketPath does. drawKnobBody takes every size from the bounds
 * of the path it is given.
 */
#include "lookandfeel/VoKnobDrawing.h"

using namespace juce;

void addCornerBrackets (Path& path, Rectangle<float> area, float leg)
{
    const auto x = area.getX(), y = area.getY(), right = area.getRight(), bottom = area.getBottom();

    // Each corner is one open three-point sub-path: the end of the vertical leg, the corner, then
    // the end of the horizontal leg.
    path.startNewSubPath (x, y + leg);
    path.lineTo (x, y);
    path.lineTo (x + leg, y);

    path.startNewSubPath (x, bottom - leg);
    path.lineTo (x, bottom);
    path.lineTo (x + leg, bottom);

    path.startNewSubPath (right, y + leg);
    path.lineTo (right, y);
    path.lineTo (right - leg, y);

    path.startNewSubPath (right, bottom - leg);
    path.lineTo (right, bottom);
    path.lineTo (right - leg, bottom);
}

void createCornerBracketPath (Path& path, Rectangle<float> area, float legFraction)
{
    path.clear();
    // The leg length comes from the width alone; e.g. width 100 with fraction 0.093 gives legs 9.3
    // long on both axes.
    addCornerBrackets (path, area, area.getWidth() * legFraction);
}

void drawKnobBody (Graphics& g, const Path& body, Colour capColour)
{
    const auto b = body.getBounds();
    const auto w = b.getWidth(), h = b.getHeight();

    Path shadowShape;
    shadowShape.addEllipse (b.reduced (0.03f * w));
    // The shadow ellipse is inset by 3% of the width and offset by 10% of the width and 15% of the
    // height, truncated to whole pixels; e.g. a 60 by 60 body casts it 6 px right and 9 px down.
    DropShadow (Colours::black.withAlpha (0.45f), 4, { (int) (0.1f * w), (int) (0.15f * h) })
        .drawForPath (g, shadowShape);

    g.setColour (Colours::black.brighter (0.2f));
    g.fillEllipse (b);

    // Both gradients are placed from the body's size alone, not its position.
    g.setGradientFill (ColourGradient (Colours::black.brighter (0.2f).withAlpha (0.7f), w / 2.0f, h / 2.0f,
                                       Colours::black.darker (0.25f).withAlpha (0.7f), w / 2.0f, h, true));
    g.fillPath (body);

    g.setGradientFill (ColourGradient (Colours::white.withAlpha (0.05f), 0.0f, 0.0f,
                                       Colours::black.withAlpha (0.1f), w, h, false));
    g.fillPath (body);

    // The cap is inset 7% of the width on each side and filled black, then a coloured disc inset
    // by a further 8% of the cap width is drawn on it, which leaves a black rim.
    const auto cap = b.reduced (0.07f * w);
    g.setColour (Colour (0xff000000));
    g.fillEllipse (cap);

    g.setColour (capColour.darker (0.13f));
    g.fillEllipse (cap.reduced (0.08f * cap.getWidth()));
}
