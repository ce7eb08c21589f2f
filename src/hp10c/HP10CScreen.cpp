// The HP-10C's display: the state shown as ten character cells (switched off, self test, held
// keys, messages, the running blink, program lines, the number formats and the number being
// keyed in).
#include "hp10c/HP10CScreen.h"

#include "hp10c/HP10CCodes.h"
#include "hp10c/OverflowWatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace quillet {

namespace {

using Code = Op::Code;
using DisplayMode = HP10C::DisplayMode;

constexpr int cellCount = Screen::cellCount;
constexpr int mantissaDigitCount = 10;
// "running" is shown for the first 0.3 s of every 0.5 s, in ticks.
constexpr int64_t blinkPeriod = ticksPerSecond / 2;
constexpr int64_t blinkShown = ticksPerSecond * 3 / 10;
// A number with an exponent keeps seven cells for its mantissa; the last three hold the
// exponent's sign and two digits.
constexpr int mantissaCells = 7;
// When rounding for SCI would overflow, this many digits of X itself are shown.
constexpr int unroundedDigits = 7;

// Annunciator positions; the labels are drawn by the display.
constexpr int annunciatorF = 3;
constexpr int annunciatorG = 6;
constexpr int annunciatorRad = 7;
constexpr int annunciatorPrgm = 10;
// The finished self test lights every annunciator from position 2 on.
constexpr int firstTestAnnunciator = 2;

// Two digits with a leading zero; the numbers shown this way lie in 0 to 99.
std::string twoDigits(int number) {
    const int shown = std::clamp(number, 0, 99);
    return {static_cast<char>('0' + shown / 10), static_cast<char>('0' + shown % 10)};
}

Screen cellScreen(bool minus, const std::vector<Cell>& cells) {
    Screen screen;
    screen.minus = minus;
    std::copy_n(cells.begin(), std::min<std::size_t>(cells.size(), cellCount),
                screen.cells.begin());
    return screen;
}

// Messages start in the second cell.
Screen textScreen(std::string_view text) {
    Screen screen;
    for (std::size_t i = 0; i < text.size() && i + 1 < cellCount; ++i) {
        screen.cells[i + 1].character = text[i];
    }
    return screen;
}

// Integer digits with group marks every three places and the radix mark after the last one,
// then the fraction digits. The radix comma swaps the two marks.
std::vector<Cell> layoutDigits(std::string_view integer, std::string_view fraction, bool grouping,
                               bool decimalComma) {
    std::vector<Cell> cells;
    for (std::size_t i = 0; i < integer.size(); ++i) {
        Cell cell{integer[i]};
        const std::size_t toTheRight = integer.size() - 1 - i;
        if (grouping && toTheRight > 0 && toTheRight % 3 == 0) {
            cell.point = true;
            cell.comma = !decimalComma;
        }
        cells.push_back(cell);
    }
    if (!cells.empty()) {
        cells.back().point = true;
        cells.back().comma = decimalComma;
    }
    for (const char digit : fraction) {
        cells.push_back(Cell{digit});
    }
    return cells;
}

// Pads the mantissa to its seven cells and adds the exponent's sign and two digits.
void appendExponent(std::vector<Cell>& cells, bool negative, int magnitude) {
    cells.resize(mantissaCells);
    cells.push_back(Cell{negative ? '-' : ' '});
    for (const char digit : twoDigits(magnitude)) {
        cells.push_back(Cell{digit});
    }
}

// A value decoded from a snapshot is taken as stored; bring it into the usual form so that its
// digits can be read by position.
Num normalised(const Num& value) {
    if (value.mantissa == 0) {
        return Num::zero;
    }
    const bool inForm = value.mantissa >= Num::pow10[mantissaDigitCount - 1] &&
                        value.mantissa <= Num::maxMantissa && value.exponent >= -99 &&
                        value.exponent <= 99;
    if (inForm) {
        return value;
    }
    // Far beyond the range the clamp changes nothing but keeps exponent - 9 from overflowing.
    const int64_t exponent = std::clamp<int64_t>(value.exponent, -1000, 1000);
    return Num::make(value.negative, value.mantissa, exponent - (mantissaDigitCount - 1));
}

// The ten mantissa digits of a normalised value, leading digit first; zero gives ten zeros.
std::string mantissaDigits(const Num& value) {
    std::string digits(mantissaDigitCount, '0');
    uint64_t rest = value.mantissa;
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        *digit = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    return digits;
}

Screen scientificScreen(const Num& x, int digits, bool engineering, bool decimalComma) {
    int significant = std::min(digits + 1, mantissaDigitCount);
    const OverflowWatch watch;
    Num rounded = x.roundedSignificant(significant);
    if (watch.raised()) {
        rounded = x;
        significant = unroundedDigits;
    }
    const auto exponent = static_cast<int>(rounded.exponent);
    const int shownExponent = engineering ? exponent - ((exponent % 3) + 3) % 3 : exponent;
    const int integerCount = exponent - shownExponent + 1;
    const int count = std::min(std::max(significant, integerCount), mantissaCells);
    const std::string mantissa = mantissaDigits(rounded);
    const std::string_view shown = std::string_view(mantissa).substr(0, count);
    auto cells = layoutDigits(shown.substr(0, integerCount), shown.substr(integerCount), false,
                              decimalComma);
    appendExponent(cells, shownExponent < 0, std::abs(shownExponent));
    return cellScreen(rounded.negative, cells);
}

Screen fixScreen(const Num& x, int digits, bool decimalComma) {
    if (x.isZero()) {
        return cellScreen(false,
                          layoutDigits("0", std::string(static_cast<std::size_t>(digits), '0'),
                                       true, decimalComma));
    }
    if (x.exponent < mantissaDigitCount) {
        const auto decimals = static_cast<int>(
            std::min<int64_t>(digits, mantissaDigitCount - 1 - std::max<int64_t>(x.exponent, 0)));
        const Num rounded = x.rounded(decimals);
        if (!rounded.isZero()) {
            const std::string mantissa = mantissaDigits(rounded);
            // The digit of the place 10^place, "0" outside the mantissa.
            const auto digitAt = [&](int64_t place) {
                const int64_t index = rounded.exponent - place;
                return index >= 0 && index < mantissaDigitCount
                           ? mantissa[static_cast<std::size_t>(index)]
                           : '0';
            };
            std::string integer;
            for (int64_t place = std::max<int64_t>(rounded.exponent, 0); place >= 0; --place) {
                integer += digitAt(place);
            }
            std::string fraction;
            for (int place = 1; place <= decimals; ++place) {
                fraction += digitAt(-place);
            }
            return cellScreen(rounded.negative,
                              layoutDigits(integer, fraction, true, decimalComma));
        }
    }
    // Too large for ten cells, or too small to show a digit: shown as in SCI.
    return scientificScreen(x, digits, false, decimalComma);
}

Screen numberScreen(const HP10C::State& state) {
    const Num x = normalised(state.x);
    switch (state.displayMode) {
    case DisplayMode::sci:
        return scientificScreen(x, state.displayDigits, false, state.decimalComma);
    case DisplayMode::eng:
        return scientificScreen(x, state.displayDigits, true, state.decimalComma);
    case DisplayMode::fix:
        break;
    }
    return fixScreen(x, state.displayDigits, state.decimalComma);
}

Screen entryScreen(const Entry& entry, bool decimalComma) {
    const std::string_view digits = entry.digits;
    const auto count = static_cast<int>(digits.size());
    const auto integerCount =
        static_cast<std::size_t>(entry.point ? std::clamp(*entry.point, 0, count) : count);
    const std::string_view integer = integerCount == 0 ? "0" : digits.substr(0, integerCount);
    auto cells = layoutDigits(integer, digits.substr(integerCount), true, decimalComma);
    if (entry.exponent) {
        appendExponent(cells, entry.exponentNegative, *entry.exponent);
    }
    return cellScreen(entry.negative, cells);
}

// The line number, a dash and, right-aligned in the ten cells, the key codes of the line.
Screen lineScreen(const HP10C::State& state, int line) {
    std::string text = twoDigits(line) + "-";
    if (line >= 1 && static_cast<std::size_t>(line) <= state.program.size()) {
        std::string codes;
        for (const auto& code :
             hp10c::keycodes(state.program[static_cast<std::size_t>(line - 1)])) {
            codes += (codes.empty() ? "" : " ") + code;
        }
        if (text.size() + codes.size() < cellCount) {
            text.append(cellCount - text.size() - codes.size(), ' ');
        }
        text += codes;
    }
    Screen screen;
    for (std::size_t i = 0; i < text.size() && i < cellCount; ++i) {
        screen.cells[i].character = text[i];
    }
    return screen;
}

Screen runningScreen(int64_t clockTicks) {
    int64_t phase = clockTicks % blinkPeriod;
    if (phase < 0) {
        phase += blinkPeriod;
    }
    return phase >= blinkShown ? Screen{} : textScreen("running");
}

Screen holdScreen(const HP10C::State& state, const Hold& hold) {
    switch (hold.kind) {
    case Hold::Kind::line:
        return lineScreen(state, hold.line);
    case Hold::Kind::mem:
        return textScreen("P-" + twoDigits(state.lines) + " r-" +
                          twoDigits(HP10C::registersFor(state.lines)));
    case Hold::Kind::mantissa:
        break;
    }
    const Num x = normalised(state.x);
    const std::string mantissa = mantissaDigits(x);
    std::vector<Cell> cells;
    for (const char digit : mantissa) {
        cells.push_back(Cell{digit});
    }
    return cellScreen(x.negative, cells);
}

Screen messageScreen(const Message& message) {
    if (message.kind == Message::Kind::prError) {
        return textScreen("Pr Error");
    }
    return textScreen("Error " + std::to_string(message.number));
}

// Everything shown while the calculator is on and no self test is under way, without the
// annunciators.
Screen contentScreen(const HP10C::State& state, const HP10C::Transient& transient) {
    if (transient.hold) {
        return holdScreen(state, *transient.hold);
    }
    if (state.message) {
        return messageScreen(*state.message);
    }
    if (transient.runState.kind == RunState::Kind::running) {
        return runningScreen(transient.clockTicks);
    }
    if (state.programMode) {
        return lineScreen(state, state.pc);
    }
    if (state.entry) {
        return entryScreen(*state.entry, state.decimalComma);
    }
    return numberScreen(state);
}

bool showsF(const std::optional<Prefix>& prefix) {
    if (!prefix) {
        return false;
    }
    switch (prefix->kind) {
    case Prefix::Kind::f:
    case Prefix::Kind::fix:
    case Prefix::Kind::sci:
    case Prefix::Kind::eng:
        return true;
    default:
        return false;
    }
}

Screen currentScreen(const HP10C::State& state, const HP10C::Transient& transient) {
    if (!state.isOn) {
        Screen off;
        off.blank = true;
        return off;
    }
    if (transient.selfTestDone) {
        Screen test;
        test.minus = true;
        test.cells.fill(Cell{'8', true, true});
        for (int position = firstTestAnnunciator; position <= cellCount; ++position) {
            test.annunciators.insert(position);
        }
        return test;
    }
    if (transient.selfTestRemaining) {
        return runningScreen(transient.clockTicks);
    }
    Screen screen = contentScreen(state, transient);
    if (showsF(transient.prefix)) {
        screen.annunciators.insert(annunciatorF);
    }
    if (state.angleMode == HP10C::AngleMode::radians) {
        screen.annunciators.insert(annunciatorRad);
    } else if (state.angleMode == HP10C::AngleMode::grads) {
        screen.annunciators.insert(annunciatorG);
        screen.annunciators.insert(annunciatorRad);
    }
    if (state.programMode) {
        screen.annunciators.insert(annunciatorPrgm);
    }
    return screen;
}

} // namespace

Screen hp10cScreen(const HP10C::State& state, const HP10C::Transient& transient) {
    // Rounding for the display may overflow; that must not look like a result's overflow.
    const OverflowWatch ignored;
    return currentScreen(state, transient);
}

Screen HP10C::screen() const {
    return hp10cScreen(state_, transient_);
}

LCDContent HP10C::segments() const {
    return screen().segments();
}

std::optional<Num> HP10C::shownX() const {
    // Every screen that contentScreen and currentScreen show before the number's own.
    const bool otherScreen = !state_.isOn || transient_.selfTestDone ||
                             transient_.selfTestRemaining || transient_.hold || state_.message ||
                             transient_.runState.kind == RunState::Kind::running ||
                             state_.programMode;
    if (otherScreen) {
        return std::nullopt;
    }
    return state_.x;
}

} // namespace quillet
