// What a paste types into a firmware calculator, decided by what its display shows.
#include "host/FirmwarePaste.h"

#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "support/DisplayMasks.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace quillet::test {
namespace {

// Bar patterns written out by hand.
constexpr uint16_t d0 = 0x3F, d1 = 0x06, d2 = 0x5B, d5 = 0x6D, d9 = 0x6F, letterE = 0x79,
                   letterr = 0x50, lettero = 0x5C, letteru = 0x1C, lettern = 0x54, letteri = 0x10,
                   letterh = 0x74, letterd = 0x5E, letterb = 0x7C, letterP = 0x73;

// The two numbers differ only in the point, which is what separates the two decimal integer cases
// below.
const std::vector<KeyCode> twentyFive = {Keyboard::digit(2), Keyboard::digit(5)};
const std::vector<KeyCode> twoPointFive = {Keyboard::digit(2), KeyCode::point, Keyboard::digit(5)};

// Builds the expected keys when one has to come before the number: back and 2 5 give back 2 5.
std::vector<KeyCode> after(KeyCode first, const std::vector<KeyCode>& keys) {
    std::vector<KeyCode> all{first};
    all.insert(all.end(), keys.begin(), keys.end());
    return all;
}

// An empty typed means that the paste is refused as a whole. It is not the same as an empty list
// of keys.
struct PasteCase {
    const char* what;
    LCDContent shown;
    std::vector<KeyCode> number;
    std::optional<std::vector<KeyCode>> typed;
};

// On an error message the first key only clears it, so without the back-arrow a paste of 25 would
// lose its 2. A pending f or g would likewise take the first digit as its shifted key, and there
// the paste is refused.
TEST(FirmwarePaste, TypesTheNumberAsTheDisplayAllows) {
    // Position counts as much as shape. The annunciator bit refuses the paste at index 3 or 4 but
    // not at index 2, and on an error's letter it must not hide the message. The letter at index
    // 10 gives the base: 2 5 before d takes the digits, the same 2 5 before h does not. The o that
    // means octal there is also the o of Error, where it means nothing of the kind.
    const std::array cases = {
        PasteCase{"a number: as it is", lcd({0, d1 | segPoint, d2}), twoPointFive, twoPointFive},
        PasteCase{"a blank display: as it is", lcd({}), twentyFive, twentyFive},
        PasteCase{"an error: back-arrow first",
                  lcd({0, 0, letterE, letterr, letterr, lettero, letterr, 0, d0}), twentyFive,
                  after(KeyCode::back, twentyFive)},
        PasteCase{"Pr Error: back-arrow first",
                  lcd({0, letterP, letterr, 0, letterE, letterr, letterr, lettero, letterr}),
                  twentyFive, after(KeyCode::back, twentyFive)},
        PasteCase{"an error with an annunciator lit",
                  lcd({0, 0, letterE, letterr, letterr, lettero, letterr | segAnnunciator, 0, d9}),
                  twentyFive, after(KeyCode::back, twentyFive)},
        PasteCase{"a running program: refused",
                  lcd({0, 0, letterr, letteru, lettern, lettern, letteri, lettern, d9}), twentyFive,
                  std::nullopt},
        PasteCase{"f pending: refused", lcd({0, d1 | segPoint, 0, segAnnunciator}), twentyFive,
                  std::nullopt},
        PasteCase{"g pending: refused", lcd({0, d1 | segPoint, 0, 0, segAnnunciator}), twentyFive,
                  std::nullopt},
        PasteCase{"another annunciator: as it is", lcd({0, d1 | segPoint, segAnnunciator}),
                  twentyFive, twentyFive},
        PasteCase{"decimal integers: a whole number as it is",
                  lcd({0, 0, 0, 0, 0, 0, 0, 0, d2, d5, letterd}), twentyFive, twentyFive},
        PasteCase{"decimal integers: no point", lcd({0, 0, 0, 0, 0, 0, 0, 0, d2, d5, letterd}),
                  twoPointFive, std::nullopt},
        PasteCase{"hexadecimal: refused", lcd({0, 0, 0, 0, 0, 0, 0, 0, d2, d5, letterh}),
                  twentyFive, std::nullopt},
        PasteCase{"octal: refused", lcd({0, 0, 0, 0, 0, 0, 0, 0, d2, d5, lettero}), twentyFive,
                  std::nullopt},
        PasteCase{"binary: refused", lcd({0, 0, 0, 0, 0, 0, 0, 0, d1, d0, letterb}), twentyFive,
                  std::nullopt},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The keys depend on the display and the number alone, so no calculator is needed.
        // Comparing the optionals checks refusal and key order in one step.
        EXPECT_EQ(FirmwarePaste::keys(c.shown, c.number), c.typed);
    }
}

} // namespace
} // namespace quillet::test
