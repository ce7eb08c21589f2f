// One row of the table of the five calculators: everything the host needs to know about a model.
#pragma once

#include "core/keys/KeyCode.h"
#include "core/memory/ProgramMemory.h"
#include "core/model/Emulation.h"
#include "core/model/ModelId.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

struct CalculatorModel {
    ModelId modelId = defaultModel;
    // The model's name in settings keys and file names.
    std::string id;
    std::string name;
    // Base name of the ROM object file, without ".obj"; absent for a model without microcode.
    std::optional<std::string> romFile;
    std::string image;
    // Characters of the computer keyboard that play a key, mapped to its key code.
    std::map<char, KeyCode> letterKeys;
    int ramRegisters = 40;
    double instructionsPerSecond = 26875.0 / 7.0;
    Emulation emulation = Emulation::microcode;
    // Where the model keeps its program; absent for a model that cannot transfer programs.
    std::optional<ProgramMemory> programMemory;

    // A model is identified by its id alone.
    friend bool operator==(const CalculatorModel& a, const CalculatorModel& b) {
        return a.modelId == b.modelId;
    }

    // The ROM object file's name: the base name with ".obj"; absent without microcode.
    std::optional<std::string> romFileName() const;

    static const CalculatorModel& hp10c();
    static const CalculatorModel& hp11c();
    static const CalculatorModel& hp12c();
    static const CalculatorModel& hp15c();
    static const CalculatorModel& hp16c();
    // The five models in table order.
    static const std::vector<CalculatorModel>& all();
    static const CalculatorModel& of(ModelId model);
    // The model with this id, or the default model when no model has it.
    static const CalculatorModel& with(const std::string& id);
    // The model with this id; nothing when no model has it.
    static std::optional<ModelId> find(std::string_view id);
};

} // namespace quillet
