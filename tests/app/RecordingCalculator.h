// A calculator that writes down the key calls it receives, and can be unavailable.
#pragma once

#include "core/calculator/Calculator.h"
#include "core/model/CalculatorModel.h"

#include <string>
#include <vector>

namespace quillet::test {

// Appends one entry per handler call, so a test can compare the whole sequence in order. Key 17
// pressed and released gives "down 17", "up"; queued calls carry "typed" in front. Releases get no
// key code, so their entries name none.
class RecordingCalculator : public Calculator {
public:
    explicit RecordingCalculator(const CalculatorModel& model) : Calculator(model) {}

    bool isAvailable() const override { return available; }

    // Public for tests to switch; the handlers record whatever its value.
    bool available = true;
    std::vector<std::string> calls;

protected:
    void handleKeyDown(KeyCode code) override {
        calls.push_back("down " + std::to_string(keyNumber(code)));
    }
    void handleKeyUp() override { calls.emplace_back("up"); }
    void handleQueueKeyDown(KeyCode code) override {
        calls.push_back("typed down " + std::to_string(keyNumber(code)));
    }
    void handleQueueKeyUp() override { calls.emplace_back("typed up"); }
    void handlePressWithON(KeyCode code) override {
        calls.push_back("ON " + std::to_string(keyNumber(code)));
    }
};

} // namespace quillet::test
