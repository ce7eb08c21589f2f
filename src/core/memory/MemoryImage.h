// The RAM registers, and the digits of each, that make up one model's memory image: what is
// read, saved and loaded when a program moves in or out of a calculator.
#pragma once

#include "core/lcd/ModeBit.h"
#include "core/model/ModelId.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace quillet {

struct MemoryImage {
    struct Register {
        int address = 0;
        // Per digit index: 0x0F when the digit belongs to the image, 0x00 when it does not.
        std::array<uint8_t, 14> masks{};

        friend bool operator==(const Register&, const Register&) = default;

        static Register full(int address);
        // The digits first to last, both included; indices outside 0 to 13 are ignored.
        static Register digits(int address, int first, int last);
        static Register digits(int address, std::initializer_list<int> indices);
    };

    // A closed range of register addresses.
    struct AddressRange {
        int lower = 0;
        int upper = 0;

        friend bool operator==(const AddressRange&, const AddressRange&) = default;
    };

    std::vector<Register> registers;
    // The data registers and the program, whether or not every address is in the image.
    AddressRange storage;
    std::optional<ModeBit> modeBit;

    friend bool operator==(const MemoryImage&, const MemoryImage&) = default;

    // The addresses of registers, in image order.
    std::vector<int> addresses() const;

    static const MemoryImage& of(ModelId model);
    static const MemoryImage& hp10c();
    static const MemoryImage& hp11c();
    static const MemoryImage& hp12c();
    static const MemoryImage& hp15c();
    static const MemoryImage& hp16c();
};

} // namespace quillet
