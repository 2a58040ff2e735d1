#pragma once

// Where a click lands on the editor at its default size (838 x 301): a module test clicks
// there through the display, an editor test checks what is there.
namespace EditorSpots
{
    constexpr int defaultWidth = 838, defaultHeight = 301;

    /** The middle of the next-preset arrow ("preset_right") on the menu bar. */
    constexpr int nextPresetX = 476, nextPresetY = 13;

    /** The middle of "Reso" in the filter-mode selector and of "Post" in the SVF drive's
        pre/post selector. */
    constexpr int resoModeX = 51, resoModeY = 77;
    constexpr int drivePostX = 282, drivePostY = 67;

    /** The middle of the "Save As" button ("saveas") on the menu bar. */
    constexpr int saveAsX = 550, saveAsY = 13;
}
