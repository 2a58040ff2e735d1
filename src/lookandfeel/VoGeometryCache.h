#pragma once

/** Remembers the size a look last built its geometry for, so that geometry is rebuilt
    only when a control's width or height changes. */
class VoGeometryCache
{
public:
    /** True (and the size noted) when width x height differs from the last build. */
    bool needsRebuild (int width, int height) noexcept
    {
        if (width == lastWidth && height == lastHeight)
            return false;

        lastWidth = width;
        lastHeight = height;
        ++buildCount;
        return true;
    }

    int getBuildCount() const noexcept { return buildCount; }

private:
    int lastWidth = 0, lastHeight = 0;
    int buildCount = 0;
};
