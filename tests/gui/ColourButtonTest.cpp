// The colour button: what it publishes, and its selector box outliving nothing.
#include "EditorTestSupport.h"

using namespace VoEditorTest;

namespace
{
    // Lets the tests check that the selector box is the only modal component, and later that it is
    // gone.
    int modalCount() { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }
}

TEST (ColourButton, PublishesTheSelectorsColourAsSignedArgb)
{
    VoColorChangeButton button;
    // Starts dark grey, and its value stays void until a selector publishes a colour.
    EXPECT_EQ (button.getCurrentColour().getARGB(), 0xff121212u);
    EXPECT_TRUE (button.getColourValue().getValue().isVoid());

    // The list covers opaque, half-transparent, fully transparent and white.
    const juce::uint32 colours[] = { 0xff59bed2, 0x40102030, 0x00000000, 0xffffffff };
    for (auto argb : colours)
    {
        juce::ColourSelector selector;
        selector.setCurrentColour (juce::Colour (argb));
        button.changeListenerCallback (&selector);

        EXPECT_EQ (button.getCurrentColour().getARGB(), argb);
        // The value holds the ARGB as an int, so 0xff59bed2 comes back negative and is compared
        // through the same cast.
        EXPECT_EQ ((int) button.getColourValue().getValue(), (int) argb);
        EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId).getARGB(), argb);
        // The "on" colour is the exact pick, and the "off" colour is the same pick at half alpha.
        EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), juce::Colour (argb).withAlpha (0.5f));
    }
}

TEST (ColourButton, IgnoresChangesFromAnyOtherBroadcaster)
{
    VoColorChangeButton button;
    button.setCurrentColour (juce::Colour (0xff59bed2));
    juce::ChangeBroadcaster other;
    // Neither a foreign broadcaster nor a null pointer may change the colour.
    button.changeListenerCallback (&other);
    button.changeListenerCallback (nullptr);
    EXPECT_EQ (button.getCurrentColour().getARGB(), 0xff59bed2u);
    // setCurrentColour alone does not publish to the value.
    EXPECT_TRUE (button.getColourValue().getValue().isVoid());
}

TEST_F (EditorTest, PickingAColourRecoloursThePanelsButNotTheMenuBar)
{
    auto& panel = *openEditor().getMainPanel();
    auto& bar = *panel.getMenuBar();

    juce::ColourSelector selector;
    selector.setCurrentColour (juce::Colour (0xff20c040));
    panel.getColourButton().changeListenerCallback (&selector);
    // The panel takes up the colour asynchronously, so the message loop is pumped until it does.
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return panel.baseColour.getARGB() == 0xff20c040u; }));
    EXPECT_EQ (panel.baseColourToString(), "ff20c040");

    // The menu bar keeps its own colour and its menu button's "on" colour.
    EXPECT_EQ (bar.baseColour.getARGB(), 0xff59bed2u);
    EXPECT_EQ (bar.getMenuButton (VoPluginMenuPanel::menuButton).findColour (juce::TextButton::buttonOnColourId).getARGB(),
               0xddffffffu);
}

TEST (ColourButton, SelectorOpensNextToTheButtonAndCancelsNothingWhenClosed)
{
    VO_REQUIRE_DISPLAY();
    juce::Component window;
    VoColorChangeButton button;
    button.setCurrentColour (juce::Colour (0xff59bed2));
    window.setBounds (40, 40, 200, 100);
    window.addAndMakeVisible (button);
    button.setBounds (10, 10, 30, 20);
    // The window has to be on the desktop before a click can open the modal selector box.
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);

    button.triggerClick();
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return button.getOpenSelector() != nullptr && modalCount() == 1; }));
    auto* selector = button.getOpenSelector();
    EXPECT_EQ (selector->getName(), "background");
    EXPECT_EQ (selector->getCurrentColour().getARGB(), 0xff59bed2u);
    // The box opens at 300 × 400, named "background", starting from the button's colour.
    EXPECT_EQ (selector->getWidth(), 300);
    EXPECT_EQ (selector->getHeight(), 400);

    // Closing the box without touching the selector keeps the colour.
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return button.getOpenSelector() == nullptr; }));
    // Cancelling reported nothing back, so the colour is unchanged.
    EXPECT_EQ (button.getCurrentColour().getARGB(), 0xff59bed2u);
    window.removeFromDesktop();
}

TEST (ColourButton, TheBoxGoesWithTheButtonAndNeverCallsItBack)
{
    VO_REQUIRE_DISPLAY();
    juce::Component window;
    auto button = std::make_unique<VoColorChangeButton>();
    window.setBounds (40, 40, 200, 100);
    window.addAndMakeVisible (*button);
    button->setBounds (10, 10, 30, 20);
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (true);

    button->triggerClick();
    ASSERT_TRUE (MessageLoop::pumpUntil ([&] { return button->getOpenSelector() != nullptr && modalCount() == 1; }));
    // A SafePointer becomes null once the selector is deleted, which this test depends on.
    juce::Component::SafePointer<juce::ColourSelector> selector (button->getOpenSelector());

    // A change already on its way when the button goes must not reach it.
    selector->setCurrentColour (juce::Colour (0xff0000ff));
    button.reset();
    // The selector may already be gone once the button is reset, so it is checked before use.
    if (selector != nullptr)
        selector->setCurrentColour (juce::Colour (0xffff0000));

    // Both the selector and the modal state have to clear without calling back into the deleted
    // button.
    EXPECT_TRUE (MessageLoop::pumpUntil ([&] { return selector == nullptr && modalCount() == 0; }));
    window.removeFromDesktop();
}
