#include "hp10c/HP10C.h"

#include <array>

namespace quillet {

namespace {

using Code = Op::Code;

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
    const auto& ops = HP10C::allOps();
    for (std::size_t byte = 0; byte < ops.size(); ++byte) {
        // The op list has fewer than 256 entries, so two hexadecimal digits always suffice.
        static constexpr char hexDigits[] = "0123456789abcdef";
        table += (byte == 0 ? "" : "\n");
        table += hexDigits[(byte >> 4) & 0xF];
        table += hexDigits[byte & 0xF];
        table += "  ";
        const auto codes = HP10C::keycodes(ops[byte]);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            table += (i == 0 ? "" : " ") + codes[i];
        }
    }
    return table;
}

} // namespace

const std::vector<Op>& HP10C::allOps() {
    static const std::vector<Op> ops = makeAllOps();
    return ops;
}

const std::string& HP10C::codeTable() {
    static const std::string table = makeCodeTable();
    return table;
}

} // namespace quillet
