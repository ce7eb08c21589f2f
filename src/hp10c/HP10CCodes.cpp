// The HP-10C's program codes: the ops in the order of their byte values, the keys that list
// each op, and the table of both that the program listings read.
#include "hp10c/HP10CCodes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace quillet::hp10c {

namespace {

using Code = Op::Code;

// What follows an op's fixed keys in its listing: nothing, the payload as one digit, or the
// payload as a two-digit line number.
enum class Operand { none, digit, line };

struct Listing {
    std::string_view keys;
    Operand operand = Operand::none;
};

// The keys that record each op, in the order of Op::Code.
constexpr std::array<Listing, Op::codeCount> listings{{
    {"", Operand::digit},      // digit
    {"48"},                    // point
    {"16"},                    // chs
    {"26"},                    // eex
    {"36"},                    // enter
    {"35"},                    // clx
    {"33"},                    // rollDown
    {"34"},                    // swap
    {"42 36"},                 // lastX
    {"40"},                    // add
    {"30"},                    // subtract
    {"20"},                    // multiply
    {"10"},                    // divide
    {"14"},                    // power
    {"21"},                    // percent
    {"11"},                    // sqrt
    {"42 11"},                 // square
    {"12"},                    // exp
    {"42 12"},                 // ln
    {"13"},                    // tenX
    {"42 13"},                 // log
    {"15"},                    // reciprocal
    {"42 26"},                 // factorial
    {"42 16"},                 // pi
    {"42 14"},                 // toHMS
    {"42 15"},                 // toH
    {"42 30"},                 // toRad
    {"42 40"},                 // toDeg
    {"42 44"},                 // integer
    {"42 45"},                 // fraction
    {"23"},                    // sin
    {"24"},                    // cos
    {"25"},                    // tan
    {"42 23"},                 // asin
    {"42 24"},                 // acos
    {"42 25"},                 // atan
    {"42 21"},                 // toRect
    {"42 22"},                 // toPolar
    {"42 4"},                  // degrees
    {"42 5"},                  // radians
    {"42 6"},                  // grads
    {"42 7", Operand::digit},  // fix
    {"42 8", Operand::digit},  // sci
    {"42 9", Operand::digit},  // eng
    {"44", Operand::digit},    // sto
    {"45", Operand::digit},    // rcl
    {"44 40", Operand::digit}, // stoAdd
    {"44 30", Operand::digit}, // stoSubtract
    {"44 20", Operand::digit}, // stoMultiply
    {"44 10", Operand::digit}, // stoDivide
    {"49"},                    // sigmaPlus
    {"42 49"},                 // sigmaMinus
    {"42 0"},                  // mean
    {"42 48"},                 // stdDev
    {"42 3"},                  // linReg
    {"42 2"},                  // yHat
    {"42 1"},                  // xHat
    {"42 34"},                 // clearReg
    {"31"},                    // runStop
    {"42 31"},                 // pause
    {"22", Operand::line},     // gto
    {"42 10"},                 // xLessEqualY
    {"42 20"},                 // xEqualZero
}};

static_assert(listings[static_cast<std::size_t>(Code::lastX)].keys == "42 36");
static_assert(listings[static_cast<std::size_t>(Code::stoAdd)].keys == "44 40");
static_assert(listings[static_cast<std::size_t>(Code::gto)].operand == Operand::line);
static_assert(listings[static_cast<std::size_t>(Code::xEqualZero)].keys == "42 20");

// The ops without an operand, in the order of their byte values from 0x5A.
constexpr std::array<Code, 40> plainOps = {
    Code::point,   Code::chs,     Code::eex,        Code::enter,     Code::clx,      Code::rollDown,
    Code::swap,    Code::lastX,   Code::add,        Code::subtract,  Code::multiply, Code::divide,
    Code::power,   Code::percent, Code::sqrt,       Code::square,    Code::exp,      Code::ln,
    Code::tenX,    Code::log,     Code::reciprocal, Code::factorial, Code::pi,       Code::toHMS,
    Code::toH,     Code::toRad,   Code::toDeg,      Code::integer,   Code::fraction, Code::sin,
    Code::cos,     Code::tan,     Code::asin,       Code::acos,      Code::atan,     Code::toRect,
    Code::toPolar, Code::degrees, Code::radians,    Code::grads,
};
constexpr std::array<Code, 3> displayOps = {Code::fix, Code::sci, Code::eng};
constexpr std::array<Code, 6> registerOps = {Code::sto,         Code::rcl,         Code::stoAdd,
                                             Code::stoSubtract, Code::stoMultiply, Code::stoDivide};
constexpr std::array<Code, 12> closingOps = {
    Code::sigmaPlus, Code::sigmaMinus, Code::mean,        Code::stdDev,
    Code::linReg,    Code::yHat,       Code::xHat,        Code::clearReg,
    Code::runStop,   Code::pause,      Code::xLessEqualY, Code::xEqualZero,
};

std::vector<Op> makeAllOps() {
    std::vector<Op> ops;
    for (int line = 0; line <= Op::maxPayload(Code::gto); ++line) {
        ops.push_back({Code::gto, line});
    }
    for (int digit = 0; digit <= Op::maxPayload(Code::digit); ++digit) {
        ops.push_back({Code::digit, digit});
    }
    for (const Code code : plainOps) {
        ops.push_back({code, 0});
    }
    for (int digits = 0; digits <= Op::maxPayload(Code::fix); ++digits) {
        for (const Code code : displayOps) {
            ops.push_back({code, digits});
        }
    }
    for (int number = 0; number <= Op::maxPayload(Code::sto); ++number) {
        for (const Code code : registerOps) {
            ops.push_back({code, number});
        }
    }
    for (const Code code : closingOps) {
        ops.push_back({code, 0});
    }
    return ops;
}

std::string makeCodeTable() {
    std::string table;
    const auto& ops = allOps();
    for (std::size_t byte = 0; byte < ops.size(); ++byte) {
        // The op list has fewer than 256 entries, so two hexadecimal digits always suffice.
        static constexpr char hexDigits[] = "0123456789abcdef";
        table += (byte == 0 ? "" : "\n");
        table += hexDigits[(byte >> 4) & 0xF];
        table += hexDigits[byte & 0xF];
        table += "  ";
        const auto codes = keycodes(ops[byte]);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            table += (i == 0 ? "" : " ") + codes[i];
        }
    }
    return table;
}

} // namespace

const std::vector<Op>& allOps() {
    static const std::vector<Op> ops = makeAllOps();
    return ops;
}

const std::string& codeTable() {
    static const std::string table = makeCodeTable();
    return table;
}

std::vector<std::string> keycodes(const Op& op) {
    const auto index = static_cast<std::size_t>(op.code);
    if (index >= listings.size()) {
        return {};
    }
    const Listing& listing = listings[index];
    std::vector<std::string> codes;
    std::string_view keys = listing.keys;
    while (!keys.empty()) {
        const auto end = std::min(keys.find(' '), keys.size());
        codes.emplace_back(keys.substr(0, end));
        keys.remove_prefix(std::min(end + 1, keys.size()));
    }
    switch (listing.operand) {
    case Operand::digit:
        codes.push_back(std::to_string(op.payload));
        break;
    case Operand::line: {
        // Line numbers lie in 0 to 99 and are listed with a leading zero.
        const int line = std::clamp(op.payload, 0, 99);
        codes.push_back({static_cast<char>('0' + line / 10), static_cast<char>('0' + line % 10)});
        break;
    }
    case Operand::none:
        break;
    }
    return codes;
}

} // namespace quillet::hp10c
