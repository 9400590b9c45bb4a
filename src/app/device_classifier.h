#pragma once

#include "utils/global_state.h"

// The layout class of a window by its logical width: at least 1100 gives desktop, at least 850
// tablet, anything else (a width that is not a number too) mobile.
class DeviceClassifier
{
public:
    static constexpr double kDesktopWidth = 1100.0;
    static constexpr double kTabletWidth = 850.0;

    static DeviceType fromLogicalWidth(double width);
    // The logical width is the physical one divided by the device-pixel ratio.
    static DeviceType fromPhysicalWidth(double width, double devicePixelRatio);
};
