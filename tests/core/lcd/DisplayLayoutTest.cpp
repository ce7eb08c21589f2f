/*
 * Checks the display style's text form and the layout that each style selects on the calculator
 * photo. A style is converted to its text and back, then passed to Photo::lcd, which returns an
 * LCDLayout holding origin, digit cell, slant, point and annunciator measures. The exact numbers
 * are pinned first; later tests check relations between the two styles and that the cells fit
 * inside the photo. Values outside the enum are covered too: they have no text but still get a
 * usable layout.
 */
#include "core/lcd/DisplayStyle.h"
#include "core/lcd/LCDLayout.h"
#include "core/lcd/Photo.h"
#include "core/settings/DisplaySettings.h"
#include "core/settings/MemorySettingsStore.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string_view>

namespace quillet {
namespace {

TEST(DisplayStyleTest, RawValuesAreTheIdentifiers) {
    struct Case {
        DisplayStyle style;
        std::string_view raw;
    };
    static constexpr std::array<Case, 2> cases{{
        {DisplayStyle::original, "original"},
        {DisplayStyle::large, "large"},
    }};
    // The text must survive the round trip: style to text, and the same text back to the same
    // style. The id has to equal the raw value as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(rawValue(c.style), c.raw);
        EXPECT_EQ(id(c.style), c.raw);
        EXPECT_EQ(fromRaw<DisplayStyle>(c.raw), c.style);
    }
}

TEST(DisplayStyleTest, AllCasesListOriginalFirst) {
    // The array type carries the count, so adding a third style means updating this list too.
    EXPECT_EQ(allCases<DisplayStyle>,
              (std::array<DisplayStyle, 2>{DisplayStyle::original, DisplayStyle::large}));
}

TEST(DisplayStyleTest, OnlyTheExactTextMakesAStyle) {
    // Matching is exact: neither case folding nor trimming applies, so "large " with its trailing
    // blank yields nullopt just as an unrelated word does.
    static constexpr std::array<std::string_view, 6> texts{
        "Large", "LARGE", "large ", " original", "", "flat",
    };
    for (const auto text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(fromRaw<DisplayStyle>(text), std::nullopt);
    }
}

TEST(DisplayStyleTest, AValueThatIsNoCaseHasNoText) {
    EXPECT_EQ(rawValue(static_cast<DisplayStyle>(7)), "");
}

TEST(LCDLayoutTest, ALayoutBuiltWithoutTheLastArgumentFloats) {
    // Ten values are given by position and the eleventh, floating, is left to its default of true.
    // Reordering the members of LCDLayout would silently shift these numbers, which the checks on
    // origin, digitSize and annunciatorSize catch.
    const LCDLayout layout{{1.0, 2.0}, 3.0, {4.0, 5.0}, 0.1, 0.2, 0.3, 6.0, 7.0, 8.0, 9.0};
    EXPECT_TRUE(layout.floating);
    EXPECT_EQ(layout.origin, (Point{1.0, 2.0}));
    EXPECT_EQ(layout.digitSize, (Size{4.0, 5.0}));
    EXPECT_EQ(layout.annunciatorSize, 9.0);
}

TEST(LCDLayoutTest, FloatingCanBeSwitchedOff) {
    LCDLayout layout = Photo::lcd(DisplayStyle::original);
    layout.floating = false;
    EXPECT_FALSE(layout.floating);
    // Shows two things at once: floating takes part in the comparison, and changing this copy
    // leaves the layout that Photo returns untouched.
    EXPECT_NE(layout, Photo::lcd(DisplayStyle::original));
}

TEST(PhotoTest, LayoutsOfBothStyles) {
    struct Case {
        DisplayStyle style;
        LCDLayout layout;
    };
    static constexpr std::array<Case, 2> cases{{
        {DisplayStyle::original,
         {{118.25, 44.25}, 27.5, {13.5, 25.0}, 0.23, 0.3, 0.12, 18.75, 4.2, 74.5, 6.0, true}},
        {DisplayStyle::large,
         {{118.0, 39.0}, 27.5, {15.0, 31.0}, 0.24, 0.35, 0.11, 20.0, 4.6, 78.0, 6.5, false}},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(rawValue(c.style));
        const LCDLayout layout = Photo::lcd(c.style);
        // Fields are compared one at a time so that a failure names the measure that differs.
        EXPECT_EQ(layout.origin, c.layout.origin);
        EXPECT_EQ(layout.pitch, c.layout.pitch);
        EXPECT_EQ(layout.digitSize, c.layout.digitSize);
        EXPECT_EQ(layout.thickness, c.layout.thickness);
        EXPECT_EQ(layout.gap, c.layout.gap);
        EXPECT_EQ(layout.slant, c.layout.slant);
        EXPECT_EQ(layout.pointOffset, c.layout.pointOffset);
        EXPECT_EQ(layout.pointSize, c.layout.pointSize);
        EXPECT_EQ(layout.annunciatorY, c.layout.annunciatorY);
        EXPECT_EQ(layout.annunciatorSize, c.layout.annunciatorSize);
        EXPECT_EQ(layout.floating, c.layout.floating);
    }
}

TEST(PhotoTest, TheOriginalStyleIsRaisedAndTheLargeOneFlat) {
    EXPECT_TRUE(Photo::lcd(DisplayStyle::original).floating);
    EXPECT_FALSE(Photo::lcd(DisplayStyle::large).floating);
}

TEST(PhotoTest, LargeDigitsAreTallerWiderAndStartHigher) {
    const LCDLayout original = Photo::lcd(DisplayStyle::original);
    const LCDLayout large = Photo::lcd(DisplayStyle::large);
    EXPECT_GT(large.digitSize.width, original.digitSize.width);
    EXPECT_GT(large.digitSize.height, original.digitSize.height);
    EXPECT_DOUBLE_EQ(original.origin.y - large.origin.y, 5.25);
}

TEST(PhotoTest, EveryCellOfBothStylesLiesInsideThePhoto) {
    // Origin 118.25 plus ten pitches of 27.5 gives 393.25, the left edge of the last of eleven
    // cells (position 0 is the sign).
    EXPECT_DOUBLE_EQ(Photo::lcd(DisplayStyle::original).origin.x + 10 * 27.5, 393.25);
    for (const auto style : allCases<DisplayStyle>) {
        SCOPED_TRACE(rawValue(style));
        const LCDLayout layout = Photo::lcd(style);
        const double lastCell = layout.origin.x + 10 * layout.pitch;
        // The slant pushes the top of the digit furthest right.
        const double rightmost =
            lastCell + layout.digitSize.width + layout.slant * layout.digitSize.height;
        EXPECT_GT(layout.origin.x, 0.0);
        EXPECT_LT(rightmost, Photo::size.width);
        EXPECT_LT(layout.annunciatorY + layout.annunciatorSize, Photo::size.height);
    }
}

TEST(PhotoTest, SizeAndScale) {
    EXPECT_EQ(Photo::size, (Size{656.0, 408.0}));
    // Without a stored choice the photo is drawn at its own size.
    MemorySettingsStore store;
    EXPECT_EQ(DisplaySettings(store).scale(), 1.0);
}

// An unknown style falls back to the original layout, although its text is empty.
TEST(PhotoTest, AValueThatIsNoStyleGetsTheOriginalLayout) {
    EXPECT_EQ(Photo::lcd(static_cast<DisplayStyle>(5)), Photo::lcd(DisplayStyle::original));
}

} // namespace
} // namespace quillet
