// What the inspector window shows of a calculator, apart from any toolkit: sections of named
// values, in the interface language, each marked when it changed since the refresh before.
// The HP-10C shows its engine (stack, registers, modes, program pointer); a firmware model its
// processor's registers and its memory registers as the model's memory layout names them.
#pragma once

#include <string>
#include <vector>

namespace quillet {

class Calculator;

struct InspectorRow {
    // The register or state the row shows: "A", "R3", "LAST X", a word for a mode.
    std::string name;
    // Hexadecimal digits of a processor register, a number as the calculator would show it
    // in full, or a word for a state.
    std::string value;
    // A 14-digit processor register's digits read as a decimal number; empty for other rows.
    std::string decimal;
    // The value differs from the same row's at the refresh before.
    bool changed = false;

    friend bool operator==(const InspectorRow&, const InspectorRow&) = default;
};

struct InspectorSection {
    // The tab the section stands on: the processor's or engine's registers, or the memory.
    enum class Tab { registers, memory };

    Tab tab = Tab::registers;
    std::string title;
    std::vector<InspectorRow> rows;

    friend bool operator==(const InspectorSection&, const InspectorSection&) = default;
};

class InspectorModel {
public:
    // Reads the calculator as it is now. A row is marked changed when the refresh before read
    // the same calculator and that row held another value; the first refresh of a calculator
    // marks nothing.
    void refresh(const Calculator& calculator);
    const std::vector<InspectorSection>& sections() const { return sections_; }

private:
    std::vector<InspectorSection> sections_;
    const Calculator* shown_ = nullptr;
    // The interface language of the refresh before.
    bool german_ = false;
};

} // namespace quillet
