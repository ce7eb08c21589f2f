// A memory mode kept outside a model's memory image (a status bit and perhaps an annunciator)
// that has to be brought in line with the image after an image is loaded.
#pragma once

#include "core/memory/ProgramContent.h"

#include <cstdint>
#include <optional>
#include <span>

namespace quillet {

struct ModeBit {
    // The whole RAM by address; addresses past its end read as zeros.
    using Ram = std::span<const ProgramContent::Digits>;

    // A digit of a display register whose masked bits show the mode.
    struct Annunciator {
        int address = 0;
        int digit = 0;
        uint8_t mask = 0;

        friend bool operator==(const Annunciator&, const Annunciator&) = default;
    };

    // Bit of the processor's status register s, 0 to 15.
    int statusBit = 0;
    std::optional<Annunciator> annunciator;
    // Whether the RAM, with the image loaded, calls for the mode.
    bool (*isSet)(Ram ram) = nullptr;

    friend bool operator==(const ModeBit&, const ModeBit&) = default;

    static const ModeBit& hp15cComplex();
    static const ModeBit& hp16cFloat();
};

} // namespace quillet
