// The inspector's rows on our own firmware and on the HP-10C engine: the values after known
// instructions and keys, the memory layout's names, and the marks of what changed.
#include "host/inspection/InspectorModel.h"

#include "TestPlatform.h"
#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "core/settings/Localization.h"
#include "host/HP10CCalculator.h"
#include "host/MicrocodeCalculator.h"
#include "host/inspection/ProcessorInspection.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::test {
namespace {

// At power-up loads A with -1.234567890 E-12, sets status bits 3 and 13, stores 1.5 in E0 and
// an end pointer for a one-byte program in FC into FE, and switches its display on. Every
// wake (the ON tap of the start is one) adds 1 to E0's lowest mantissa digit through C.
constexpr std::string_view loaderSource = R"(
        .org 0
        jc cold
        c=0 w
        ldi 0x0E0
        ramsel
        rdram
        c=c+1 m
        wrram
release: kbreset
        ?key
        jc release
        off
cold:   pt= 13
        ldc 9
        ldc 1
        ldc 2
        ldc 3
        ldc 4
        ldc 5
        ldc 6
        ldc 7
        ldc 8
        ldc 9
        ldc 0
        ldc 9
        ldc 8
        ldc 8
        a=c w
        sets 3
        sets 13
        c=0 w
        ldi 0x0E0
        ramsel
        c=0 w
        pt= 12
        ldc 1
        ldc 5
        wrram
        c=0 w
        ldi 0x0FE
        ramsel
        c=0 w
        ldi 0x1FC
        wrram
        dispoff
        disptog
        off
)";

class InspectorModelTest : public testing::Test, protected TestPlatform {
protected:
    void SetUp() override {
        before_ = Localization::shared().language();
        Localization::shared().setLanguage(Language::english);
    }
    void TearDown() override { Localization::shared().setLanguage(before_); }

    std::unique_ptr<MicrocodeCalculator> loader() {
        installFirmware(ModelId::hp11c, assemble(loaderSource));
        auto calculator = std::make_unique<MicrocodeCalculator>(CalculatorModel::hp11c(), platform);
        calculator->setActive(true);
        return calculator;
    }

    // One tick a sixtieth of a second later.
    void tick() {
        clock.advance(1.0 / 60);
        timers.fire();
    }

    static const InspectorRow* find(const InspectorModel& model, std::string_view name) {
        for (const auto& section : model.sections()) {
            for (const auto& row : section.rows) {
                if (row.name == name) {
                    return &row;
                }
            }
        }
        return nullptr;
    }

    static std::vector<std::string> changedNames(const InspectorModel& model) {
        std::vector<std::string> names;
        for (const auto& section : model.sections()) {
            for (const auto& row : section.rows) {
                if (row.changed) {
                    names.push_back(row.name);
                }
            }
        }
        return names;
    }

private:
    Language before_ = Language::automatic;
};

struct ExpectedRow {
    std::string_view name;
    std::string_view value;
    std::string_view decimal;
    bool changed = false;
};

template <std::size_t count>
void expectRows(const InspectorModel& model, const ExpectedRow (&expected)[count]) {
    for (const auto& row : expected) {
        SCOPED_TRACE(row.name);
        const InspectorRow* shown = nullptr;
        for (const auto& section : model.sections()) {
            for (const auto& each : section.rows) {
                shown = each.name == row.name ? &each : shown;
            }
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->value, row.value);
        EXPECT_EQ(shown->decimal, row.decimal);
        EXPECT_EQ(shown->changed, row.changed);
    }
}

TEST_F(InspectorModelTest, FirmwareRowsShowWhatTheInstructionsLoaded) {
    const auto calculator = loader();
    InspectorModel model;
    model.refresh(*calculator);
    static constexpr ExpectedRow expected[] = {
        {"A", "91234567890988", "-1.234567890 E-12"},
        {"S", "2008 (3, 13)", ""},
        {"G", "00", ""},
        {"P", "10", ""},
        {"Q", "0", ""},
        {"Pointer", "P", ""},
        {"Arithmetic", "hexadecimal", ""},
        {"Awake", "no", ""},
        {"1", "0000", ""},
        {"Key buffer", "18", ""},
        {"PC", "0000", ""},
        {"Display", "on", ""},
        {"E0 (storage)", "01500000001000", "1.500000001 E0"},
        {"FE (end pointer)", "000000000001FC", ""},
        {"FC (program)", "00000000000000", ""},
        {"FB (storage)", "00000000000000", "0.000000000 E0"},
        {"FF", "00000000000000", ""},
        {"0A (display)", "00000000000000", ""},
    };
    // The first refresh marks nothing.
    expectRows(model, expected);
}

// Every RAM register that exists has a row, and only those.
TEST_F(InspectorModelTest, MemoryTabListsTheRegistersThatExist) {
    const auto calculator = loader();
    InspectorModel model;
    model.refresh(*calculator);
    std::size_t rows = 0;
    for (const auto& section : model.sections()) {
        if (section.tab == InspectorSection::Tab::memory) {
            rows += section.rows.size();
        }
    }
    // The HP-11C's 40 registers: 0 to 10 and E0 to FF.
    EXPECT_EQ(rows, 11u + 32u);
    EXPECT_NE(find(model, "00"), nullptr);
    EXPECT_EQ(find(model, "0B"), nullptr);
    EXPECT_EQ(find(model, "DF"), nullptr);
}

TEST_F(InspectorModelTest, AKeyMarksWhatTheFirmwareChanged) {
    const auto calculator = loader();
    InspectorModel model;
    model.refresh(*calculator);
    calculator->keyDown(KeyCode::sto);
    tick();
    calculator->keyUp();
    for (int i = 0; i < 10; ++i) {
        tick();
    }
    model.refresh(*calculator);
    EXPECT_EQ(find(model, "E0 (storage)")->decimal, "1.500000002 E0");
    const auto changed = changedNames(model);
    for (const std::string_view name : {"C", "E0 (storage)", "Key buffer"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(std::find(changed.begin(), changed.end(), name), changed.end());
    }
    for (const std::string_view name : {"A", "B", "S", "PC", "FE (end pointer)", "E1 (storage)"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(std::find(changed.begin(), changed.end(), name), changed.end());
    }
    // Nothing ran since: a refresh again marks nothing.
    model.refresh(*calculator);
    EXPECT_TRUE(changedNames(model).empty());
}

// Another calculator in between: its rows are new, and so are the first one's when it returns.
TEST_F(InspectorModelTest, SwitchingCalculatorMarksNothing) {
    const auto firmware = loader();
    HP10CCalculator hp10c(CalculatorModel::hp10c(), platform);
    InspectorModel model;
    model.refresh(*firmware);
    firmware->keyDown(KeyCode::sto);
    tick();
    firmware->keyUp();
    tick();
    model.refresh(hp10c);
    EXPECT_TRUE(changedNames(model).empty());
    model.refresh(*firmware);
    EXPECT_TRUE(changedNames(model).empty());
}

// A change of the interface language renames rows and words but changes no value.
TEST_F(InspectorModelTest, ALanguageChangeMarksNothing) {
    const auto calculator = loader();
    InspectorModel model;
    model.refresh(*calculator);
    Localization::shared().setLanguage(Language::german);
    model.refresh(*calculator);
    EXPECT_NE(find(model, "E0 (Datenregister)"), nullptr);
    EXPECT_NE(find(model, "FE (Programmende)"), nullptr);
    EXPECT_TRUE(changedNames(model).empty());
}

// 2 ENTER 3 + leaves 5 in X, and Σ+ sums it with Y, 0, as a point.
TEST_F(InspectorModelTest, HP10CRowsAfterKnownKeys) {
    const KeyCode digit2 = Keyboard::digit(2);
    const KeyCode digit3 = Keyboard::digit(3);
    HP10CCalculator hp10c(CalculatorModel::hp10c(), platform);
    // The first key clears the message of the fresh start.
    hp10c.keyDown(KeyCode::back);
    hp10c.keyUp();
    InspectorModel model;
    model.refresh(hp10c);
    for (const KeyCode key : {digit2, KeyCode::enter, digit3, KeyCode::plus, KeyCode::sigmaPlus}) {
        hp10c.keyDown(key);
        hp10c.keyUp();
    }
    model.refresh(hp10c);
    static constexpr ExpectedRow expected[] = {
        {"X", "1.000000000 E0", "", true},        {"Y", "0.000000000 E0", "", false},
        {"LAST X", "5.000000000 E0", "", true},   {"Display mode", "FIX 4", "", false},
        {"Angle mode", "DEG", "", false},         {"Program line", "00", "", false},
        {"Program", "stopped", "", false},        {"Stack lift", "off", "", true},
        {"R0 (n)", "1.000000000 E0", "", true},   {"R1 (Σx)", "5.000000000 E0", "", true},
        {"R2 (Σx²)", "2.500000000 E1", "", true}, {"R5 (Σxy)", "0.000000000 E0", "", false},
        {"R9", "0.000000000 E0", "", false},
    };
    expectRows(model, expected);
}

} // namespace
} // namespace quillet::test
