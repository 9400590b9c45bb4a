/*
 * Maps a window width to a layout class; a physical width is first divided by the pixel ratio, so
 * 1800 at ratio 2 gives 900, a tablet.
 */
#include "app/device_classifier.h"

DeviceType DeviceClassifier::fromLogicalWidth(double width)
{
    if (width >= kDesktopWidth)
        return DeviceType::desktop;
    if (width >= kTabletWidth)
        return DeviceType::tablet;
    return DeviceType::mobile; // NaN fails both comparisons
}

DeviceType DeviceClassifier::fromPhysicalWidth(double width, double devicePixelRatio)
{
    return fromLogicalWidth(width / devicePixelRatio);
}
