#pragma once

#include <QFont>

// The type scale of the shell's screens, as pixel sizes of the application font.
namespace TextStyle {

inline QFont make(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

inline QFont headlineMedium()
{
    return make(28);
}
inline QFont headlineSmall()
{
    return make(24);
}
inline QFont titleMedium()
{
    return make(16, QFont::Medium);
}
inline QFont titleSmall()
{
    return make(14, QFont::Medium);
}
inline QFont bodyMedium()
{
    return make(14);
}
inline QFont bodySmall()
{
    return make(12);
}

} // namespace TextStyle
