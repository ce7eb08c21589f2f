// The HP-10C's operations: number entry, stack and register operations, arithmetic, the
// functions, statistics and program control.
#include "hp10c/HP10C.h"
#include "hp10c/OverflowWatch.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace quillet {

namespace {

using Code = Op::Code;

// The mantissa holds at most this many digit positions, a "0" before the point included.
constexpr int entryPositions = 10;
// EEX is refused once more digits than this stand before the point.
constexpr int eexMaxIntegerDigits = 7;
// EEX is refused for values below 10^-6.
constexpr int eexMinExponent = -6;
// R5, the last statistics sum, is gone once five registers have been given to the program.
constexpr int statisticsLineLimit = 5 * HP10C::linesPerRegister;
// 69! is about 1.71 × 10^98, while 70! is about 1.20 × 10^100 and would need an exponent above 99.
constexpr int largestFactorial = 69;

// These four codes build up a number and keep the pending entry open; perform closes it before any
// other op.
bool isEntryOp(Code code) {
    return code == Code::digit || code == Code::point || code == Code::chs || code == Code::eex;
}

// Digits before the point: all of them until the point key is pressed.
int integerDigits(const Entry& entry) {
    // With digits "125" and point 1 the result is 1; without a point it is 3. It is also the index
    // at which entryText splits the digits.
    return entry.point.value_or(static_cast<int>(entry.digits.size()));
}

// The entry as text for Num::parse: sign, integer digits (or "0"), fraction, exponent.
std::string entryText(const Entry& entry) {
    const auto before = static_cast<size_t>(integerDigits(entry));
    std::string text = entry.negative ? "-" : "";
    // Digits "5" with point 0 become "0.5". An entry with no digits yet, such as a single 0 key,
    // becomes "0", so the parser gets an integer part either way.
    text += before == 0 ? "0" : entry.digits.substr(0, before);
    if (before < entry.digits.size()) {
        text += '.';
        text += entry.digits.substr(before);
    }
    if (entry.exponent) {
        text += 'e';
        if (entry.exponentNegative) {
            text += '-';
        }
        text += std::to_string(*entry.exponent);
    }
    return text;
}

Num entryValue(const Entry& entry) {
    // Text that does not parse counts as zero, so an entry yields a number at every stage of
    // typing.
    return Num::parse(entryText(entry)).value_or(Num::zero);
}

// Half a turn in the current unit: the factor that turns radians into that unit via x / pi.
double halfTurn(HP10C::AngleMode mode) {
    switch (mode) {
    case HP10C::AngleMode::degrees:
        return 180;
    case HP10C::AngleMode::radians:
        return std::numbers::pi;
    case HP10C::AngleMode::grads:
        return 200;
    }
    return 180;
}

Num fromAngle(double radians, HP10C::AngleMode mode) {
    // For example, asin(1) is pi / 2 radians, which gives 180 * (pi / 2) / pi = 90 in degrees and
    // 100 in grads.
    return Num::fromDouble(halfTurn(mode) * radians / std::numbers::pi);
}

Num power(const Num& y, const Num& x) {
    if (y.isZero()) {
        // Zero to a positive power is zero; zero to the power of zero or of a negative number is
        // error 0. Handling this first keeps pow from returning 1 or infinity here.
        if (x > Num::zero) {
            return Num::zero;
        }
        throw CalcError(0);
    }
    if (!y.negative) {
        return Num::fromDouble(std::pow(y.toDouble(), x.toDouble()));
    }
    // A negative base only takes integer exponents; odd ones give a negative result.
    if (!x.isInteger()) {
        throw CalcError(0);
    }
    // The power is taken of the magnitude and the sign put back afterwards: (-2)^3 computes 8,
    // finds 3 odd and returns -8.
    const Num result = Num::fromDouble(std::pow(y.magnitude().toDouble(), x.toDouble()));
    // With ten mantissa digits, an integer whose exponent is above 9 is a multiple of ten and
    // therefore even. Below that a double holds the integer exactly, so the remainder is reliable.
    // Taking the magnitude makes -3 count as odd too.
    const bool odd = x.exponent <= 9 && std::fmod(x.magnitude().toDouble(), 2) == 1;
    return odd ? -result : result;
}

// Decimal hours to H.MMSS, exact on the digits.
Num toHoursMinutesSeconds(const Num& value) {
    // The work is done on the magnitude and the sign restored at the end, so negative times mirror
    // positive ones. For 1.51 hours, 0.51 * 60 gives 30.6 minutes and 0.6 * 60 gives 36 seconds,
    // which pack as 1 + 0.30 + 0.0036 = 1.3036.
    const Num magnitude = value.magnitude();
    const Num minutes = magnitude.fractionalPart() * Num::fromInt(60);
    const Num seconds = minutes.fractionalPart() * Num::fromInt(60);
    const Num result = (magnitude.integerPart() + minutes.integerPart() / Num::fromInt(100)) +
                       seconds / Num::fromInt(10000);
    return value.negative ? -result : result;
}

// H.MMSS to decimal hours, exact on the digits.
Num toDecimalHours(const Num& value) {
    // The reverse unpacking: 1.3036 gives 30.36, so 30 minutes, and then 36 seconds, which add up
    // to 1 + 30/60 + 36/3600 = 1.51 hours.
    const Num magnitude = value.magnitude();
    const Num minutes = magnitude.fractionalPart() * Num::fromInt(100);
    const Num seconds = minutes.fractionalPart() * Num::fromInt(100);
    const Num result = (magnitude.integerPart() + minutes.integerPart() / Num::fromInt(60)) +
                       seconds / Num::fromInt(3600);
    return value.negative ? -result : result;
}

// The statistics sums and the moments the functions share.
struct Moments {
    // Members are initialised in declaration order, so the sums must stay declared ahead of m, nn
    // and p, which are computed from them.
    double n, sumX, sumX2, sumY, sumY2, sumXY;
    double m, nn, p; // nΣx² − (Σx)², nΣy² − (Σy)², nΣxy − ΣxΣy

    // The indices follow the order in which accumulate fills the registers: count, x, x², y, y²,
    // xy. For the points (1, 2) and (3, 4) the sums are 2, 4, 10, 6, 20 and 14, and m, nn and p
    // each come to 4.
    explicit Moments(const std::array<double, 6>& s)
        : n(s[0]), sumX(s[1]), sumX2(s[2]), sumY(s[3]), sumY2(s[4]), sumXY(s[5]),
          m(n * sumX2 - sumX * sumX), nn(n * sumY2 - sumY * sumY), p(n * sumXY - sumX * sumY) {}
};

} // namespace

// Runs one op on state_ and returns how the program is to go on. Arithmetic errors leave as
// CalcError, and the shared end of the function turns stack lift on for cases that break.
Flow HP10C::perform(const Op& op, bool inProgram) {
    if (!isEntryOp(op.code)) {
        // Dropping the entry loses no value, because performEntry has already written it to x.
        state_.entry.reset();
    }

    // Each case either breaks (the op sets stack lift) or returns (it leaves stack lift alone
    // or has set it off). Failures throw before anything is changed.
    switch (op.code) {
    case Code::digit:
    case Code::point:
    case Code::chs:
    case Code::eex:
        return performEntry(op, inProgram);

    case Code::enter:
        liftStack();
        // With lift off, the next number typed overwrites x in startEntry instead of lifting the
        // stack a second time.
        state_.stackLift = false;
        return Flow::next();
    case Code::clx:
        state_.x = Num::zero;
        // The zero is a placeholder: the next number replaces it rather than pushing it up.
        state_.stackLift = false;
        return Flow::next();
    case Code::rollDown: {
        const Num oldX = state_.x;
        state_.x = state_.y;
        state_.y = state_.z;
        state_.z = state_.t;
        state_.t = oldX;
        break;
    }
    case Code::swap:
        std::swap(state_.x, state_.y);
        break;
    case Code::lastX:
        push(state_.lastX);
        break;
    case Code::pi:
        push(Num::pi);
        break;

    case Code::add:
        setBinary(state_.y + state_.x);
        break;
    case Code::subtract:
        setBinary(state_.y - state_.x);
        break;
    case Code::multiply:
        setBinary(state_.y * state_.x);
        break;
    case Code::divide:
        if (state_.x.isZero()) {
            throw CalcError(0);
        }
        setBinary(state_.y / state_.x);
        break;
    case Code::power:
        setBinary(power(state_.y, state_.x));
        break;
    case Code::percent: {
        // y is left in place, which is why setBinary is not used: with 200 in y and 15 in x, x
        // becomes 30 and a following add gives 230.
        const Num result = state_.y * state_.x / Num::fromInt(100);
        state_.lastX = state_.x;
        state_.x = result;
        break;
    }
    case Code::square:
        setUnary(state_.x * state_.x);
        break;
    case Code::reciprocal:
        if (state_.x.isZero()) {
            throw CalcError(0);
        }
        setUnary(Num::fromInt(1) / state_.x);
        break;
    case Code::integer:
        setUnary(state_.x.integerPart());
        break;
    case Code::fraction:
        setUnary(state_.x.fractionalPart());
        break;

    case Code::sqrt:
        if (state_.x.negative) {
            throw CalcError(0);
        }
        setUnary(Num::fromDouble(std::sqrt(state_.x.toDouble())));
        break;
    case Code::exp:
        setUnary(Num::fromDouble(std::exp(state_.x.toDouble())));
        break;
    case Code::ln:
        if (state_.x.negative || state_.x.isZero()) {
            throw CalcError(0);
        }
        setUnary(Num::fromDouble(std::log(state_.x.toDouble())));
        break;
    case Code::tenX:
        setUnary(Num::fromDouble(std::pow(10.0, state_.x.toDouble())));
        break;
    case Code::log:
        if (state_.x.negative || state_.x.isZero()) {
            throw CalcError(0);
        }
        setUnary(Num::fromDouble(std::log10(state_.x.toDouble())));
        break;
    case Code::toRad:
        setUnary(Num::fromDouble(state_.x.toDouble() * std::numbers::pi / 180));
        break;
    case Code::toDeg:
        setUnary(Num::fromDouble(state_.x.toDouble() * 180 / std::numbers::pi));
        break;
    case Code::factorial:
        setUnary(factorial(state_.x));
        break;

    case Code::sin:
        setUnary(trig(Trig::sine, state_.x));
        break;
    case Code::cos:
        setUnary(trig(Trig::cosine, state_.x));
        break;
    case Code::tan:
        setUnary(trig(Trig::tangent, state_.x));
        break;
    case Code::asin:
    case Code::acos: {
        // Outside -1 to 1 the library functions would return NaN, so the argument is refused
        // before it is converted.
        if (state_.x.magnitude() > Num::fromInt(1)) {
            throw CalcError(0);
        }
        const double v = state_.x.toDouble();
        setUnary(fromAngle(op.code == Code::asin ? std::asin(v) : std::acos(v), state_.angleMode));
        break;
    }
    case Code::atan:
        setUnary(fromAngle(std::atan2(state_.x.toDouble(), 1.0), state_.angleMode));
        break;

    case Code::toHMS:
        setUnary(toHoursMinutesSeconds(state_.x));
        break;
    case Code::toH:
        setUnary(toDecimalHours(state_.x));
        break;
    case Code::toRect: {
        // x is the radius and y the angle. Both results need the old x and y, so they are computed
        // before either is stored. In degrees, x = 2 and y = 90 give x = 0 and y = 2.
        const Num newX = state_.x * trig(Trig::cosine, state_.y);
        const Num newY = state_.x * trig(Trig::sine, state_.y);
        state_.lastX = state_.x;
        state_.x = newX;
        state_.y = newY;
        break;
    }
    case Code::toPolar: {
        const double vx = state_.x.toDouble();
        const double vy = state_.y.toDouble();
        const Num newX = Num::fromDouble(std::hypot(vx, vy));
        // Taking both coordinates lets atan2 find the quadrant: x = -1 and y = 1 give 135 degrees,
        // where the quotient alone would give -45.
        const Num newY = fromAngle(std::atan2(vy, vx), state_.angleMode);
        state_.lastX = state_.x;
        state_.x = newX;
        state_.y = newY;
        break;
    }

    case Code::degrees:
        state_.angleMode = AngleMode::degrees;
        return Flow::next();
    case Code::radians:
        state_.angleMode = AngleMode::radians;
        return Flow::next();
    case Code::grads:
        state_.angleMode = AngleMode::grads;
        return Flow::next();
    case Code::fix:
    case Code::sci:
    case Code::eng:
        state_.displayMode = op.code == Code::fix   ? DisplayMode::fix
                             : op.code == Code::sci ? DisplayMode::sci
                                                    : DisplayMode::eng;
        state_.displayDigits = op.payload;
        return Flow::next();

    case Code::sto:
        storageRegister(op.payload) = state_.x;
        break;
    case Code::rcl:
        push(storageRegister(op.payload));
        break;
    case Code::stoAdd:
    case Code::stoSubtract:
    case Code::stoMultiply:
    case Code::stoDivide:
        storeArithmetic(op.code, op.payload);
        break;
    case Code::clearReg:
        // The fill stops at the registers still available, since those beyond belong to the
        // program.
        std::fill_n(state_.registers.begin(), registersAvailable(), Num::zero);
        state_.x = state_.y = state_.z = state_.t = state_.lastX = Num::zero;
        break;

    case Code::sigmaPlus:
    case Code::sigmaMinus:
        accumulate(op.code == Code::sigmaMinus);
        // Returns early because accumulate has switched stack lift off, and the shared end would
        // turn it on again.
        return Flow::next();
    case Code::mean: {
        const Moments s(statistics());
        if (s.n == 0) {
            throw CalcError(2);
        }
        // The y mean goes first so that the x mean ends up in x with the y mean above it in y. The
        // standard deviations below follow the same order.
        push(Num::fromDouble(s.sumY / s.n));
        push(Num::fromDouble(s.sumX / s.n));
        break;
    }
    case Code::stdDev: {
        const Moments s(statistics());
        // A single point would make the divisor n * (n - 1) zero, and a negative moment has no
        // real root; inconsistent sums or rounding can produce one.
        if (s.n <= 1 || s.m < 0 || s.nn < 0) {
            throw CalcError(2);
        }
        const double scale = s.n * (s.n - 1);
        push(Num::fromDouble(std::sqrt(s.nn / scale)));
        push(Num::fromDouble(std::sqrt(s.m / scale)));
        break;
    }
    case Code::linReg: {
        const Moments s(statistics());
        if (s.n <= 1 || s.m == 0) {
            throw CalcError(2);
        }
        // Slope first, then intercept, so the intercept ends in x and the slope in y. For (1, 2)
        // and (3, 4) the slope is 4 / 4 = 1 and the intercept (4 * 6 - 4 * 4) / (2 * 4) = 1.
        push(Num::fromDouble(s.p / s.m));
        push(Num::fromDouble((s.m * s.sumY - s.sumX * s.p) / (s.n * s.m)));
        break;
    }
    case Code::yHat:
    case Code::xHat: {
        const Moments s(statistics());
        // Both moments serve as divisors, and their product goes under the root of the
        // correlation, so they must be nonzero and share a sign.
        if (s.n <= 1 || s.m == 0 || s.nn == 0 || s.m * s.nn <= 0) {
            throw CalcError(2);
        }
        const double v = state_.x.toDouble();
        // Evaluates the regression line without forming slope and intercept first. For (1, 2) and
        // (3, 4), x = 5 gives (24 + 4 * 6) / 8 = 6. The other branch swaps the roles of x and y
        // and turns 6 back into 5.
        const double estimate = op.code == Code::yHat
                                    ? (s.m * s.sumY + s.p * (s.n * v - s.sumX)) / (s.n * s.m)
                                    : (s.nn * s.sumX + s.p * (s.n * v - s.sumY)) / (s.n * s.nn);
        const Num correlation = Num::fromDouble(s.p / std::sqrt(s.m * s.nn));
        const Num newX = Num::fromDouble(estimate);
        state_.lastX = state_.x;
        // One lift is enough for two results, since the estimate takes the place of the argument,
        // which lastX keeps.
        liftStack();
        state_.y = correlation;
        state_.x = newX;
        break;
    }

    case Code::runStop:
        return Flow::stop();
    case Code::pause:
        return Flow::pause();
    case Code::gto: {
        const bool reachable = op.payload <= state_.lines;
        if (inProgram) {
            if (!reachable) {
                throw CalcError(4);
            }
            return Flow::jump(op.payload);
        }
        // Outside a program the jump just moves pc, and a bad target sets a message instead of
        // throwing.
        if (reachable) {
            state_.pc = op.payload;
        } else {
            state_.message = Message::error(4);
        }
        return Flow::next();
    }
    case Code::xLessEqualY:
        // A false condition skips the next line of a running program; pressed outside a program,
        // the test has no effect.
        return inProgram && !(state_.x <= state_.y) ? Flow::skip() : Flow::next();
    case Code::xEqualZero:
        return inProgram && !state_.x.isZero() ? Flow::skip() : Flow::next();
    }

    state_.stackLift = true;
    return Flow::next();
}

// Opens an empty entry, first lifting the stack if the previous op left lift on. The entry
// remembers whether a program or the keyboard began it, which performEntry checks before extending
// it.
void HP10C::startEntry(bool fromProgram) {
    if (state_.stackLift) {
        liftStack();
    }
    state_.stackLift = true;
    state_.entry = Entry{};
    state_.entry->fromProgram = fromProgram;
}

// Runs after each change to the entry, so x holds the typed number at any moment and other ops can
// use it without finishing the entry.
void HP10C::updateXFromEntry() {
    if (state_.entry) {
        state_.x = entryValue(*state_.entry);
    }
}

Flow HP10C::performEntry(const Op& op, bool fromProgram) {
    // An entry begun by a program is not extended from the keyboard, nor the other way round: a 2
    // keyed after a program's 1 starts a new number instead of making 12.
    const bool continuing = state_.entry && state_.entry->fromProgram == fromProgram;
    bool changed = false;

    switch (op.code) {
    case Code::digit: {
        const int d = op.payload;
        const char character = static_cast<char>('0' + d);
        if (!continuing) {
            startEntry(fromProgram);
            // A leading zero is not stored; the empty digit string already reads as 0, so typing 0
            // and then 5 gives "5".
            if (d != 0) {
                state_.entry->digits = std::string(1, character);
            }
            changed = true;
        } else if (state_.entry->exponent) {
            // The new digit enters from the right; the old tens digit falls out.
            state_.entry->exponent = (*state_.entry->exponent % 10) * 10 + d;
            changed = true;
        } else if (d != 0 || !state_.entry->digits.empty() || state_.entry->point) {
            const int count = static_cast<int>(state_.entry->digits.size());
            const int before = integerDigits(*state_.entry);
            // Counts the positions taken, including the 0 that stands before a bare point: digits
            // "25" with point 0 take 1 + 2 - 0 = 3. That leaves room for ten integer digits, or
            // nine after a leading point; further digits are ignored.
            const int shown = std::max(before, 1) + count - before;
            if (shown < entryPositions) {
                state_.entry->digits += character;
                changed = true;
            }
        }
        break;
    }
    case Code::point:
        if (!continuing) {
            startEntry(fromProgram);
            state_.entry->point = 0;
            changed = true;
        } else if (!state_.entry->point && !state_.entry->exponent) {
            // The point is stored as the number of digits typed before it. A second point, or one
            // typed after the exponent has begun, is ignored.
            state_.entry->point = static_cast<int>(state_.entry->digits.size());
            changed = true;
        }
        break;
    case Code::eex:
        if (!continuing) {
            startEntry(fromProgram);
            // EEX with no number before it supplies a mantissa of 1, so EEX 5 means 10^5.
            state_.entry->digits.assign(1, '1');
            state_.entry->exponent = 0;
            changed = true;
        } else if (!state_.entry->exponent) {
            // The value is needed for its exponent: 0.000002 has exponent -6 and is accepted,
            // 0.0000002 has -7 and is refused. After a refusal the entry stays as it was and
            // further digits still go to the mantissa.
            const Num value = entryValue(*state_.entry);
            if (integerDigits(*state_.entry) <= eexMaxIntegerDigits && !value.isZero() &&
                value.exponent >= eexMinExponent) {
                state_.entry->exponent = 0;
                changed = true;
            }
        }
        break;
    case Code::chs:
        // This looks at the entry itself, not at continuing, so an open entry has its sign flipped
        // whichever side began it. With none open, x is a finished result and is negated directly,
        // without touching lastX.
        if (!state_.entry) {
            state_.x = -state_.x;
            state_.stackLift = true;
            return Flow::next();
        }
        // Once the exponent has begun, the sign change applies to it and the mantissa keeps its
        // own sign.
        if (state_.entry->exponent) {
            state_.entry->exponentNegative = !state_.entry->exponentNegative;
        } else {
            state_.entry->negative = !state_.entry->negative;
        }
        updateXFromEntry();
        return Flow::next();
    default:
        return Flow::next();
    }

    if (changed) {
        updateXFromEntry();
    }
    state_.stackLift = true;
    return Flow::next();
}

void HP10C::setUnary(const Num& result) {
    // lastX must be saved before x is overwritten, and result must not refer to lastX, since it is
    // read afterwards.
    state_.lastX = state_.x;
    state_.x = result;
}

void HP10C::setBinary(const Num& result) {
    state_.lastX = state_.x;
    state_.x = result;
    // The stack drops in this order so that z is read before it is replaced; t keeps its value and
    // so repeats. From x 3, y 5, z 7, t 9 a subtraction leaves 2, 7, 9, 9 with 3 in lastX.
    state_.y = state_.z;
    state_.z = state_.t;
}

Num& HP10C::storageRegister(int number) {
    // Serves both storing and recalling, so either one fails with error 5 on a register the
    // program has taken over.
    if (number >= registersAvailable()) {
        throw CalcError(5);
    }
    return state_.registers[static_cast<size_t>(number)];
}

void HP10C::storeArithmetic(Op::Code code, int number) {
    // The register is resolved first, so a missing register is reported ahead of a division by
    // zero. The register is the left operand: 10 with x = 4 becomes 6 on subtraction.
    Num& target = storageRegister(number);
    if (code == Code::stoDivide && state_.x.isZero()) {
        throw CalcError(0);
    }
    // The overflow is this operation's error, not an overflowed result.
    const OverflowWatch watch;
    const Num result = code == Code::stoAdd        ? target + state_.x
                       : code == Code::stoSubtract ? target - state_.x
                       : code == Code::stoMultiply ? target * state_.x
                                                   : target / state_.x;
    if (watch.raised()) {
        throw CalcError(1);
    }
    // Written after the overflow check, so a failed operation leaves the register with its old
    // value.
    target = result;
}

Num HP10C::trig(Trig kind, const Num& value) const {
    const auto apply = [kind](double radians) {
        switch (kind) {
        case Trig::sine:
            return std::sin(radians);
        case Trig::cosine:
            return std::cos(radians);
        case Trig::tangent:
            return std::tan(radians);
        }
        return std::tan(radians);
    };
    const double v = value.toDouble();
    if (state_.angleMode == AngleMode::radians) {
        return Num::fromDouble(apply(v));
    }
    const double half = halfTurn(state_.angleMode);
    const double full = 2 * half;
    const double quarter = half / 2;
    // Reducing in the angle's own unit keeps multiples of a quarter turn exact, which they would
    // not be after multiplying by pi. For -90 degrees the remainder is -90, which becomes 270 and
    // then quarter 3, with sine -1 and cosine 0.
    double r = std::fmod(v, full);
    if (r < 0) {
        r += full;
    }
    if (std::fmod(r, quarter) != 0) {
        return Num::fromDouble(apply(r * std::numbers::pi / half));
    }
    // Whole quarter turns are answered exactly; r may have become a full turn above.
    static constexpr std::array<int, 4> sines{0, 1, 0, -1};
    static constexpr std::array<int, 4> cosines{1, 0, -1, 0};
    // A tiny negative angle can round to exactly 360 after the addition above, giving quarter 4;
    // the modulo brings it back to 0 and keeps the index inside the tables.
    const auto q = static_cast<size_t>(r / quarter) % 4;
    switch (kind) {
    case Trig::sine:
        return Num::fromInt(sines[q]);
    case Trig::cosine:
        return Num::fromInt(cosines[q]);
    case Trig::tangent:
        break;
    }
    if (q % 2 == 0) {
        return Num::zero;
    }
    // At 90 and 270 degrees the tangent has no finite value, so it is reported as an overflow with
    // the largest number, not as an error.
    OverflowWatch::raise();
    return Num::max;
}

void HP10C::requireStatisticsRegisters() const {
    // Lines up to minLines cost no register. At seven lines to a register, 34 lines beyond it
    // still leave all six sums, and the 35th makes this throw.
    if (state_.lines - minLines >= statisticsLineLimit) {
        throw CalcError(3);
    }
}

std::array<double, 6> HP10C::statistics() const {
    // Must come before the reads below, since registers given to the program hold no sums.
    requireStatisticsRegisters();
    std::array<double, 6> sums{};
    for (size_t i = 0; i < sums.size(); ++i) {
        sums[i] = state_.registers[i].toDouble();
    }
    return sums;
}

void HP10C::accumulate(bool subtract) {
    requireStatisticsRegisters();
    // Saturated sums are kept but neither fail nor stop a program.
    const OverflowWatch ignored;
    // The terms are computed before any register changes, and sigma minus subtracts the same six
    // to take a point out again. For x = 3 and y = 4 they are 1, 3, 9, 4, 16 and 12.
    const std::array<Num, 6> terms{Num::fromInt(1),     state_.x,
                                   state_.x * state_.x, state_.y,
                                   state_.y * state_.y, state_.x * state_.y};
    for (size_t i = 0; i < terms.size(); ++i) {
        Num& sum = state_.registers[i];
        sum = subtract ? sum - terms[i] : sum + terms[i];
    }
    state_.lastX = state_.x;
    // The new count is shown in x. With lift off, the next number typed replaces it, so the count
    // does not climb the stack during data entry.
    state_.x = state_.registers[0];
    state_.stackLift = false;
}

Num HP10C::factorial(const Num& value) {
    if (value.negative || !value.isInteger()) {
        throw CalcError(0);
    }
    // The bound is checked on the value itself: a stored number of more than ten digits
    // compares below 69 by its fields while meaning billions.
    const double v = value.toDouble();
    if (!(v <= largestFactorial)) {
        // Too large an argument gives the largest number and an overflow, whereas a negative or
        // fractional one is an error.
        OverflowWatch::raise();
        return Num::max;
    }
    const auto n = static_cast<int>(v);
    // Starting at 1 and multiplying from 2 makes 0! and 1! come out as 1. The product up to 69! is
    // well within a double's range.
    double product = 1;
    for (int i = 2; i <= n; ++i) {
        product *= i;
    }
    return Num::fromDouble(product);
}

} // namespace quillet
