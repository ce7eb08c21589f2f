// The processor snapshot as a binary property list: one dictionary of the 27 fields, written and
// read with libplist; a bounded look at the bytes first refuses what its reader cannot bear.
#include "nut/NutStateCoding.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <plist/plist.h>
#include <string_view>
#include <type_traits>
#include <utility>

namespace quillet {

namespace {

struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Plist = std::unique_ptr<void, PlistFree>;

struct IteratorFree {
    void operator()(void* iterator) const { std::free(iterator); }
};

struct BinaryFree {
    void operator()(char* bytes) const { plist_to_bin_free(bytes); }
};

// libplist 2.2 knows only unsigned integers; a signed field travels as its two's-complement bit
// pattern, which the writer stores as an 8-byte integer, the binary format's signed form.
template <typename T>
plist_t newInteger(T value) {
    if constexpr (std::is_signed_v<T>) {
        return plist_new_uint(std::bit_cast<uint64_t>(static_cast<int64_t>(value)));
    } else {
        return plist_new_uint(value);
    }
}

// Each visitor takes a field with its value: integers, Booleans and integer lists, and the RAM
// as one byte string.
class Encoder {
public:
    explicit Encoder(plist_t dict) : dict_(dict) {}

    void operator()(const NutField& field, bool value) {
        plist_dict_set_item(dict_, field.name, plist_new_bool(value));
    }

    template <typename T>
    requires std::is_integral_v<T>
    void operator()(const NutField& field, T value) {
        plist_dict_set_item(dict_, field.name, newInteger(value));
    }

    template <typename T>
    void operator()(const NutField& field, const std::vector<T>& values) {
        if constexpr (std::is_same_v<T, uint8_t>) {
            if (field.form == NutField::Form::bytes) {
                plist_dict_set_item(
                    dict_, field.name,
                    plist_new_data(reinterpret_cast<const char*>(values.data()), values.size()));
                return;
            }
        }
        plist_t array = plist_new_array();
        for (const T value : values) {
            plist_array_append_item(array, newInteger(value));
        }
        plist_dict_set_item(dict_, field.name, array);
    }

private:
    plist_t dict_;
};

// Reads the fields of a parsed dictionary; the first missing key or wrong form clears ok.
class Decoder {
public:
    explicit Decoder(plist_t dict) : dict_(dict) {}

    bool ok = true;

    void operator()(const NutField& field, bool& value) {
        const plist_t node = item(field.name, PLIST_BOOLEAN);
        if (node != nullptr) {
            uint8_t raw = 0;
            plist_get_bool_val(node, &raw);
            value = raw != 0;
        }
    }

    template <typename T>
    requires std::is_integral_v<T>
    void operator()(const NutField& field, T& value) {
        const plist_t node = item(field.name, PLIST_UINT);
        if (node != nullptr) {
            read(node, value);
        }
    }

    template <typename T>
    void operator()(const NutField& field, std::vector<T>& values) {
        if constexpr (std::is_same_v<T, uint8_t>) {
            if (field.form == NutField::Form::bytes) {
                data(field.name, values);
                return;
            }
        }
        const plist_t node = item(field.name, PLIST_ARRAY);
        if (node == nullptr) {
            return;
        }
        // Indexing a parsed array walks its list from the start; the iterator steps along it.
        plist_array_iter raw = nullptr;
        plist_array_new_iter(node, &raw);
        const std::unique_ptr<void, IteratorFree> iterator(raw);
        if (!iterator) {
            ok = false;
            return;
        }
        values.clear();
        plist_t element = nullptr;
        for (plist_array_next_item(node, raw, &element); element != nullptr && ok;
             plist_array_next_item(node, raw, &element)) {
            if (plist_get_node_type(element) != PLIST_UINT) {
                ok = false;
            } else {
                read(element, values.emplace_back());
            }
        }
    }

private:
    void data(const char* key, std::vector<uint8_t>& bytes) {
        const plist_t node = item(key, PLIST_DATA);
        if (node != nullptr) {
            uint64_t length = 0;
            const auto* begin = reinterpret_cast<const uint8_t*>(plist_get_data_ptr(node, &length));
            bytes.assign(begin, begin + length);
        }
    }

    plist_t item(const char* key, plist_type type) {
        if (!ok) {
            return nullptr;
        }
        const plist_t node = plist_dict_get_item(dict_, key);
        if (node == nullptr || plist_get_node_type(node) != type) {
            ok = false;
            return nullptr;
        }
        return node;
    }

    template <typename T>
    void read(plist_t node, T& value) {
        uint64_t raw = 0;
        plist_get_uint_val(node, &raw);
        if constexpr (std::is_signed_v<T>) {
            static_assert(sizeof(T) == sizeof(int64_t), "signed fields hold the whole pattern");
            value = std::bit_cast<int64_t>(raw);
        } else if (raw > std::numeric_limits<T>::max()) {
            ok = false;
        } else {
            value = static_cast<T>(raw);
        }
    }

    plist_t dict_;
};

// libplist 2.2 reads a binary property list recursively and expands every reference anew: a few
// hundred bytes of arrays that share their elements grow into gigabytes, and thousands of nested
// arrays overflow the stack. A snapshot is about 4 KB with some 130 nodes nested three deep, so
// bytes beyond these bounds are refused before libplist sees them; the walk below follows the
// references as libplist would, counting nodes and depth, and stops at the first excess.
constexpr std::size_t maxBytes = 64 * 1024;
constexpr std::size_t maxNodes = 16 * 1024;
constexpr int maxDepth = 16;

constexpr std::string_view magic = "bplist00";
constexpr std::size_t trailerSize = 32;

class BinaryShape {
public:
    explicit BinaryShape(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool acceptable() {
        if (bytes_.size() > maxBytes || bytes_.size() < magic.size() + trailerSize ||
            std::memcmp(bytes_.data(), magic.data(), magic.size()) != 0) {
            return false;
        }
        const std::size_t trailer = bytes_.size() - trailerSize;
        offsetSize_ = bytes_[trailer + 6];
        refSize_ = bytes_[trailer + 7];
        const uint64_t objects = number(trailer + 8, 8);
        const uint64_t top = number(trailer + 16, 8);
        table_ = number(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8 ||
            objects > bytes_.size() || top >= objects || table_ < magic.size() ||
            table_ > trailer || objects * offsetSize_ > trailer - table_) {
            return false;
        }
        objects_ = objects;
        return walk(top);
    }

private:
    // Big-endian, 1 to 8 bytes; the caller has checked that they lie inside the bytes.
    uint64_t number(uint64_t at, unsigned size) const {
        uint64_t value = 0;
        for (unsigned i = 0; i < size; ++i) {
            value = value << 8 | bytes_[at + i];
        }
        return value;
    }

    bool walk(uint64_t top) {
        std::vector<std::pair<uint64_t, int>> pending{{top, 1}};
        std::size_t visited = 0;
        while (!pending.empty()) {
            const auto [object, depth] = pending.back();
            pending.pop_back();
            ++visited;
            const uint64_t at = number(table_ + object * offsetSize_, offsetSize_);
            if (at < magic.size() || at >= table_) {
                return false;
            }
            const uint8_t marker = bytes_[at];
            // libplist keeps only the low half of a 16-byte integer and reads a set as an array;
            // neither is written for a snapshot, and both would pass for what they are not.
            if (marker == 0x14 || marker >> 4 == 0xC) {
                return false;
            }
            const bool isArray = marker >> 4 == 0xA;
            if (!isArray && marker >> 4 != 0xD) {
                continue;
            }
            uint64_t count = marker & 0xF;
            uint64_t refs = at + 1;
            if (count == 0xF) {
                // A longer count follows as an integer object of 1 to 8 bytes.
                if (refs >= table_ || bytes_[refs] >> 4 != 0x1 || (bytes_[refs] & 0xF) > 3) {
                    return false;
                }
                const unsigned size = 1u << (bytes_[refs] & 0xF);
                if (size > table_ - refs - 1) {
                    return false;
                }
                count = number(refs + 1, size);
                refs += 1 + size;
            }
            if (count > maxNodes) {
                return false;
            }
            if (!isArray) {
                count *= 2; // keys and values
            }
            // visited + pending.size() never exceeds maxNodes, so the difference cannot wrap.
            if (depth >= maxDepth || count > maxNodes - visited - pending.size() ||
                count * refSize_ > table_ - refs) {
                return false;
            }
            for (uint64_t i = 0; i < count; ++i) {
                const uint64_t ref = number(refs + i * refSize_, refSize_);
                if (ref >= objects_) {
                    return false;
                }
                pending.emplace_back(ref, depth + 1);
            }
        }
        return true;
    }

    std::span<const uint8_t> bytes_;
    unsigned offsetSize_ = 0;
    unsigned refSize_ = 0;
    uint64_t objects_ = 0;
    uint64_t table_ = 0;
};

} // namespace

std::optional<std::vector<uint8_t>> NutStateCoding::encode(const Nut::State& state) {
    const Plist dict(plist_new_dict());
    if (!dict) {
        return std::nullopt;
    }
    Nut::forEachStoredField(Encoder(dict.get()), state);
    char* raw = nullptr;
    uint32_t length = 0;
    plist_to_bin(dict.get(), &raw, &length);
    const std::unique_ptr<char, BinaryFree> binary(raw);
    if (!binary || length == 0) {
        return std::nullopt;
    }
    const auto* begin = reinterpret_cast<const uint8_t*>(binary.get());
    return std::vector<uint8_t>(begin, begin + length);
}

std::optional<Nut::State> NutStateCoding::decode(std::span<const uint8_t> bytes) {
    if (!BinaryShape(bytes).acceptable()) {
        return std::nullopt;
    }
    plist_t raw = nullptr;
    plist_from_bin(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                   &raw);
    const Plist root(raw);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT) {
        return std::nullopt;
    }
    Nut::State state;
    Decoder decoder(root.get());
    Nut::forEachStoredField(decoder, state);
    if (!decoder.ok) {
        return std::nullopt;
    }
    return state;
}

} // namespace quillet
