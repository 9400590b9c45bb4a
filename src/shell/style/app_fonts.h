#pragma once

// The fonts bundled into the program: Roboto for text, Roboto Condensed as "LogoFont", DejaVu Sans
// Mono where a monospaced face is needed, and the Material icons font.
class AppFonts
{
public:
    static constexpr auto kLogoFamily = "LogoFont";
    static constexpr auto kCondensedFamily = "Roboto Condensed";
    static constexpr auto kMonospaceFamily = "DejaVu Sans Mono";

    // Registers the bundled fonts and makes Roboto the application font. Safe to call again.
    static void load();
};
