#pragma once

#include <QColor>
#include <QImage>

#include <cstdlib>

// The share of pixels of `a` and `b` (of one size) that differ clearly.
inline double differingShare(const QImage &a, const QImage &b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            if (std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) +
                    std::abs(p.blue() - q.blue()) >
                30)
                ++differing;
        }
    }
    return double(differing) / (a.width() * a.height());
}
