// A calculator that writes down the key calls it receives, and can be unavailable.
#pragma once

#include "core/calculator/Calculator.h"
#include "core/model/CalculatorModel.h"

#include <string>
#include <vector>

namespace quillet::test {

class RecordingCalculator : public Calculator {
public:
    explicit RecordingCalculator(const CalculatorModel& model) : Calculator(model) {}

    bool isAvailable() const override { return available; }
    void keyDown(KeyCode code) override {
        calls.push_back("down " + std::to_string(keyNumber(code)));
    }
    void keyUp() override { calls.emplace_back("up"); }
    void queueKeyDown(KeyCode code) override {
        calls.push_back("typed down " + std::to_string(keyNumber(code)));
    }
    void queueKeyUp() override { calls.emplace_back("typed up"); }
    void pressWithON(KeyCode code) override {
        calls.push_back("ON " + std::to_string(keyNumber(code)));
    }

    bool available = true;
    std::vector<std::string> calls;
};

} // namespace quillet::test
