/*
 * Keeps the two display geometries as constants and returns a copy of the one that fits the style.
 */
#include "core/lcd/Photo.h"

namespace quillet {

namespace {

// The slant moves the top of a digit 0.12 × 25 = 3 units to the right of its bottom edge.
constexpr LCDLayout originalLayout{
    .origin = {118.25, 44.25},
    .pitch = 27.5,
    .digitSize = {13.5, 25.0},
    .thickness = 0.23,
    .gap = 0.3,
    .slant = 0.12,
    .pointOffset = 18.75,
    .pointSize = 4.2,
    .annunciatorY = 74.5,
    .annunciatorSize = 6.0,
    .floating = true,
};

// Taller, wider digits set higher, and drawn flat.
constexpr LCDLayout largeLayout{
    .origin = {118.0, 39.0},
    .pitch = 27.5,
    .digitSize = {15.0, 31.0},
    .thickness = 0.24,
    .gap = 0.35,
    .slant = 0.11,
    .pointOffset = 20.0,
    .pointSize = 4.6,
    .annunciatorY = 78.0,
    .annunciatorSize = 6.5,
    .floating = false,
};

} // namespace

LCDLayout Photo::lcd(DisplayStyle style) {
    return style == DisplayStyle::large ? largeLayout : originalLayout;
}

} // namespace quillet
