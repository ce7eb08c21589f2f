#include "programs/ProgramAssembler.h"

#include "core/lcd/HexDigit.h"
#include "programs/CodeTables.h"
#include "programs/KeyNames.h"
#include "programs/ProgramCodes.h"
#include "programs/ProgramReader.h"

#include <algorithm>
#include <map>
#include <string>

namespace quillet {

namespace {

constexpr int bytesPerRegister = 7;
// The listing's codes column; longer codes are cut to it.
constexpr std::size_t codesWidth = 10;
// Far more than any step's codes and names together, spaces run together: a longer text is no
// step, and is not searched for where its codes end.
constexpr std::size_t longestStep = 80;

// Runs of spaces and tabs as one space, none at either end.
std::string squeezed(std::string_view text) {
    std::string result;
    for (const char c : text) {
        if (c == ' ' || c == '\t') {
            if (!result.empty() && result.back() != ' ') {
                result += ' ';
            }
        } else {
            result += c;
        }
    }
    if (!result.empty() && result.back() == ' ') {
        result.pop_back();
    }
    return result;
}

// A name as typed on a computer keyboard: ASCII operators for the typographic ones, upper case.
std::string folded(std::string_view name) {
    std::string result;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto rest = name.substr(i);
        if (rest.starts_with("−")) {
            result += '-';
            i += std::string_view("−").size() - 1;
        } else if (rest.starts_with("×")) {
            result += '*';
            i += std::string_view("×").size() - 1;
        } else if (rest.starts_with("÷")) {
            result += '/';
            i += std::string_view("÷").size() - 1;
        } else {
            const char c = name[i];
            result += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }
    return result;
}

std::vector<int> opcodeBytes(int opcode) {
    return opcode > 0xFF ? std::vector<int>{opcode >> 8, opcode & 0xFF} : std::vector<int>{opcode};
}

// Every step of one model's table under each way a listing may write it.
class StepIndex {
public:
    explicit StepIndex(ModelId model) {
        const auto& names = KeyNames::of(model);
        // The table's own text, so that the opcodes come in order and the lowest of two that
        // share their codes wins.
        const ProgramCodes codes(CodeTables::of(model));
        for (int opcode = 0; opcode <= 0xFFFF; ++opcode) {
            if (const auto found = codes.codes(opcode)) {
                const ProgramStep step{*found};
                const auto text = step.text();
                codes_.try_emplace(text, opcode);
                const auto name = squeezed(names.mnemonic(step));
                names_[name].push_back(opcode);
                folded_[folded(name)].push_back(opcode);
                codesOf_[opcode] = text;
            }
        }
    }

    std::optional<int> ofCodes(const std::string& text) const {
        const auto found = codes_.find(text);
        return found == codes_.end() ? std::nullopt : std::optional(found->second);
    }

    // The steps a name stands for: the exact name, or else its folded form.
    std::vector<int> ofName(const std::string& name) const {
        if (const auto exact = names_.find(name); exact != names_.end()) {
            return exact->second;
        }
        const auto loose = folded_.find(folded(name));
        return loose == folded_.end() ? std::vector<int>{} : loose->second;
    }

    // Whether codes, whole or cut to the column, are those of the opcode.
    bool hasCodes(int opcode, const std::string& codes) const {
        const auto& text = codesOf_.at(opcode);
        return text == codes ||
               (text.size() > codesWidth && squeezed(text.substr(0, codesWidth)) == codes);
    }

private:
    std::map<std::string, int, std::less<>> codes_;
    std::map<std::string, std::vector<int>, std::less<>> names_;
    std::map<std::string, std::vector<int>, std::less<>> folded_;
    std::map<int, std::string> codesOf_;
};

const StepIndex& stepIndex(ModelId model) {
    static const auto indices = perModel([](ModelId each) { return StepIndex(each); });
    return indices[indexOf(model)];
}

// A byte the tables do not know, as the listing writes it: "?3F".
std::optional<int> unknownByte(std::string_view text) {
    if (text.size() != 3 || text[0] != '?' || hexDigitValue(text[1]) < 0 ||
        hexDigitValue(text[2]) < 0) {
        return std::nullopt;
    }
    return hexDigitValue(text[1]) * 16 + hexDigitValue(text[2]);
}

// The steps that the name given after codes stands for, when the codes agree with one of them.
std::optional<int> ofCodesAndName(const StepIndex& index, const std::string& text) {
    for (std::size_t split = 1; split < text.size(); ++split) {
        const auto codes = squeezed(text.substr(0, split));
        const auto name = squeezed(text.substr(split));
        if (codes.empty() || name.empty()) {
            continue;
        }
        for (const int opcode : index.ofName(name)) {
            if (index.hasCodes(opcode, codes)) {
                return opcode;
            }
        }
    }
    return std::nullopt;
}

void setByte(ProgramContent& content, int address, int byte, int value) {
    auto& digits = content.registers[address];
    digits[static_cast<std::size_t>(2 * byte)] = static_cast<uint8_t>(value & 0x0F);
    digits[static_cast<std::size_t>(2 * byte + 1)] = static_cast<uint8_t>((value >> 4) & 0x0F);
}

// The end pointer after a program of this many bytes.
void setEnd(const ProgramMemory& memory, int length, ProgramContent& content) {
    const int last = memory.programStartByte + length - 1;
    const int endRegister = memory.programStart - last / bytesPerRegister;
    auto& end = content.registers[memory.programEnd];
    if (memory.lengthFromBlocks) {
        end[2] = static_cast<uint8_t>(endRegister & 0x0F);
    } else {
        end[0] = static_cast<uint8_t>(endRegister & 0x0F);
        end[1] = static_cast<uint8_t>((endRegister >> 4) & 0x0F);
        end[2] = static_cast<uint8_t>(last % bytesPerRegister + 1);
    }
}

} // namespace

std::optional<std::vector<int>> ProgramAssembler::stepBytes(const ProgramMemory& memory,
                                                            std::string_view text) {
    if (!memory.model || text.size() > longestStep * 50) {
        return std::nullopt;
    }
    const auto step = squeezed(text);
    if (step.empty() || step.size() > longestStep) {
        return std::nullopt;
    }
    if (const auto byte = unknownByte(step.substr(0, std::min(step.find(' '), step.size())))) {
        const auto rest = squeezed(step.substr(std::min(step.size(), std::size_t{3})));
        if (rest.empty() || rest == step.substr(0, 3)) {
            return std::vector<int>{*byte};
        }
        return std::nullopt;
    }
    const auto& index = stepIndex(*memory.model);
    if (const auto opcode = index.ofCodes(step)) {
        return opcodeBytes(*opcode);
    }
    if (const auto named = index.ofName(step); named.size() == 1) {
        return opcodeBytes(named.front());
    }
    if (const auto opcode = ofCodesAndName(index, step)) {
        return opcodeBytes(*opcode);
    }
    return std::nullopt;
}

std::size_t ProgramAssembler::capacity(const ProgramMemory& memory) {
    // A length in blocks names its lowest register by one digit above F0.
    const int floor = memory.lengthFromBlocks ? std::max(memory.image.storage.lower, 0xF0)
                                              : memory.image.storage.lower;
    const auto inImage = [&](int address) {
        return std::ranges::any_of(memory.image.registers,
                                   [&](const auto& reg) { return reg.address == address; });
    };
    int lowest = memory.programStart + 1;
    while (lowest > floor && inImage(lowest - 1)) {
        --lowest;
    }
    int room = std::max(
        (memory.programStart - lowest + 1) * bytesPerRegister - memory.programStartByte, 0);
    // A model that grows its program a register at a time keeps only whole registers.
    if (memory.blankStep && room >= memory.minimumLength) {
        room -= (room - memory.minimumLength) % bytesPerRegister;
    }
    return static_cast<std::size_t>(room);
}

ProgramContent ProgramAssembler::assemble(const ProgramMemory& memory, std::vector<int> bytes,
                                          ProgramContent content) {
    const auto old = ProgramReader::programBytes(memory, content);
    const auto before = content.registers;
    if (memory.blankStep) {
        const auto minimum = static_cast<std::size_t>(memory.minimumLength);
        std::size_t length = std::max(bytes.size(), minimum);
        length += (bytesPerRegister - (length - minimum) % bytesPerRegister) % bytesPerRegister;
        bytes.resize(std::min(length, capacity(memory)), *memory.blankStep);
    }
    // The old program's bytes beyond the new end held no data, so they become zero.
    const auto total = static_cast<int>(std::max(old.size(), bytes.size()));
    for (int i = 0; i < total; ++i) {
        const int position = memory.programStartByte + i;
        const int address = memory.programStart - position / bytesPerRegister;
        const auto index = static_cast<std::size_t>(i);
        setByte(content, address, position % bytesPerRegister,
                index < bytes.size() ? bytes[index] : 0);
    }
    if (!bytes.empty()) {
        setEnd(memory, static_cast<int>(bytes.size()), content);
    }
    // A register the program leaves all zero reads the same absent, as the listing writes it.
    std::erase_if(content.registers, [&](const auto& entry) {
        return !before.contains(entry.first) &&
               std::ranges::all_of(entry.second, [](uint8_t d) { return d == 0; });
    });
    return content;
}

} // namespace quillet
