// The trace of our own short firmware, line by line: each instruction's address, words and text
// and the fields it changed, old and new; a traced processor ends as an untraced one does, and a
// sleeping one gives no line.
#include "nut/inspection/NutTracer.h"

#include "NutTestSupport.h"
#include "support/KeyEchoFirmware.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillet::test {
namespace {

// Small enough to follow by hand, yet it touches registers, RAM, status bits, pointer, stack,
// decimal mode, carry and sleep. The expected lines hold its addresses and words, so a change here
// moves them too.
constexpr std::string_view traceSource = R"(
        .org 0
        clrabc
        ldi 0x123
        wrreg 9
        a=c w
        sets 5
        pt=3
        c=0 wp
        call sub
        dec
        c=a+c x
        ?a#0 w
        jc done
        nop
done:   off
sub:    a=a+1 x
        rtn
)";

// Makes count steps but may return fewer lines, because a step that gives no line adds nothing.
std::vector<std::string> traceOf(Nut& nut, int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        if (const auto line = NutTracer::step(nut)) {
            lines.push_back(line->text());
        }
    }
    return lines;
}

TEST(NutTracerTest, TracesEachInstructionWithTheFieldsItChanged) {
    // Only fields whose value differs appear: CLRABC finds the registers already zero, so its line
    // shows just the carry, which is set at the start. The call at 0008 takes two words and pushes
    // 000a. The carry that ?A#0 sets is cleared again by the jump that uses it.
    Nut nut = nutFrom(traceSource);
    const std::vector<std::string> expected = {
        "0000  1a0      CLRABC       carry: 1 → 0",
        "0001  130 123  LDI 123      C: 00000000000000 → 00000000000123",
        "0003  268      WRITE 9      ramAddr: 0 → 9  ram[9]: 00000000000000 → 00000000000123",
        "0004  10e      A=C W        A: 00000000000000 → 00000000000123",
        "0005  088      ST=1 5       S: 0000 → 0020",
        "0006  01c      PT=3         P: 0 → 3",
        "0007  04a      C=0 WPT      C: 00000000000123 → 00000000000000",
        "0008  041 000  ?NC XQ 0010  stack: 0000 0000 0000 0000 → 000a 0000 0000 0000",
        "0010  166      A=A+1 X      A: 00000000000123 → 00000000000124",
        "0011  3e0      RTN          stack: 000a 0000 0000 0000 → 0000 0000 0000 0000",
        "000a  2a0      SETDEC       decimal: 0 → 1",
        "000b  206      C=A+C X      C: 00000000000000 → 00000000000124",
        "000c  34e      ?A#0 W       carry: 0 → 1",
        "000d  017      JC 000f      carry: 1 → 0",
        "000f  060      POWOFF       carry: 0 → 1  awake: 1 → 0",
    };
    // Asleep after the last, the processor runs nothing more.
    EXPECT_EQ(traceOf(nut, expected.size() + 3), expected);
    EXPECT_FALSE(NutTracer::step(nut));
}

TEST(NutTracerTest, ATracedProcessorEndsAsAnUntracedOneAndShowsTheKeyboardMoving) {
    Nut traced(KeyEchoFirmware::image(), 80);
    Nut untraced(KeyEchoFirmware::image(), 80);
    std::vector<std::string> lines;
    for (int round = 0; round < 3; ++round) {
        for (Nut* nut : {&traced, &untraced}) {
            nut->pressKey(0x35);
        }
        // Both processors get the same key events before the same instruction, and one step of the
        // tracer stands against one executeInstruction, whether or not it gives a line. The key is
        // held for 50 of the 200 instructions, which leaves time after the release.
        for (int i = 0; i < 200; ++i) {
            if (i == 50) {
                traced.releaseKey();
                untraced.releaseKey();
            }
            untraced.executeInstruction();
            if (const auto line = NutTracer::step(traced)) {
                lines.push_back(line->text());
            }
        }
        // The keyboard state and its debounce count are compared besides state(), so a difference
        // in key handling shows as well.
        ASSERT_EQ(traced.state(), untraced.state());
        ASSERT_EQ(traced.kbState, untraced.kbState);
        ASSERT_EQ(traced.kbDebounce, untraced.kbDebounce);
    }
    // Shows that keyboard changes reach the text of the trace, not just the registers.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("keyboard: released → waitChk") != std::string::npos;
    }));
}

} // namespace
} // namespace quillet::test
