// One HP-10C keyboard operation and one program line: a case and, for some cases, a number.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quillet {

struct Op {
    // The 63 cases in their fixed order; the order is also the order of opNames below.
    enum class Code {
        digit,
        point,
        chs,
        eex,
        enter,
        clx,
        rollDown,
        swap,
        lastX,
        add,
        subtract,
        multiply,
        divide,
        power,
        percent,
        sqrt,
        square,
        exp,
        ln,
        tenX,
        log,
        reciprocal,
        factorial,
        pi,
        toHMS,
        toH,
        toRad,
        toDeg,
        integer,
        fraction,
        sin,
        cos,
        tan,
        asin,
        acos,
        atan,
        toRect,
        toPolar,
        degrees,
        radians,
        grads,
        fix,
        sci,
        eng,
        sto,
        rcl,
        stoAdd,
        stoSubtract,
        stoMultiply,
        stoDivide,
        sigmaPlus,
        sigmaMinus,
        mean,
        stdDev,
        linReg,
        yHat,
        xHat,
        clearReg,
        runStop,
        pause,
        gto,
        xLessEqualY,
        xEqualZero,
    };
    static constexpr int codeCount = 63;

    Code code = Code::gto;
    // Digit, digit count, register or line; 0 for the cases without a payload.
    int payload = 0;

    friend bool operator==(const Op&, const Op&) = default;

    // Whether the case carries a payload ("_0" in the stored form).
    static bool hasPayload(Code code);
    // The largest valid payload (the smallest is 0): 9 for digits, digit counts and registers,
    // 79 for gto, 0 for the cases without a payload.
    static int maxPayload(Code code);
    // The case's name as stored, e.g. "stoAdd".
    static std::string_view name(Code code);
    static std::optional<Code> codeNamed(std::string_view name);
};

} // namespace quillet
