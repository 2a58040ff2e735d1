// Renders every look of the family in a few sizes and states (normal, hover, on or down,
// disabled) into one contact sheet under the build tree, for a person to look at.

#include "LookTestSupport.h"

#include "lookandfeel/VoCLAF_ButtonLooks.h"
#include "lookandfeel/VoCLAF_LabelLooks.h"
#include "lookandfeel/VoCLAF_Skein_FlatMenu.h"
#include "lookandfeel/VoCLAF_Skein_Main.h"
#include "lookandfeel/VoSkein_CLAF_ModKnob.h"
#include "lookandfeel/VoSkein_CLAF_NumbBoxSlider.h"
#include "lookandfeel/VoSkein_CLAF_RoundKnobs.h"

#include <memory>

namespace VoResources
{
    // Looks up an embedded resource by name, returning its bytes and writing their count into
    // dataSizeInBytes; the tests treat a null return as not found.
    const char* getNamedResource (const char* resourceNameUTF8, int& dataSizeInBytes);
}

using namespace VoLookTest;

namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;

    // panel fills the sheet and every snapshot's background, base is the accent, grey the caption
    // text, dark the button and slider backgrounds.
    const juce::Colour panel (0xff2f3337), base (0xff59bed2), grey (0xff909090), dark (0xff0b0d0e);

    /** Lays cells out in rows with a caption under each, then writes the sheet. */
    class ContactSheet
    {
    public:
        // Adds a title cell; compose starts a new block of rows at each title.
        void row (const juce::String& title)
        {
            cells.push_back ({ title, {}, true });
        }

        void add (const juce::String& caption, const juce::Image& image)
        {
            cells.push_back ({ caption, image, false });
        }

        // Two passes over the cells: the first assigns a position to every cell, titles included,
        // so positions[i] matches cells[i] in the second pass, which draws.
        juce::Image compose() const
        {
            constexpr int width = 1500, gap = 10, captionHeight = 14;
            int x = gap, y = 0, rowHeight = 0, height = 0;
            std::vector<juce::Point<int>> positions;

            for (const auto& c : cells)
            {
                if (c.isTitle)
                {
                    // A title starts below the tallest cell of the row before it plus a gap and
                    // takes 22 pixels itself.
                    y += rowHeight + gap;
                    positions.push_back ({ gap, y });
                    y += 22;
                    x = gap;
                    rowHeight = 0;
                    continue;
                }

                // Wraps once an image would cross the right margin at width - gap, 1490; the next
                // row starts below the tallest cell of this one.
                if (x + c.image.getWidth() > width - gap)
                {
                    y += rowHeight;
                    x = gap;
                    rowHeight = 0;
                }

                positions.push_back ({ x, y });
                // Each slot is at least 70 wide so short captions fit: a 30-wide button takes 70 +
                // 10 = 80 pixels of the row.
                x += juce::jmax (c.image.getWidth(), 70) + gap;
                // The row height counts the caption and the gap below: a 24-high image needs 24 +
                // 14 + 10 = 48.
                rowHeight = juce::jmax (rowHeight, c.image.getHeight() + captionHeight + gap);
                // height follows the bottom of the last image row and sizes the sheet below.
                height = y + rowHeight;
            }

            // One extra gap at the bottom; the final true clears the image before it is painted.
            juce::Image sheet (juce::Image::ARGB, width, height + gap, true);
            juce::Graphics g (sheet);
            g.fillAll (panel);

            for (size_t i = 0; i < cells.size(); ++i)
            {
                const auto& c = cells[i];
                const auto p = positions[i];

                if (c.isTitle)
                {
                    g.setColour (juce::Colours::white);
                    g.setFont (juce::Font ("Bold", 15.0f, juce::Font::plain));
                    g.drawText (c.caption, p.x, p.y, width, 20, juce::Justification::left);
                    continue;
                }

                g.drawImageAt (c.image, p.x, p.y);
                g.setColour (grey);
                g.setFont (juce::Font ("Regular", 11.0f, juce::Font::plain));
                // The caption sits 1 pixel under its image and is clipped to the same slot width
                // as the image's advance.
                g.drawText (c.caption, p.x, p.y + c.image.getHeight() + 1, juce::jmax (c.image.getWidth(), 70), captionHeight,
                            juce::Justification::left);
            }

            return sheet;
        }

    private:
        struct Cell
        {
            juce::String caption;
            juce::Image image;
            bool isTitle;
        };

        std::vector<Cell> cells;
    };

    juce::Image snapshot (juce::Component& c)
    {
        // Every snapshot is rendered over the sheet's panel colour, so cells blend with the sheet.
        return renderComponent (c, panel).image;
    }

    juce::Image hovered (juce::Component& c)
    {
        // The snapshot is taken while the window is still in scope, since the hover it sets up
        // lasts only as long as the window.
        HoverWindow window (c);
        window.hover();
        return snapshot (c);
    }

    void colourButton (juce::TextButton& b)
    {
        b.setColour (juce::TextButton::buttonColourId, dark);
        b.setColour (juce::TextButton::buttonOnColourId, base);
        b.setColour (juce::TextButton::textColourOffId, grey);
        b.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    }

    // Each state is captured and then undone before the next, so each image shows one state:
    // normal, hover, on (only if toggles), down, and disabled last because the button is not
    // re-enabled.
    void addButtonStates (ContactSheet& sheet, juce::LookAndFeel& look, const juce::String& text, int w, int h,
                          bool toggles = true)
    {
        juce::TextButton b (text);
        colourButton (b);
        b.setLookAndFeel (&look);
        b.setSize (w, h);

        const auto size = juce::String (w) + "x" + juce::String (h);
        sheet.add (size + " normal", snapshot (b));
        sheet.add (size + " hover", hovered (b));

        if (toggles)
        {
            b.setToggleState (true, juce::dontSendNotification);
            sheet.add (size + " on", snapshot (b));
            b.setToggleState (false, juce::dontSendNotification);
        }

        // setState forces the pressed look without a mouse; it is reset to normal before the
        // disabled snapshot.
        b.setState (juce::Button::buttonDown);
        sheet.add (size + " down", snapshot (b));
        b.setState (juce::Button::buttonNormal);

        b.setEnabled (false);
        sheet.add (size + " disabled", snapshot (b));
        // The look is detached before the local button is destroyed, since the caller's look may
        // outlive it.
        b.setLookAndFeel (nullptr);
    }

    void colourSlider (juce::Slider& s)
    {
        s.setColour (juce::Slider::thumbColourId, base);
        s.setColour (juce::Slider::rotarySliderOutlineColourId, grey.darker (0.5f));
        s.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd0d0d0));
        s.setColour (juce::Slider::textBoxOutlineColourId, base);
        s.setColour (juce::Slider::trackColourId, juce::Colour (0xfff0a040));
        s.setColour (juce::Slider::textBoxHighlightColourId, base);
        s.setColour (juce::Slider::backgroundColourId, dark);
    }

    // start and end are rotary angles in radians, passed with stop-at-end set; the knob is
    // captured at 0, 0.25, 0.5 and 1, then hovered at 0.7, then disabled.
    void addKnobStates (ContactSheet& sheet, juce::LookAndFeel& look, const juce::String& name, int w, int h,
                        float start, float end)
    {
        juce::Slider s (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        s.setRange (0.0, 1.0);
        s.setRotaryParameters (start, end, true);
        s.setName (name);
        colourSlider (s);
        s.setLookAndFeel (&look);
        s.setSize (w, h);

        // Captions lead with the quoted slider name, since some looks draw differently by name.
        const auto size = "\"" + name + "\" " + juce::String (w) + "x" + juce::String (h);

        for (const auto v : { 0.0, 0.25, 0.5, 1.0 })
        {
            s.setValue (v, juce::dontSendNotification);
            sheet.add (size + " " + juce::String (v), snapshot (s));
        }

        s.setValue (0.7, juce::dontSendNotification);
        sheet.add (size + " hover", hovered (s));
        s.setEnabled (false);
        sheet.add (size + " disabled", snapshot (s));
        s.setLookAndFeel (nullptr);
    }

    // Renders a drawing callback over bg, by default the sheet's panel colour, for looks drawn by
    // calling the look directly.
    juce::Image drawn (int w, int h, const std::function<void (juce::Graphics&)>& draw, juce::Colour bg = panel)
    {
        return renderWith (w, h, draw, bg).image;
    }
}

TEST (ContactSheet, rendersEveryLookInItsSizesAndStates)
{
    VO_REQUIRE_DISPLAY();
    ignoreXErrors(); // alert windows go on the desktop
    VoCLAF_Skein_Main mainLook;
    // Installs mainLook as the default, so components built here without their own look, such as
    // the alert windows below, draw with it.
    DefaultLookScope scope (mainLook);

    // The colours the editor gives its main look.
    mainLook.setColour (juce::AlertWindow::backgroundColourId, juce::Colour (0xb0040404));
    mainLook.setColour (juce::AlertWindow::textColourId, juce::Colour (0xbbffffff));
    mainLook.setColour (juce::AlertWindow::outlineColourId, juce::Colour (0x80ffffff));
    mainLook.setColour (juce::TextButton::buttonColourId, juce::Colour (0x0035e3c3));
    mainLook.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x0035e3c3));
    mainLook.setColour (juce::TextButton::textColourOffId, juce::Colour (0xbbffffff));
    mainLook.setColour (juce::TextButton::textColourOnId, juce::Colour (0x00e9fcf8));
    mainLook.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xbb000000));
    mainLook.setColour (juce::PopupMenu::textColourId, juce::Colour (0xffaaaaaa));
    mainLook.setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xff010101));
    mainLook.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff9f9f9f));
    mainLook.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xa0000000));
    mainLook.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0x50ffffff));

    ContactSheet sheet;

    // Button colours set through colourButton on each button take precedence over the button
    // colours just set on mainLook.
    sheet.row ("Main look: text buttons (button colours set on the buttons)");
    addButtonStates (sheet, mainLook, "Save As", 80, 24);
    addButtonStates (sheet, mainLook, "Preset", 140, 40);

    VoCLAF_PowerButton power;
    VoCLAF_FlatPushButton push;
    VoCLAF_FlatButton flat;
    VoCLAF_FlatButton2 flat2;
    VoCLAF_MenuButton menu;
    VoCLAF_ColorButton colour;

    sheet.row ("Power button");
    // The power button draws no caption, so it gets an empty one.
    addButtonStates (sheet, power, {}, 30, 30);
    addButtonStates (sheet, power, {}, 48, 48);
    sheet.row ("Flat push button");
    // Push buttons are passed toggles = false, so they get no "on" cell.
    addButtonStates (sheet, push, "RND", 50, 20, false);
    addButtonStates (sheet, push, "CLR", 80, 30, false);
    sheet.row ("Flat button");
    addButtonStates (sheet, flat, "FX1 > FX2", 80, 24);
    addButtonStates (sheet, flat, "Mode 1", 120, 34);
    sheet.row ("Flat button 2");
    addButtonStates (sheet, flat2, "Limiter", 70, 26);
    addButtonStates (sheet, flat2, "Bypass", 110, 40);
    sheet.row ("Menu button");
    addButtonStates (sheet, menu, "MENU", 70, 22, false);
    addButtonStates (sheet, menu, "<", 30, 22, false);
    addButtonStates (sheet, menu, ">", 44, 32, false);
    sheet.row ("Colour button");
    addButtonStates (sheet, colour, {}, 30, 30, false);
    addButtonStates (sheet, colour, {}, 70, 40, false);

    VoSkein_CLAF_NormalKnob normal;
    VoSkein_CLAF_BipolarKnob bipolar;
    VoSkein_CLAF_ModKnob mod;
    VoSkein_CLAF_NumbBoxSlider numbers;

    sheet.row ("Normal knob");
    // 1.3π to 2.7π is a 1.4π sweep centred on 2π; the modulation knob below sweeps 1.9π and the
    // number box a full 2π.
    addKnobStates (sheet, normal, "Cutoff", 70, 90, 1.3f * pi, 2.7f * pi);
    addKnobStates (sheet, normal, "SVF_MODE", 110, 140, 1.3f * pi, 2.7f * pi);
    sheet.row ("Bipolar knob");
    addKnobStates (sheet, bipolar, "Pan", 70, 90, 1.3f * pi, 2.7f * pi);
    addKnobStates (sheet, bipolar, "Dry/Wet", 110, 140, 1.3f * pi, 2.7f * pi);
    addKnobStates (sheet, bipolar, "Width", 70, 90, 1.3f * pi, 2.7f * pi);
    sheet.row ("Modulation knob");
    addKnobStates (sheet, mod, "M1", 36, 36, 1.05f * pi, 2.95f * pi);
    addKnobStates (sheet, mod, "M2", 64, 64, 1.05f * pi, 2.95f * pi);
    sheet.row ("Number box");
    addKnobStates (sheet, numbers, "Reso", 90, 24, 0.0f, 2.0f * pi);
    addKnobStates (sheet, numbers, "LFO Depth", 140, 30, 0.0f, 2.0f * pi);
    addKnobStates (sheet, numbers, "Smth", 90, 24, 0.0f, 2.0f * pi);
    addKnobStates (sheet, numbers, "LFO Rate", 90, 24, 0.0f, 2.0f * pi);

    sheet.row ("Section captions and the tooltip line");
    VoSkein_CLAF_SectionLabel section;
    VoCLAF_TooltipLabel tooltip;
    // Three captions at two heights, each on a half-transparent grey so the label bounds show.
    for (const auto& [text, w, h] : { std::tuple<const char*, int, int> { "Input", 120, 20 },
                                      { "Randomizer", 120, 20 }, { "Filter", 200, 32 } })
    {
        juce::Label label ({}, text);
        label.setColour (juce::Label::backgroundColourId, grey.withAlpha (0.5f));
        label.setColour (juce::Label::textColourId, juce::Colour (0xffd0d0d0));
        label.setLookAndFeel (&section);
        label.setSize (w, h);
        sheet.add (juce::String (text) + " " + juce::String (h), snapshot (label));
        label.setLookAndFeel (nullptr);
    }
    {
        juce::Label line ({}, "Level  :  adjusts the input level");
        // Transparent background, drawn at 12 and 20 pixels high to show how the line scales.
        line.setColour (juce::Label::backgroundColourId, juce::Colour (0x00ffffff));
        line.setColour (juce::Label::textColourId, juce::Colour (0xafffffff));
        line.setJustificationType (juce::Justification::centredLeft);
        line.setLookAndFeel (&tooltip);
        line.setSize (508, 12);
        sheet.add ("tooltip line 508x12", snapshot (line));
        line.setSize (508, 20);
        sheet.add ("tooltip line 508x20", snapshot (line));
        line.setLookAndFeel (nullptr);
    }

    sheet.row ("Combo boxes and popup menus: main look, flat menu look");
    VoCLAF_Skein_FlatMenu flatMenu;
    flatMenu.setColour (juce::PopupMenu::backgroundColourId, dark);
    flatMenu.setColour (juce::PopupMenu::textColourId, grey);
    flatMenu.setColour (juce::PopupMenu::highlightedBackgroundColourId, base);
    flatMenu.setColour (juce::PopupMenu::highlightedTextColourId, dark);

    // Cast to the base type so both looks fit one initializer list; the same combos and menu
    // drawing go through each look.
    for (auto* look : { (juce::LookAndFeel*) &mainLook, (juce::LookAndFeel*) &flatMenu })
    {
        const auto which = look == &mainLook ? juce::String ("main") : juce::String ("flat");

        for (const auto& [w, h] : { std::pair<int, int> { 100, 20 }, { 160, 30 } })
        {
            juce::ComboBox box;
            box.addItem ("Low Pass", 1);
            box.setSelectedId (1, juce::dontSendNotification);
            box.setColour (juce::ComboBox::backgroundColourId, dark);
            box.setColour (juce::ComboBox::outlineColourId, base.withAlpha (0.5f));
            box.setColour (juce::ComboBox::arrowColourId, base);
            box.setColour (juce::ComboBox::textColourId, juce::Colour (0xffd0d0d0));
            box.setLookAndFeel (look);
            box.setSize (w, h);
            sheet.add (which + " combo " + juce::String (w) + "x" + juce::String (h), snapshot (box));
            box.setEnabled (false);
            sheet.add (which + " combo disabled", snapshot (box));
            box.setLookAndFeel (nullptr);
        }

        // Six items of 24, one separator of 10 and 2-pixel margins above and below: 2 + 144 + 10 +
        // 2 = 158, the same as the background's 6 × 24 + 14.
        sheet.add (which + " popup menu", drawn (180, 6 * 24 + 10 + 4, [&] (juce::Graphics& g) {
            look->drawPopupMenuBackground (g, 180, 6 * 24 + 14);
            int y = 2;
            // Draws one item at the current y and moves y down by the item height, so the items
            // stack in call order.
            const auto itemAt = [&] (const char* text, bool active, bool highlighted, bool ticked, bool sub, const char* shortcut) {
                look->drawPopupMenuItem (g, { 2, y, 176, 24 }, false, active, highlighted, ticked, sub, text, shortcut, nullptr, nullptr);
                y += 24;
            };
            itemAt ("Initialise", true, false, false, false, "");
            itemAt ("Highlighted", true, true, false, false, "");
            itemAt ("Inactive", false, true, false, false, "");
            // The separator item, 10 high, sits between the inactive item and the ticked one.
            look->drawPopupMenuItem (g, { 2, y, 176, 10 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
            y += 10;
            itemAt ("OpenGL", true, false, true, false, "");
            itemAt ("Presets", true, false, false, true, "");
            itemAt ("Copy", true, false, false, false, "Ctrl+C");
        }));
    }

    sheet.row ("Alert boxes, tooltip window, bubble and lasso");
    for (const auto icon : { juce::MessageBoxIconType::NoIcon, juce::MessageBoxIconType::QuestionIcon,
                             juce::MessageBoxIconType::WarningIcon, juce::MessageBoxIconType::InfoIcon })
    {
        // Only the question box gets two buttons, OK and Cancel; the others show OK alone.
        const auto twoButtons = icon == juce::MessageBoxIconType::QuestionIcon;
        // createAlertWindow hands back a new window, which the unique_ptr owns and deletes at the
        // end of each pass.
        std::unique_ptr<juce::AlertWindow> alert (mainLook.createAlertWindow ({}, twoButtons ? "Overwrite existing file?"
                                                                                         : "Preset folder not found",
                                                                              "OK", "Cancel", {}, icon, twoButtons ? 2 : 1, nullptr));
        sheet.add ("alert", snapshot (*alert));
    }

    sheet.add ("tooltip window", drawn (220, 24, [&] (juce::Graphics& g) {
        mainLook.drawTooltip (g, "Level  :  adjusts the input level", 220, 24);
    }));

    // Reports a fixed 60 × 20 content size and paints nothing, so only the frame drawn by
    // drawBubble shows.
    struct Bubble : juce::BubbleComponent
    {
        void getContentSize (int& w, int& h) override { w = 60; h = 20; }
        void paintContent (juce::Graphics&, int, int) override {}
    } bubble;
    bubble.setLookAndFeel (&mainLook);
    sheet.add ("bubble 40", drawn (90, 60, [&] (juce::Graphics& g) {
        // The tip point (45, 58) is at the bottom middle of the 90 × 60 image; the body is an 80 ×
        // 40 box inset by 5.
        mainLook.drawBubble (g, bubble, { 45.0f, 58.0f }, { 5.0f, 5.0f, 80.0f, 40.0f });
    }));
    bubble.setLookAndFeel (nullptr);

    juce::LassoComponent<int> lasso;
    // Sized to match the 80 × 50 image it is drawn into.
    lasso.setSize (80, 50);
    sheet.add ("lasso", drawn (80, 50, [&] (juce::Graphics& g) { mainLook.drawLasso (g, lasso); }));

    sheet.row ("Drawings: information sign (white), open and closed padlocks (recoloured by the lock buttons)");
    for (const auto& [name, size] : { std::pair<const char*, int> { "info_svg", 32 },
                                      { "lockopen_svg", 32 }, { "lockclose_svg", 48 } })
    {
        int bytes = 0;
        const auto* data = VoResources::getNamedResource (name, bytes);
        // ASSERT ends the test if a resource or its drawing is missing, since the draws below need
        // it.
        ASSERT_NE (data, nullptr) << name;
        auto drawable = juce::Drawable::createFromImageData (data, (size_t) bytes);
        ASSERT_NE (drawable, nullptr) << name;

        sheet.add (name, drawn (size, size, [&] (juce::Graphics& g) {
            drawable->drawWithin (g, { (float) size, (float) size }, juce::RectanglePlacement::centred, 1.0f);
        }, grey));

        // Replaced in place, so the second image shows the recoloured drawing, on the dark
        // background.
        drawable->replaceColour (juce::Colour (0xff4b4b4b), base);
        sheet.add (juce::String (name) + " recoloured", drawn (size, size, [&] (juce::Graphics& g) {
            drawable->drawWithin (g, { (float) size, (float) size }, juce::RectanglePlacement::centred, 1.0f);
        }, dark));
    }

    // The sheet is written as a PNG; its path is printed below so a person can open it.
    const auto file = writeRenderPng (sheet.compose(), "lookandfeel-contact-sheet.png");

    // A file over 10000 bytes shows the sheet was written with real content.
    EXPECT_GT (file.getSize(), 10000);
    std::cout << "contact sheet: " << file.getFullPathName() << std::endl;
}

TEST (Drawings, padlocksAreFilledInTheColourTheLockButtonsReplace)
{
    for (const auto* name : { "lockopen_svg", "lockclose_svg" })
    {
        int bytes = 0;
        const auto* data = VoResources::getNamedResource (name, bytes);
        ASSERT_NE (data, nullptr);
        auto drawable = juce::Drawable::createFromImageData (data, (size_t) bytes);
        ASSERT_NE (drawable, nullptr);

        // replaceColour returns whether any part of the drawing used that colour, so true means
        // the padlock is filled in it.
        EXPECT_TRUE (drawable->replaceColour (juce::Colour (0xff4b4b4b), juce::Colours::red)) << name;

        const auto image = renderWith (64, 64, [&] (juce::Graphics& g) {
            drawable->drawWithin (g, { 64.0f, 64.0f }, juce::RectanglePlacement::centred, 1.0f);
        }).image;

        int red = 0;
        // Counts pixels that are now red; more than 64 × 64 / 5 = 819, a fifth of the image, must
        // be.
        centroidOf (image, juce::Colours::red, 8, &red);
        EXPECT_GT (red, 64 * 64 / 5) << name;
    }

    int bytes = 0;
    const auto* info = VoResources::getNamedResource ("info_svg", bytes);
    auto sign = juce::Drawable::createFromImageData (info, (size_t) bytes);
    ASSERT_NE (sign, nullptr);

    // A white disc with the letter cut out: the middle of the stem is a hole.
    const auto image = renderWith (64, 64, [&] (juce::Graphics& g) {
        sign->drawWithin (g, { 64.0f, 64.0f }, juce::RectanglePlacement::centred, 1.0f);
    }).image;
    // (32, 40) falls in the stem, which is cut out of the disc and so fully transparent, while
    // (12, 32) is on the white disc.
    EXPECT_EQ (image.getPixelAt (32, 40).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (12, 32), juce::Colours::white);
}
