#pragma once

#include <juce_graphics/juce_graphics.h>

/** The interface's colour palette. Every panel carries its own copy; only the base
    colour ever changes (it is a user setting) and each panel derives its accents from it. */
struct VoSkein_CommonColor
{
    juce::Colour blackColour          { 0xff000000 };
    juce::Colour textColour           { 0xff909090 };
    juce::Colour backgroundColour     { 0xff2f3337 };
    juce::Colour darkBackgroundColour { 0xff0b0d0e };
    juce::Colour baseColour           { 0xff59bed2 };
    juce::Colour darkGreyColour       { 0xff121212 };
    juce::Colour midGreyColour        { 0xff606060 };
    juce::Colour pinkColour           { 0x50eb6ea0 };
};
