// Program transfer through the calculator interface: the firmware models' RAM read and written
// under the image masks on our own firmware, the memory mode set after a load, the settle run
// before a transfer, and the HP-10C's image moved between two calculators; every refusal.
#include "TestPlatform.h"
#include "core/keys/KeyCode.h"
#include "core/keys/Keyboard.h"
#include "host/HP10CCalculator.h"
#include "host/MicrocodeCalculator.h"
#include "hp10c/HP10CMemoryImage.h"
#include "nut/NutStateCoding.h"
#include "support/KeyEchoFirmware.h"
#include "support/KeyPresses.h"

#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace quillet::test {
namespace {

using Digits = ProgramContent::Digits;

// The four models that run firmware on the emulated processor through MicrocodeCalculator. The
// HP-10C is left out because its tests below go through HP10CCalculator, which is built here
// without any firmware being installed for it.
constexpr std::array<ModelId, 4> modelsWithFirmware = {ModelId::hp11c, ModelId::hp12c,
                                                       ModelId::hp15c, ModelId::hp16c};

// Logs the scan code of each key it wakes for into register E0 (digits 1-0) and powers off.
constexpr std::string_view storeKeySource = R"(
        .org 0
        jc cold
scan:   ?key
        jnc sleep
        c=0 w
        pt=1
        ldc 0xE
        ldc 0
        ramsel              ; register E0
        c=key
        rcr 3               ; scan code in C[1..0]
        wrreg 0
release: kbreset
        ?key
        jc release
sleep:  off
cold:   dispoff
        disptog
        go scan
)";

// Switches its display on and counts in A for ever: one count every two instructions.
constexpr std::string_view neverRestsSource = R"(
        .org 0
        dispoff
        disptog
count:  a=a+1 w
        jnc count
)";

// The digit the prepared RAM holds at each place, different from its neighbours'.
uint8_t patternDigit(int address, std::size_t digit) {
    // Neighbouring digits of a register differ by 3 and the same digit of neighbouring registers
    // by 5, both modulo 16, so a value taken from the next place along does not match. For address
    // 0xFE and digit 2 the sum is 1270 + 6 + 1 = 1277, whose low four bits are 0xD.
    return static_cast<uint8_t>((address * 5 + static_cast<int>(digit) * 3 + 1) & 0xF);
}

// Reads a register as one number with digit 0 as the least significant, so that two states of the
// counter in A can be subtracted. With 4 in digit 0, 3 in digit 1 and zeros above, the result is 3
// * 16 + 4 = 52. The 14 digits take 56 bits and so fit the 64 of the result.
uint64_t valueOf(const Nut::Register& reg) {
    uint64_t value = 0;
    // The counter is unsigned, so it is tested before it is decremented: the body sees size - 1
    // down to 0, and the loop ends without the index wrapping round inside it.
    for (std::size_t i = reg.size(); i-- > 0;) {
        value = value * 16 + reg[i];
    }
    return value;
}

std::set<int> addressesOf(const ProgramContent& content) {
    std::set<int> addresses;
    for (const auto& [address, digits] : content.registers) {
        addresses.insert(address);
    }
    return addresses;
}

// Put into a set so that it compares with addressesOf whatever order the layout lists its
// registers in.
std::set<int> imageAddresses(const CalculatorModel& model) {
    const auto list = model.programMemory->image.addresses();
    return {list.begin(), list.end()};
}

// Every register of the address space with every digit the same.
ProgramContent filledWith(uint8_t digit) {
    // Offers far more than any image takes: addresses that the layout does not list and digits
    // that its masks leave out. A load that trusts the content instead of the layout therefore
    // changes RAM that the tests expect to stay.
    ProgramContent content;
    Digits digits{};
    digits.fill(digit);
    for (int address = 0; address < Nut::maxRAM; ++address) {
        content.registers[address] = digits;
    }
    return content;
}

// Fixture on top of TestPlatform, whose store, clock, timers and platform the tests share with the
// calculators they build. SetUp gives the four models the key echo firmware; a test that needs
// another program calls install again, and has to do so before it constructs its calculator.
class ProgramTransferTest : public testing::Test, protected TestPlatform {
protected:
    void SetUp() override { install(KeyEchoFirmware::image()); }

    void install(const std::vector<uint16_t>& image) {
        for (const ModelId model : modelsWithFirmware) {
            installFirmware(model, image);
        }
    }

    // The model's processor as the key echo firmware leaves it, asleep with its display on,
    // and every digit of its RAM set to the pattern.
    static Nut prepared(const CalculatorModel& model) {
        Nut nut(KeyEchoFirmware::image(), model.ramRegisters);
        // The display has to be on, since a transfer is refused while it is off or blinking. The
        // processor sleeps so that no instruction alters the pattern before the RAM is compared.
        nut.displayEnable = true;
        nut.awake = false;
        for (int address = 0; address < Nut::maxRAM; ++address) {
            // Addresses without RAM behind them keep what the constructor gave them, so the
            // prepared state holds nothing that the model could not store.
            if (!nut.ramExists()[static_cast<std::size_t>(address)]) {
                continue;
            }
            for (std::size_t i = 0; i < Nut::wsize; ++i) {
                nut.ram[static_cast<std::size_t>(address)][i] = patternDigit(address, i);
            }
        }
        return nut;
    }

    // A calculator of the model that starts from the given processor as its continuous memory.
    std::unique_ptr<MicrocodeCalculator> restored(const CalculatorModel& model, const Nut& nut) {
        // The snapshot has to be in the store before the calculator is constructed, because the
        // constructor is what picks it up.
        store.setData("state." + model.id, *NutStateCoding::encode(nut.state()));
        auto calculator = std::make_unique<MicrocodeCalculator>(model, platform);
        // If the snapshot were turned down, the calculator would start from some other state and
        // the RAM comparisons in the tests would say nothing about the transfer. This check makes
        // that show up here first.
        EXPECT_EQ(calculator->nut()->state(), nut.state()) << "the snapshot was taken";
        return calculator;
    }
};

// Holds the accessor function and not the model itself, which lets the tables of cases be
// constexpr; the model is fetched when the test runs.
struct ModelCase {
    const CalculatorModel& (*model)();
};
constexpr std::array firmwareModels = {
    ModelCase{CalculatorModel::hp11c},
    ModelCase{CalculatorModel::hp12c},
    ModelCase{CalculatorModel::hp15c},
    ModelCase{CalculatorModel::hp16c},
};

TEST_F(ProgramTransferTest, ReadingGivesEveryImageRegisterWithOnlyItsMaskedDigits) {
    for (const auto& tc : firmwareModels) {
        const CalculatorModel& model = tc.model();
        SCOPED_TRACE(model.id);
        const auto calculator = restored(model, prepared(model));
        ASSERT_TRUE(calculator->canTransferPrograms());
        const auto content = calculator->readProgram();
        ASSERT_TRUE(content);
        // The two sets have to be equal, so a register missing from the content fails as much as
        // one that the layout does not list.
        EXPECT_EQ(addressesOf(*content), imageAddresses(model));
        for (const auto& reg : model.programMemory->image.registers) {
            SCOPED_TRACE(reg.address);
            const Digits digits = content->digits(reg.address);
            for (std::size_t i = 0; i < digits.size(); ++i) {
                // A digit counts as inside the image when its mask is not zero, and then the whole
                // pattern digit is expected. Outside the mask it must read as 0 and not as the
                // RAM's digit, so that nothing but the image leaves the calculator.
                EXPECT_EQ(digits[i], reg.masks[i] == 0 ? 0 : patternDigit(reg.address, i)) << i;
            }
        }
    }
    // Spot checks against the layouts: the end pointer keeps only digits 0-2.
    const auto hp11c = restored(CalculatorModel::hp11c(), prepared(CalculatorModel::hp11c()));
    const Digits end = hp11c->readProgram()->digits(0xFE);
    // The pattern at this place is 0xD, so a digit that was wrongly masked out would read as 0 and
    // fail.
    EXPECT_EQ(end[2], patternDigit(0xFE, 2));
    EXPECT_EQ(end[3], 0);
    EXPECT_EQ(end[13], 0);
    const auto hp12c = restored(CalculatorModel::hp12c(), prepared(CalculatorModel::hp12c()));
    // An address outside the layout has no entry at all in the content, which is different from an
    // entry full of zeros.
    EXPECT_FALSE(hp12c->readProgram()->registers.contains(0xEA));
}

TEST_F(ProgramTransferTest, LoadingWritesTheMaskedDigitsAndLeavesEveryOtherDigit) {
    static constexpr uint8_t loaded = 0xA;
    for (const auto& tc : firmwareModels) {
        const CalculatorModel& model = tc.model();
        SCOPED_TRACE(model.id);
        const Nut start = prepared(model);
        const auto calculator = restored(model, start);
        ASSERT_TRUE(calculator->loadProgram(filledWith(loaded)));

        // The expectation starts as a copy of the RAM before the load, and then the masked digits
        // alone are replaced. Comparing the whole address space with it catches a stray write as
        // well as a missing one.
        auto expected = start.ram;
        for (const auto& reg : model.programMemory->image.registers) {
            for (std::size_t i = 0; i < Nut::wsize; ++i) {
                if (reg.masks[i] != 0) {
                    expected[static_cast<std::size_t>(reg.address)][i] = loaded;
                }
            }
        }
        // Register 15 loaded as all A is no C0 limit list: the HP-15C shows its C annunciator.
        if (const auto& mode = model.programMemory->image.modeBit; mode && mode->annunciator) {
            // The annunciator is the lowest bit of this digit. It is ORed in because the digit's
            // other three bits have to survive the load.
            expected[0x0A][8] |= 0x01;
        }
        for (int address = 0; address < Nut::maxRAM; ++address) {
            SCOPED_TRACE(address);
            EXPECT_EQ(calculator->nut()->ram[static_cast<std::size_t>(address)],
                      expected[static_cast<std::size_t>(address)]);
        }

        // What a read gives back is not what was offered: registers outside the image are gone and
        // digits outside the masks are 0. The expected content is rebuilt from the layout for that
        // reason, and not taken from filledWith.
        ProgramContent imageOnly;
        for (const auto& reg : model.programMemory->image.registers) {
            Digits digits{};
            for (std::size_t i = 0; i < Nut::wsize; ++i) {
                digits[i] = reg.masks[i] == 0 ? 0 : loaded;
            }
            imageOnly.registers[reg.address] = digits;
        }
        EXPECT_EQ(calculator->readProgram(), imageOnly) << "what was loaded reads back";
    }
}

TEST_F(ProgramTransferTest, ContentOutsideTheLayoutOrAboveFourBitsIsWrittenUnderTheMasks) {
    const CalculatorModel& model = CalculatorModel::hp12c();
    const Nut start = prepared(model);
    const auto calculator = restored(model, start);
    ProgramContent content;
    Digits wide{};
    wide.fill(0xFF);
    // INT_MIN, -1 and INT_MAX can't index the RAM, so the load must not use the content's
    // addresses as they come. 0x100 and 0x1E0 end in the same eight bits as 0x00 and 0xE0: cut to
    // eight bits they would put 0xF into registers whose digits are checked below. The others are
    // addresses that this model's image does not list.
    for (const int address : {INT_MIN, -1, 0x00, 0x09, 0x0A, 0xEA, 0x100, 0x1E0, INT_MAX}) {
        content.registers[address] = wide;
    }
    Digits odd{};
    // Both values are above four bits, and cutting them differs from limiting them: 0x1A becomes
    // 0xA and 0x80 becomes 0, where a limit would give 0xF for both.
    odd[0] = 0x1A;
    odd[13] = 0x80;
    content.registers[0xE0] = odd;
    content.registers[0xFE] = wide;
    ASSERT_TRUE(calculator->loadProgram(content));

    const auto& ram = calculator->nut()->ram;
    for (const int address : {0x00, 0x09, 0x0A, 0xEA}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(ram[static_cast<std::size_t>(address)],
                  start.ram[static_cast<std::size_t>(address)]);
    }
    EXPECT_EQ(ram[0xE0][0], 0xA) << "a digit keeps its four bits";
    EXPECT_EQ(ram[0xE0][13], 0x0);
    EXPECT_EQ(ram[0xE0][5], 0x0) << "an absent digit is zero";
    // In this model the mask of 0xFE has two separate parts, digits 0 to 2 and digits 12 to 13.
    // The digits between them keep the prepared pattern.
    for (const std::size_t i : {0u, 1u, 2u, 12u, 13u}) {
        EXPECT_EQ(ram[0xFE][i], 0xF) << i;
    }
    for (std::size_t i = 3; i <= 11; ++i) {
        EXPECT_EQ(ram[0xFE][i], start.ram[0xFE][i]) << "outside the mask " << i;
    }
    // The load writes the whole image and not just the registers that the content names. Otherwise
    // steps of the previous program would stay behind in the registers left out.
    EXPECT_EQ(ram[0xE5], Digits{}) << "an absent register loads as zeros";
}

TEST_F(ProgramTransferTest, LoadingBringsTheMemoryModeInLineWithTheImage) {
    struct Case {
        std::string_view name;
        const CalculatorModel& (*model)();
        // The register that decides the mode, left out of the content when negative.
        int address;
        uint8_t top;
        uint8_t next;
        bool isSet;
    };
    // The two models read their deciding register differently. On the HP-15C the mode is off for
    // the top digits C and 0, and on for the other values here. On the HP-16C it is on for a top
    // digit of C and off for 2. A register left out counts as zeros: 0 and 0 is not C0, so the
    // HP-15C's mode comes on, while a top digit of 0 is not C, so the HP-16C's goes off.
    static constexpr std::array cases = {
        Case{"HP-15C without the complex stack", CalculatorModel::hp15c, 0x15, 0xC, 0x0, false},
        Case{"HP-15C with a complex stack", CalculatorModel::hp15c, 0x15, 0xC, 0x1, true},
        Case{"HP-15C with other limits", CalculatorModel::hp15c, 0x15, 0xB, 0x0, true},
        Case{"HP-15C content without register 15", CalculatorModel::hp15c, -1, 0, 0, true},
        Case{"HP-16C in floating point", CalculatorModel::hp16c, 0x06, 0xC, 0x0, true},
        Case{"HP-16C in an integer base", CalculatorModel::hp16c, 0x06, 0x2, 0x0, false},
        Case{"HP-16C content without register 06", CalculatorModel::hp16c, -1, 0, 0, false},
    };
    static constexpr uint16_t otherStatusBits = 0x5A52;
    for (const auto& tc : cases) {
        // Each case starts once with the mode clear and once with it set, so the load has to both
        // set and clear the bit. Code that did just one of the two would pass in half of the runs.
        for (const bool wasSet : {false, true}) {
            SCOPED_TRACE(std::string(tc.name) + (wasSet ? ", mode set before" : ""));
            const CalculatorModel& model = tc.model();
            const ModeBit& mode = *model.programMemory->image.modeBit;
            const auto flag = static_cast<uint16_t>(1u << mode.statusBit);
            Nut start = prepared(model);
            // The mode's bit is first cut out of the background pattern and then put in as the
            // case asks, so that wasSet alone decides it, whatever the pattern has at that place.
            start.s = static_cast<uint16_t>((otherStatusBits & ~flag) | (wasSet ? flag : 0));
            if (mode.annunciator) {
                // The digit's upper three bits start as ones in both cases, 0xF with the
                // annunciator and 0xE without. Rewriting the whole digit instead of its lowest bit
                // would lose them.
                start.ram[0x0A][8] = wasSet ? 0xF : 0xE;
            }
            const auto calculator = restored(model, start);
            ProgramContent content;
            if (tc.address >= 0) {
                Digits digits{};
                digits[13] = tc.top;
                digits[12] = tc.next;
                content.registers[tc.address] = digits;
            }
            ASSERT_TRUE(calculator->loadProgram(content));

            const Nut& nut = *calculator->nut();
            EXPECT_EQ((nut.s & flag) != 0, tc.isSet);
            EXPECT_EQ(nut.s & ~flag, otherStatusBits & ~flag) << "other status bits stay";
            if (mode.annunciator) {
                // The annunciator has to agree with the status bit after the load: the digit goes
                // from 0xE to 0xF when the mode comes on and back when it goes off.
                EXPECT_EQ(nut.ram[0x0A][8], tc.isSet ? 0xF : 0xE) << "only the C bit changes";
                // No timer fires between the load and this line, so the display can't have been
                // brought up to date by a later frame; loadProgram has to do it.
                EXPECT_EQ(calculator->display(), LCDContent{nut.displaySegments()})
                    << "the display shows the mode at once";
            } else {
                // A model whose mode has no annunciator must not have this register touched,
                // although its status bit does change.
                EXPECT_EQ(nut.ram[0x0A], start.ram[0x0A]);
                for (std::size_t i = 0; i < 10; ++i) {
                    EXPECT_EQ(nut.ram[0x06][i], start.ram[0x06][i]) << "outside the image " << i;
                }
            }
        }
    }
}

TEST_F(ProgramTransferTest, AModelWithoutAModeBitKeepsItsStatus) {
    Nut start = prepared(CalculatorModel::hp11c());
    // With all 16 bits set, a load that cleared a mode bit on a model that has none would show.
    start.s = 0xFFFF;
    const auto calculator = restored(CalculatorModel::hp11c(), start);
    ASSERT_TRUE(calculator->loadProgram(ProgramContent{}));
    EXPECT_EQ(calculator->nut()->s, 0xFFFF);
    EXPECT_EQ(calculator->nut()->ram[0x0A], start.ram[0x0A]);
}

// Covers both flags on the processor that rule a transfer out. The third case has the blink flag
// set with the display off, so neither flag may cancel the other. The whole processor state is
// compared afterwards, which means that a refused load may not have written part of the image
// before it gave up.
TEST_F(ProgramTransferTest, TransferIsRefusedWhenTheDisplayIsOffOrBlinking) {
    struct Case {
        std::string_view name;
        bool displayEnable;
        bool displayBlink;
    };
    static constexpr std::array cases = {
        Case{"off", false, false},
        Case{"blinking", true, true},
        Case{"off with the blink flag left set", false, true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Nut start = prepared(CalculatorModel::hp15c());
        start.displayEnable = tc.displayEnable;
        start.displayBlink = tc.displayBlink;
        const auto calculator = restored(CalculatorModel::hp15c(), start);
        EXPECT_FALSE(calculator->canTransferPrograms());
        EXPECT_EQ(calculator->readProgram(), std::nullopt);
        EXPECT_FALSE(calculator->loadProgram(filledWith(0x3)));
        EXPECT_EQ(calculator->nut()->state(), start.state());
    }
}

TEST_F(ProgramTransferTest, TransferIsRefusedWithoutAProcessorOrALayout) {
    // A copy is changed, so the shared model keeps its layout for the other tests. The id stays
    // the same, and with it the firmware and the key of the stored state, so a processor is there
    // and the missing layout is the sole reason for the refusal.
    CalculatorModel withoutLayout = CalculatorModel::hp11c();
    withoutLayout.programMemory.reset();
    const Nut start = prepared(withoutLayout);
    const auto noLayout = restored(withoutLayout, start);
    EXPECT_FALSE(noLayout->canTransferPrograms());
    EXPECT_EQ(noLayout->readProgram(), std::nullopt);
    EXPECT_FALSE(noLayout->loadProgram(filledWith(0x3)));
    EXPECT_EQ(noLayout->nut()->state(), start.state());

    // This source has been given no firmware, so the calculator is built without a processor. The
    // calls have to answer with a refusal instead of reaching for one.
    const FixedFirmware noFirmware;
    const Platform withoutROM{store, clock, timers, noFirmware, willTerminate, {}, {}};
    MicrocodeCalculator noProcessor(CalculatorModel::hp11c(), withoutROM);
    EXPECT_FALSE(noProcessor.canTransferPrograms());
    EXPECT_EQ(noProcessor.readProgram(), std::nullopt);
    EXPECT_FALSE(noProcessor.loadProgram(filledWith(0x3)));
}

TEST_F(ProgramTransferTest, ATransferFirstLetsTheFirmwareFinishWhatAKeyStarted) {
    install(assemble(storeKeySource));
    auto calculator = std::make_unique<MicrocodeCalculator>(CalculatorModel::hp11c(), platform);
    ASSERT_TRUE(calculator->canTransferPrograms());

    // The clock does not advance and no timer fires between the key and the read. What the
    // firmware still has to do for the key is therefore left to the run that readProgram makes
    // before it takes the RAM.
    calculator->keyDown(KeyCode::sto);
    calculator->keyUp();
    const auto content = calculator->readProgram();
    ASSERT_TRUE(content);
    const Digits logged = content->digits(0xE0);
    // The firmware writes the scan code with its low digit in digit 0: 12 * 16 + 8 = 0xC8 for this
    // key.
    EXPECT_EQ(logged[1] * 16 + logged[0], 0xC8) << "the key was taken before reading";
    EXPECT_FALSE(calculator->nut()->awake);

    // A second key is left pending on purpose. If the load wrote first and the firmware ran
    // afterwards, the scan code of this key would replace the digits 1 and 2 just loaded into E0.
    calculator->keyDown(KeyCode::rcl);
    calculator->keyUp();
    ProgramContent replacement;
    replacement.registers[0xE0] = Digits{0x1, 0x2};
    ASSERT_TRUE(calculator->loadProgram(replacement));
    // Ten frames of a sixtieth of a second give the firmware time for anything still pending, so a
    // late write to E0 would have happened by the comparison.
    calculator->setActive(true);
    for (int i = 0; i < 10; ++i) {
        clock.advance(1.0 / 60);
        timers.fire();
    }
    EXPECT_EQ(calculator->nut()->ram[0xE0], replacement.digits(0xE0))
        << "the key was taken before loading, so the firmware does not overwrite the load";
}

TEST_F(ProgramTransferTest, AFirmwareThatNeverRestsIsTransferredAfterTheSettleLimit) {
    install(assemble(neverRestsSource));
    auto calculator = std::make_unique<MicrocodeCalculator>(CalculatorModel::hp16c(), platform);
    ASSERT_TRUE(calculator->canTransferPrograms());
    ASSERT_TRUE(calculator->nut()->awake);
    // One count takes two instructions, the addition and the jump back, so a run of settleLimit
    // instructions adds half that number to A. The display is already on at this point, which puts
    // the firmware past its start and inside the loop, and the difference can be compared exactly.
    static constexpr uint64_t countsPerSettle = MicrocodeCalculator::settleLimit / 2;

    const uint64_t before = valueOf(calculator->nut()->a);
    EXPECT_TRUE(calculator->readProgram());
    const uint64_t afterRead = valueOf(calculator->nut()->a);
    EXPECT_EQ(afterRead - before, countsPerSettle);
    // The limit applies to each transfer and not once per calculator. Reading is therefore not
    // free of effects: it moves a busy firmware on by a full settle run each time.
    EXPECT_TRUE(calculator->readProgram()) << "a second read settles again";
    EXPECT_EQ(valueOf(calculator->nut()->a) - afterRead, countsPerSettle);

    const uint64_t beforeLoad = valueOf(calculator->nut()->a);
    EXPECT_TRUE(calculator->loadProgram(ProgramContent{}));
    EXPECT_EQ(valueOf(calculator->nut()->a) - beforeLoad, countsPerSettle);
}

// Watching the memory and a transfer while the inspector holds the processor run nothing: a
// firmware that never rests is read as it stands.
TEST_F(ProgramTransferTest, APeekOrAPausedTransferRunsNoInstruction) {
    install(assemble(neverRestsSource));
    struct Case {
        const char* name;
        bool paused;
        // Reports whether the call succeeded. Pausing is no ground for refusal, so all four cases
        // have to return true while A and the program counter stand still.
        std::function<bool(MicrocodeCalculator&)> act;
    };
    const std::vector<Case> cases = {
        {"a peek", false, [](MicrocodeCalculator& c) { return c.peekProgram().has_value(); }},
        {"a paused peek", true, [](MicrocodeCalculator& c) { return c.peekProgram().has_value(); }},
        {"a paused read", true, [](MicrocodeCalculator& c) { return c.readProgram().has_value(); }},
        {"a paused load", true,
         [](MicrocodeCalculator& c) { return c.loadProgram(ProgramContent{}); }},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto calculator = std::make_unique<MicrocodeCalculator>(CalculatorModel::hp16c(), platform);
        ASSERT_TRUE(calculator->nut()->awake);
        calculator->setPaused(testCase.paused);
        // A copy and not a reference, since the comparison needs the counter and program counter
        // as they were before the call.
        const Nut::State before = calculator->nut()->state();
        EXPECT_TRUE(testCase.act(*calculator));
        EXPECT_EQ(calculator->nut()->state().a, before.a) << "the count did not go on";
        EXPECT_EQ(calculator->nut()->state().pc, before.pc);
        EXPECT_TRUE(calculator->nut()->awake);
    }
}

TEST_F(ProgramTransferTest, APeekAtRestGivesWhatAReadGives) {
    install(assemble(storeKeySource));
    MicrocodeCalculator calculator(CalculatorModel::hp11c(), platform);
    press(calculator, KeyCode::sto);
    const auto read = calculator.readProgram();
    ASSERT_TRUE(read);
    // Once the firmware is asleep there is nothing for the settle run to do, so the two ways of
    // reading must agree. On a firmware that is still busy they can differ, because the peek does
    // not let it go on.
    EXPECT_EQ(calculator.peekProgram(), read);
    EXPECT_EQ(read->digits(0xE0)[0], 0x8) << "the key the firmware logged is in both";
}

// The HP-10C's calculator, driven by key codes as a user presses them.
constexpr KeyCode keyPR{43};
constexpr KeyCode keyCLx{35};
constexpr KeyCode keyGTO{22};

KeyCode digit(int value) {
    return Keyboard::digit(value);
}

TEST_F(ProgramTransferTest, AProgramRecordedByKeysLoadsIntoAnotherHP10C) {
    HP10CCalculator source(CalculatorModel::hp10c(), platform);
    press(source, {keyCLx, digit(2), KeyCode::point, digit(5), KeyCode::sto, digit(0), digit(7),
                   KeyCode{16}, KeyCode::sto, digit(4)});
    // Ten steps are keyed in, a register number or line number belonging to the step it follows,
    // and the engine then reports 16 lines. State::lines is thus not the number of steps entered.
    press(source, {keyPR, KeyCode::rcl, digit(0), KeyCode::times, KeyCode::sto, digit(1), digit(1),
                   KeyCode::plus, keyGTO, digit(0), digit(1), KeyCode::runStop, digit(7),
                   KeyCode::times, KeyCode::plus, keyPR});
    ASSERT_EQ(source.engine().state().lines, 16);
    ASSERT_TRUE(source.canTransferPrograms());
    const auto content = source.readProgram();
    ASSERT_TRUE(content);
    // The calculator adds nothing of its own: what it hands out is the image that memoryImage
    // makes from the engine's state.
    EXPECT_EQ(*content, hp10c::memoryImage(source.engine().state()));

    // The target gets a store of its own. Over the shared one it could start from what the source
    // had saved, and the comparison would hold without any load.
    MemorySettingsStore otherStore;
    HP10CCalculator target(CalculatorModel::hp10c(), over(otherStore));
    // In program mode at line 02, so the display shows that line until the load moves to 00.
    press(target, {keyCLx, keyPR, digit(3), digit(4)});
    const LCDContent before = target.display();
    ASSERT_TRUE(target.loadProgram(*content));

    const auto& loaded = target.engine().state();
    EXPECT_EQ(loaded.registers, source.engine().state().registers);
    EXPECT_EQ(loaded.program, source.engine().state().program);
    EXPECT_EQ(loaded.lines, 16);
    EXPECT_EQ(loaded.pc, 0);
    EXPECT_EQ(target.display(), target.engine().segments());
    EXPECT_NE(target.display(), before) << "the display was refreshed";
}

TEST_F(ProgramTransferTest, TheHP10CRefusesTransferWhileOffRunningOrTesting) {
    struct Case {
        std::string_view name;
        void (*setUp)(HP10CCalculator&);
    };
    static constexpr std::array cases = {
        Case{"off", [](HP10CCalculator& c) { press(c, {KeyCode::on}); }},
        // The empty program is GTO 00 throughout, so it runs until a key stops it.
        Case{"running a program",
             [](HP10CCalculator& c) {
                 press(c, {keyCLx, KeyCode::runStop});
             }},
        Case{"running the self test", [](HP10CCalculator& c) { c.pressWithON(KeyCode::times); }},
    };
    HP10CCalculator loaded(CalculatorModel::hp10c(), platform);
    press(loaded, {keyCLx, keyPR, digit(1), keyPR});
    // Valid content from a calculator in normal use. The refusals below can then come from the
    // state of the calculator alone and not from the image.
    const ProgramContent valid = *loaded.readProgram();
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // A new store for each case keeps the state that one case leaves behind, such as being
        // off, out of the next.
        MemorySettingsStore own;
        HP10CCalculator calculator(CalculatorModel::hp10c(), over(own));
        tc.setUp(calculator);
        const HP10C::State before = calculator.engine().state();
        EXPECT_FALSE(calculator.canTransferPrograms());
        EXPECT_EQ(calculator.readProgram(), std::nullopt);
        EXPECT_FALSE(calculator.loadProgram(valid));
        EXPECT_EQ(calculator.engine().state(), before);
    }
}

TEST_F(ProgramTransferTest, TheHP10CRefusesAnImageItCannotHoldAndStaysAsItWas) {
    HP10CCalculator calculator(CalculatorModel::hp10c(), platform);
    ASSERT_TRUE(calculator.canTransferPrograms()) << "also while showing Pr Error";
    // Starts from the calculator's own image, which is valid, and changes a single digit of
    // register 0xFE, so the refusal has to come from that digit.
    ProgramContent tenLines = *calculator.readProgram();
    tenLines.registers[0xFE][2] = 3;
    const HP10C::State before = calculator.engine().state();
    const LCDContent shown = calculator.display();
    EXPECT_FALSE(calculator.loadProgram(tenLines));
    EXPECT_EQ(calculator.engine().state(), before);
    // The display is compared as well as the state: a refused load must not clear the message
    // being shown.
    EXPECT_EQ(calculator.display(), shown);
}

} // namespace
} // namespace quillet::test
