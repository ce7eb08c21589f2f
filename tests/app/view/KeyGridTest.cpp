// The key grid on the photograph: where each key lies, ENTER's double height, and that the 39
// areas neither overlap nor leave the photograph.
#include "app/view/KeyGrid.h"

#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "core/lcd/Photo.h"

#include <QRectF>
#include <gtest/gtest.h>
#include <string>

namespace quillet {
namespace {

struct KeyRectCase {
    KeyCode code;
    QRectF rect;
};

class KeyGridRects : public testing::TestWithParam<KeyRectCase> {};

TEST_P(KeyGridRects, LieOnTheGrid) {
    EXPECT_EQ(KeyGrid::keyRect(GetParam().code), GetParam().rect);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyGridRects,
                         testing::Values(KeyRectCase{KeyCode{11}, {43.0, 144.0, 42.0, 41.0}},
                                         KeyRectCase{KeyCode{12}, {101.5, 144.0, 42.0, 41.0}},
                                         KeyRectCase{KeyCode::divide, {569.5, 144.0, 42.0, 41.0}},
                                         KeyRectCase{KeyCode::times, {569.5, 207.0, 42.0, 41.0}},
                                         KeyRectCase{KeyCode::minus, {569.5, 272.0, 42.0, 41.0}},
                                         KeyRectCase{KeyCode::plus, {569.5, 336.0, 42.0, 41.0}},
                                         KeyRectCase{KeyCode::back, {277.0, 272.0, 42.0, 41.0}},
                                         KeyRectCase{KeyCode::enter, {335.5, 272.0, 42.0, 106.0}},
                                         KeyRectCase{KeyCode::on, {43.0, 336.0, 42.0, 41.0}},
                                         KeyRectCase{KeyCode{47}, {394.0, 336.0, 42.0, 41.0}},
                                         KeyRectCase{KeyCode{29}, {511.0, 207.0, 42.0, 41.0}}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores here, and
                             // the names must differ within the suite, which the key number
                             // ensures.
                             return "Key" + std::to_string(keyNumber(info.param.code));
                         });

TEST(KeyGrid, TheLowerHalfOfEnterBelongsToNoOtherKey) {
    // At 345.5, 350 the point lies in the band of the bottom row, 336 to 377, where a key of
    // ordinary height in ENTER's column would be.
    const QPointF lowerEnter(335.5 + 10, 350);
    EXPECT_TRUE(KeyGrid::keyRect(KeyCode::enter).contains(lowerEnter));
    for (const KeyCode code : Keyboard::allCodes) {
        if (code != KeyCode::enter) {
            EXPECT_FALSE(KeyGrid::keyRect(code).contains(lowerEnter)) << code;
        }
    }
}

TEST(KeyGrid, KeysAreDisjointAndInsideThePhoto) {
    const QRectF photo(0, 0, Photo::size.width, Photo::size.height);
    for (const KeyCode code : Keyboard::allCodes) {
        const QRectF rect = KeyGrid::keyRect(code);
        EXPECT_TRUE(photo.contains(rect)) << code;
        for (const KeyCode other : Keyboard::allCodes) {
            if (other != code) {
                // QRectF does not count a shared edge as an intersection, so areas may touch. Each
                // pair is tried in both orders.
                EXPECT_FALSE(rect.intersects(KeyGrid::keyRect(other))) << code << " " << other;
            }
        }
    }
}

} // namespace
} // namespace quillet
