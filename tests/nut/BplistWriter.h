// A small writer of binary property lists for the snapshot tests, apart from the library under
// test, so that they can build any shape, including ones no encoder writes.
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillet::test {

class BplistWriter {
public:
    // Each call adds one object and returns its number for use in arrays and dictionaries.

    // Apple's form: negative values as 8 bytes, others in the fewest of 1, 2, 4 or 8 bytes.
    int integer(int64_t value) {
        const auto bits = std::bit_cast<uint64_t>(value);
        const int size = value < 0 || bits > 0xFFFFFFFF ? 8
                         : bits > 0xFFFF                ? 4
                         : bits > 0xFF                  ? 2
                                                        : 1;
        std::vector<uint8_t> object{static_cast<uint8_t>(0x10 | std::countr_zero(unsigned(size)))};
        appendNumber(object, bits, size);
        return add(std::move(object));
    }
    // A 16-byte integer: high * 2^64 + low.
    int wideInteger(uint64_t high, uint64_t low) {
        std::vector<uint8_t> object{0x14};
        appendNumber(object, high, 8);
        appendNumber(object, low, 8);
        return add(std::move(object));
    }
    int boolean(bool value) { return add({static_cast<uint8_t>(value ? 0x09 : 0x08)}); }
    int real(double value) {
        std::vector<uint8_t> object{0x23};
        appendNumber(object, std::bit_cast<uint64_t>(value), 8);
        return add(std::move(object));
    }
    int string(std::string_view text) {
        std::vector<uint8_t> object = header(0x5, text.size());
        object.insert(object.end(), text.begin(), text.end());
        return add(std::move(object));
    }
    int data(std::span<const uint8_t> bytes) {
        std::vector<uint8_t> object = header(0x4, bytes.size());
        object.insert(object.end(), bytes.begin(), bytes.end());
        return add(std::move(object));
    }
    int array(const std::vector<int>& elements) {
        std::vector<uint8_t> object = header(0xA, elements.size());
        for (const int element : elements) {
            appendNumber(object, static_cast<uint64_t>(element), refSize);
        }
        return add(std::move(object));
    }
    int dict(const std::vector<std::pair<std::string, int>>& entries) {
        std::vector<int> keys;
        for (const auto& entry : entries) {
            keys.push_back(string(entry.first));
        }
        std::vector<uint8_t> object = header(0xD, entries.size());
        for (const int key : keys) {
            appendNumber(object, static_cast<uint64_t>(key), refSize);
        }
        for (const auto& entry : entries) {
            appendNumber(object, static_cast<uint64_t>(entry.second), refSize);
        }
        return add(std::move(object));
    }
    // Any bytes as an object, for headers that promise more than follows.
    int raw(std::vector<uint8_t> object) { return add(std::move(object)); }

    // The whole list with `top` as its root: objects in the order added, 4-byte offsets.
    std::vector<uint8_t> bytes(int top) const {
        std::vector<uint8_t> out{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
        std::vector<uint64_t> offsets;
        for (const auto& object : objects_) {
            offsets.push_back(out.size());
            out.insert(out.end(), object.begin(), object.end());
        }
        const uint64_t table = out.size();
        for (const uint64_t offset : offsets) {
            appendNumber(out, offset, offsetSize);
        }
        out.insert(out.end(), 6, 0);
        out.push_back(offsetSize);
        out.push_back(refSize);
        appendNumber(out, objects_.size(), 8);
        appendNumber(out, static_cast<uint64_t>(top), 8);
        appendNumber(out, table, 8);
        return out;
    }

    static constexpr uint8_t offsetSize = 4;
    static constexpr uint8_t refSize = 2;
    static constexpr std::size_t trailerSize = 32;

    static void appendNumber(std::vector<uint8_t>& out, uint64_t value, int size) {
        for (int i = size - 1; i >= 0; --i) {
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
    }

private:
    // A marker with the count in its low four bits, or 0xF and the count as an integer after it.
    static std::vector<uint8_t> header(uint8_t kind, std::size_t count) {
        if (count < 15) {
            return {static_cast<uint8_t>(kind << 4 | count)};
        }
        std::vector<uint8_t> object{static_cast<uint8_t>(kind << 4 | 0xF), 0x13};
        appendNumber(object, count, 8);
        return object;
    }

    int add(std::vector<uint8_t> object) {
        objects_.push_back(std::move(object));
        return static_cast<int>(objects_.size() - 1);
    }

    std::vector<std::vector<uint8_t>> objects_;
};

} // namespace quillet::test
