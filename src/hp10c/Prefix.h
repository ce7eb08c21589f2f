// A prefix key of the HP-10C waiting for the key that completes it.
#pragma once

namespace quillet {

struct Prefix {
    enum class Kind { f, fix, sci, eng, sto, rcl, stoArith, gto, gtoLine, gtoDot, gtoDotLine };

    Kind kind = Kind::f;
    // The arithmetic key code of stoArith, or the first line digit of gtoLine and gtoDotLine.
    int value = 0;

    friend bool operator==(const Prefix&, const Prefix&) = default;
};

} // namespace quillet
