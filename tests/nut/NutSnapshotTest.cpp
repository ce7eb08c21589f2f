// The processor's continuous memory: taking and restoring a snapshot, and its binary property
// list, both the bytes written and the refusal of every malformed or hostile input.
#include "BplistWriter.h"
#include "NutTestSupport.h"
#include "nut/NutStateCoding.h"
#include "support/KeyEchoFirmware.h"

#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillet::test {
namespace {

using State = Nut::State;

// Takes two characters per byte and checks nothing: the text must be lowercase hexadecimal. The
// loop condition needs a full pair, so a single character left at the end is ignored.
std::vector<uint8_t> fromHex(std::string_view text) {
    std::vector<uint8_t> bytes;
    const auto nibble = [](char ch) { return ch <= '9' ? ch - '0' : ch - 'a' + 10; };
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        // The shift binds tighter than the bitwise or, so "6" and "2" give 6 << 4 | 2, which is
        // 0x62.
        bytes.push_back(static_cast<uint8_t>(nibble(text[i]) << 4 | nibble(text[i + 1])));
    }
    return bytes;
}

// RAM bytes set in the golden processor: register, digit, value.
struct RamDigit {
    int reg;
    int digit;
    uint8_t value;
};

// The entries include the first digit of the first register and the last digit of the last one, at
// offsets 0 and 9 * 14 + 13 = 139, then 10 * 14 + 5 = 145 and 255 * 14 + 13 = 3583. The registers
// must exist with both RAM sizes, since one test restores this processor into one of size 40 and
// compares the whole state. No value may be zero, because another test counts the zeros.
constexpr std::array goldenRam = {RamDigit{0, 0, 0x1}, RamDigit{9, 13, 0xF}, RamDigit{10, 5, 0x7},
                                  RamDigit{255, 13, 0xE}};

// Sets the fields directly, without running an instruction. Several values sit at an end of their
// range, such as p at 13 and ramAddr at 0xFF. Each snapshot value is also fixed in goldenHead,
// goldenRam or goldenTail, so changing one here means changing the expected bytes too.
Nut goldenProcessor() {
    Nut nut({}, 80);
    nut.a = reg("FEDCBA98765432");
    nut.b = reg("1");
    nut.c = reg("90000000000000");
    nut.m = reg("0A0B0C0D0E0F01");
    nut.n = reg("33");
    nut.g = {0xA, 0x3};
    nut.p = 13;
    nut.q = 2;
    nut.qSel = true;
    nut.fo = 0xA5;
    nut.decimal = true;
    // Differs from prevCarry below, so a mix-up of the two flags would show.
    nut.carry = false;
    nut.prevCarry = true;
    nut.prevTefLast = -1;
    nut.s = 0x3FFF;
    nut.extFlag = 0x8001;
    nut.pc = 0xFFFF;
    nut.stack = {0x1234, 0x3FF, 0, 0xFFFF};
    nut.cxisaAddr = 0x400;
    nut.instState = Nut::InstState::ldi;
    nut.firstWord = 0x3FF;
    nut.longBranchCarry = true;
    nut.awake = false;
    nut.ramAddr = 0xFF;
    for (const auto& [r, digit, value] : goldenRam) {
        nut.ram[r][digit] = value;
    }
    nut.displayEnable = true;
    nut.displayBlink = true;
    // Not part of the snapshot.
    nut.keyDown = true;
    nut.kbState = Nut::KeyboardState::waitCyc;
    nut.kbDebounce = 7;
    nut.keyBuf = 0x87;
    nut.badOps = 3;
    return nut;
}

// The golden processor's property list as libplist writes it: the dictionary, then each key
// followed by its value and an array's new elements (an integer written before is referred to
// again), up to the head of the RAM data; its 3584 bytes are built from goldenRam, digit 0 first;
// then the last two keys, the offset table and the trailer.
constexpr std::string_view goldenHead =
    "62706c6973743030df101b01111517191b1d1e1f2123242627292b2d2f3335363738393b3d3e021216181a1c"
    "0e032022202520282a2c2e3034043220253a3c20205161ae030405060708090a0b0c0d0e0f10100210031004"
    "10051006100710081009100a100b100c100d100e100f5162ae13141414141414141414141414141001100051"
    "63ae141414141414141414141414140a516dae131410140f140e140d140c140b14516eae0404141414141414"
    "1414141414145167a20b0451705171547153656c0952666f10a557646563696d616c55636172727908597072"
    "657643617272795b707265765465664c61737413ffffffffffffffff5173113fff57657874466c6167118001"
    "52706311ffff55737461636ba43132142e1112341103ff5963786973614164647211040059696e7374537461"
    "7465596669727374576f72645f100f6c6f6e674272616e63684361727279556177616b655772616d41646472"
    "10ff5372616d4f110e00";
// The offset table holds positions counted from the start of the file, so a change in the length
// of goldenHead or of the RAM data makes this text wrong as well.
constexpr std::string_view goldenTail =
    "5d646973706c6179456e61626c655c646973706c6179426c696e6b0008004100430052005400560058005a00"
    "5c005e00600062006400660068006a006c006e0070007f0081008300850094009600a500a700b600b800bb00"
    "bd00bf00c400c500c800ca00d200d800d900e300ef00f800fa00fd01050108010b010e01140119011c011f01"
    "29012c01360140015201580160016201660f6a0f780000000000000201000000000000003f00000000000000"
    "000000000000000f85";

// Joins the head, the 3584 RAM bytes and the tail. The RAM part is computed from the same table
// that goldenProcessor uses, so the two cannot drift apart.
std::vector<uint8_t> goldenBytes() {
    std::vector<uint8_t> bytes = fromHex(goldenHead);
    std::vector<uint8_t> ram(Nut::ramBytes, 0);
    for (const auto& [r, digit, value] : goldenRam) {
        // Registers follow one another with digit 0 first: register 10, digit 5 lands at 10 * 14 +
        // 5 = 145.
        ram[static_cast<std::size_t>(r * Nut::wsize + digit)] = value;
    }
    bytes.insert(bytes.end(), ram.begin(), ram.end());
    const std::vector<uint8_t> tail = fromHex(goldenTail);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

TEST(NutSnapshot, TakesRegistersDigitZeroFirstAndRamRegisterByRegister) {
    const State state = goldenProcessor().state();
    // reg takes its text with the highest digit first, while the snapshot begins with digit 0, so
    // "FEDCBA98765432" comes out reversed, starting with 2 and 3.
    EXPECT_EQ(state.a,
              (std::vector<uint8_t>{2, 3, 4, 5, 6, 7, 8, 9, 0xA, 0xB, 0xC, 0xD, 0xE, 0xF}));
    EXPECT_EQ(state.g, (std::vector<uint8_t>{0xA, 0x3}));
    EXPECT_EQ(state.stack, (std::vector<uint16_t>{0x1234, 0x3FF, 0, 0xFFFF}));
    EXPECT_EQ(state.prevTefLast, -1);
    // The instruction state is stored as a number, and ldi is 3. It is also the highest number
    // that restore accepts.
    EXPECT_EQ(state.instState, 3);
    ASSERT_EQ(state.ram.size(), Nut::ramBytes);
    EXPECT_EQ(state.ram[0], 0x1);
    EXPECT_EQ(state.ram[9 * Nut::wsize + 13], 0xF);
    EXPECT_EQ(state.ram[10 * Nut::wsize + 5], 0x7);
    EXPECT_EQ(state.ram[Nut::ramBytes - 1], 0xE);
    // Everything outside goldenRam has to be zero: 3584 bytes less 4 leaves 3580. A digit copied
    // to a second place would lower the count.
    EXPECT_EQ(static_cast<std::size_t>(std::count(state.ram.begin(), state.ram.end(), 0)),
              Nut::ramBytes - goldenRam.size());
}

// Compares byte for byte, so it fixes more than the meaning: the order of the keys, the reuse of
// integers and the width of each number must stay the same too.
TEST(NutSnapshot, EncodesToTheKnownBinaryPropertyList) {
    const auto bytes = NutStateCoding::encode(goldenProcessor().state());
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, goldenBytes());
}

// Decodes fixed bytes instead of the output of encode, so an error made alike in both directions
// cannot hide here.
TEST(NutSnapshot, KnownBinaryPropertyListDecodesToTheState) {
    const auto state = NutStateCoding::decode(goldenBytes());
    ASSERT_TRUE(state);
    EXPECT_EQ(*state, goldenProcessor().state());
}

// ---- Restoring ----

constexpr int stepLimit = 2000;

// Returns whether the processor fell asleep within stepLimit instructions. The limit ends the test
// with a failure if the firmware never sleeps. A processor that is already asleep executes nothing
// and gives true at once.
bool runUntilAsleep(Nut& nut) {
    for (int i = 0; i < stepLimit && nut.awake; ++i) {
        nut.executeInstruction();
    }
    return !nut.awake;
}

// Holds the key for 200 instructions and then lets go. No instruction runs after the release, so
// the caller has to run the processor on for the firmware to notice it.
void tapKey(Nut& nut, int code) {
    nut.pressKey(code);
    step(nut, 200);
    nut.releaseKey();
}

// Encodes and decodes in one go. An empty result means that one of the two failed, without telling
// which.
std::optional<State> throughBytes(const State& state) {
    const auto bytes = NutStateCoding::encode(state);
    if (!bytes) {
        return std::nullopt;
    }
    return NutStateCoding::decode(*bytes);
}

// Covers the state at power-on, where golden values play no part. The decoded state is compared
// before the restore, so a failure shows which half lost something.
TEST(NutSnapshot, FreshProcessorRestoresIntoAnotherFreshProcessor) {
    const Nut original({}, 80);
    const auto decoded = throughBytes(original.state());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, original.state());
    Nut restored({}, 80);
    ASSERT_TRUE(restored.restore(*decoded));
    EXPECT_EQ(restored.state(), original.state());
}

// Takes the snapshot in the middle of a session, then gives both processors the same key and the
// same instructions. A field missing from the snapshot that matters to the firmware would make
// them drift apart.
TEST(NutSnapshot, FirmwareRunsOnAlikeAfterARestore) {
    Nut original(KeyEchoFirmware::image(), 40);
    ASSERT_TRUE(runUntilAsleep(original));
    // The key before the snapshot moves the processor away from its power-on state, so a restore
    // that did nothing would be noticed.
    tapKey(original, 0x13);
    ASSERT_TRUE(runUntilAsleep(original));

    const auto decoded = throughBytes(original.state());
    ASSERT_TRUE(decoded);
    Nut restored(KeyEchoFirmware::image(), 40);
    ASSERT_TRUE(restored.restore(*decoded));
    EXPECT_EQ(restored.state(), original.state());
    EXPECT_EQ(restored.displaySegments(), original.displaySegments());

    // Kept for the last check: the second key must change the display. Otherwise two processors
    // that both ignored the key would still compare equal.
    const Nut::Segments shown = original.displaySegments();
    for (Nut* nut : {&original, &restored}) {
        tapKey(*nut, 0x84);
        ASSERT_TRUE(runUntilAsleep(*nut));
    }
    EXPECT_EQ(restored.state(), original.state());
    EXPECT_EQ(restored.displaySegments(), original.displaySegments());
    EXPECT_NE(restored.displaySegments(), shown);
}

// One named change to a good state. The lambdas capture nothing, so they convert to plain function
// pointers and the tables can be constexpr. The acceptances below use the same type for changes
// that must be let through.
struct RefusalCase {
    const char* what;
    void (*spoil)(State&);
};

// Each entry breaks one rule, mostly just past the limit: 3583 and 3585 bytes around the right
// 3584, or 14 for a pointer that ends at 13. The 2^32 for p matters because its low 32 bits are 0:
// narrowed to 32 bits before the check, it would pass as a valid pointer.
constexpr std::array refusals = {
    RefusalCase{"ram of 3583 bytes", [](State& s) { s.ram.pop_back(); }},
    RefusalCase{"ram of 3585 bytes", [](State& s) { s.ram.push_back(0); }},
    RefusalCase{"no ram", [](State& s) { s.ram.clear(); }},
    RefusalCase{"p 14", [](State& s) { s.p = 14; }},
    RefusalCase{"p -1", [](State& s) { s.p = -1; }},
    RefusalCase{"p 2^32", [](State& s) { s.p = int64_t{1} << 32; }},
    RefusalCase{"q -1", [](State& s) { s.q = -1; }},
    RefusalCase{"q 14", [](State& s) { s.q = 14; }},
    RefusalCase{"g with 3 entries", [](State& s) { s.g.push_back(0); }},
    RefusalCase{"g with 1 entry", [](State& s) { s.g.pop_back(); }},
    RefusalCase{"stack of 3", [](State& s) { s.stack.pop_back(); }},
    RefusalCase{"stack of 5", [](State& s) { s.stack.push_back(0); }},
    RefusalCase{"instState 4", [](State& s) { s.instState = 4; }},
    RefusalCase{"instState -1", [](State& s) { s.instState = -1; }},
    RefusalCase{"digit 16 in c", [](State& s) { s.c[13] = 16; }},
    RefusalCase{"digit 255 in a", [](State& s) { s.a[0] = 255; }},
    RefusalCase{"m of 13 digits", [](State& s) { s.m.pop_back(); }},
    RefusalCase{"n of 15 digits", [](State& s) { s.n.push_back(0); }},
    RefusalCase{"b empty", [](State& s) { s.b.clear(); }},
    RefusalCase{"ramAddr 256", [](State& s) { s.ramAddr = 256; }},
    RefusalCase{"ramAddr -1", [](State& s) { s.ramAddr = -1; }},
};

TEST(NutSnapshot, RestoreRefusesWrongLengthsAndRangesAndChangesNothing) {
    const State good = goldenProcessor().state();
    for (const auto& tc : refusals) {
        SCOPED_TRACE(tc.what);
        // A fresh copy for each case keeps the changes from adding up.
        State bad = good;
        tc.spoil(bad);
        Nut nut({}, 80);
        // Marks in a register and in RAM make a partly applied restore visible. All checks have to
        // come before the first field is written.
        nut.a = reg("123");
        nut.ram[200] = reg("456");
        // A successful restore lets go of the key, so a held key shows whether a refused one
        // touched the keyboard.
        nut.pressKey(0x31);
        const State before = nut.state();
        EXPECT_FALSE(nut.restore(bad));
        EXPECT_EQ(nut.state(), before);
        // The keyboard is not part of the state compared above and needs checks of its own.
        EXPECT_TRUE(nut.keyDown);
        EXPECT_EQ(nut.kbState, Nut::KeyboardState::pressed);
    }
}

// The other side of the limits. Entries of g and RAM bytes may be above 15, since the processor
// cuts them to four bits when they enter C. For p, q, ramAddr and instState the ends of the range
// must still be accepted.
constexpr std::array acceptances = {
    RefusalCase{"g entry 16", [](State& s) { s.g[1] = 16; }},
    RefusalCase{"g entry 255", [](State& s) { s.g[0] = 255; }},
    RefusalCase{"ram byte 16", [](State& s) { s.ram[5] = 16; }},
    RefusalCase{"pointers at their ends", [](State& s) { s.p = 0, s.q = 13; }},
    RefusalCase{"ramAddr 0", [](State& s) { s.ramAddr = 0; }},
    RefusalCase{"instState 0", [](State& s) { s.instState = 0; }},
};

TEST(NutSnapshot, RestoreTakesUncheckedValuesAsTheyAre) {
    for (const auto& tc : acceptances) {
        SCOPED_TRACE(tc.what);
        State snapshot = goldenProcessor().state();
        tc.spoil(snapshot);
        Nut nut({}, 80);
        EXPECT_TRUE(nut.restore(snapshot));
        // The values must come back unchanged: an entry of 16 stays 16 and is neither cut to 0 nor
        // corrected.
        EXPECT_EQ(nut.state(), snapshot);
    }
}

TEST(NutSnapshot, RestoreLeavesAddressesWithoutARegisterZero) {
    // Register 11 exists only on the large chip, register 100 on neither.
    State snapshot = goldenProcessor().state();
    // Digit 0 of register 11, at offset 11 * 14 = 154.
    snapshot.ram[11 * Nut::wsize] = 5;
    snapshot.ram[100 * Nut::wsize + 13] = 255;
    // Pairs each RAM size with the digit expected in register 11: dropped with 40, kept with 80.
    for (const auto& [ramSize, kept] : {std::pair{40, uint8_t{0}}, std::pair{80, uint8_t{5}}}) {
        SCOPED_TRACE(ramSize);
        Nut nut({}, ramSize);
        // Data for a register that does not exist is no reason to refuse. The restore succeeds and
        // leaves that place zero.
        ASSERT_TRUE(nut.restore(snapshot));
        EXPECT_EQ(nut.ram[11][0], kept);
        EXPECT_EQ(nut.ram[100], Nut::Register{});
        // Register 255 exists with both sizes, so its digits prove that only the missing registers
        // were skipped.
        EXPECT_EQ(nut.ram[255], goldenProcessor().ram[255]);
    }
}

// A successful restore replaces the snapshot's fields, releases the key and returns the keyboard
// to idle. The key code, the debounce count and the record of bad instructions stay those of the
// target.
TEST(NutSnapshot, KeyHeldWhenTakenIsNotHeldAfterRestore) {
    Nut source = goldenProcessor();
    source.pressKey(0x13);
    Nut target({}, 40);
    target.pressKey(0x44);
    // Unlike the 7 of the golden processor, as badOps below is unlike its 3, so a value carried
    // over from the source would be seen.
    target.kbDebounce = 9;
    target.badOps = 2;
    target.lastBadOp = 0x3F0;
    ASSERT_TRUE(target.restore(source.state()));
    // Holds although the RAM sizes differ, because the golden data uses only registers that both
    // sizes have.
    EXPECT_EQ(target.state(), source.state());
    EXPECT_FALSE(target.keyDown);
    EXPECT_EQ(target.kbState, Nut::KeyboardState::idle);
    EXPECT_EQ(target.keyBuf, 0x44);
    EXPECT_EQ(target.kbDebounce, 9);
    EXPECT_EQ(target.badOps, 2);
    EXPECT_EQ(target.lastBadOp, 0x3F0);
}

TEST(NutSnapshot, LastFieldDigitBeyondIntCountsAsNoDigit) {
    // The value is only ever compared with digit 13; -1 keeps that meaning.
    State snapshot = goldenProcessor().state();
    // The low 32 bits of this number are 13, so plain narrowing to int would turn it into the one
    // digit that has a meaning.
    snapshot.prevTefLast = int64_t{13} + (int64_t{1} << 32);
    Nut nut({}, 80);
    ASSERT_TRUE(nut.restore(snapshot));
    EXPECT_EQ(nut.prevTefLast, -1);
}

// ---- Decoding ----

// A snapshot written by hand: each field in its form, with a value that is easy to recognise.
enum class Form { digits, words, signedNumber, flag, byte, word, bytes };

// Ties a key to the form of its value. The good values, the wrong values and the XML text are all
// chosen by form, not by key.
struct Field {
    const char* key;
    Form form;
};

// The one list of keys that the decoding tests run over. A new key needs an entry here, a larger
// array size and a value in handState. The order is the order of the entries in the hand-written
// dictionary, and removing an entry by its index relies on that.
constexpr std::array<Field, 27> fields = {{
    {"a", Form::digits},
    {"b", Form::digits},
    {"c", Form::digits},
    {"m", Form::digits},
    {"n", Form::digits},
    {"g", Form::digits},
    {"p", Form::signedNumber},
    {"q", Form::signedNumber},
    {"qSel", Form::flag},
    {"fo", Form::byte},
    {"decimal", Form::flag},
    {"carry", Form::flag},
    {"prevCarry", Form::flag},
    {"prevTefLast", Form::signedNumber},
    {"s", Form::word},
    {"extFlag", Form::word},
    {"pc", Form::word},
    {"stack", Form::words},
    {"cxisaAddr", Form::word},
    {"instState", Form::signedNumber},
    {"firstWord", Form::word},
    {"longBranchCarry", Form::flag},
    {"awake", Form::flag},
    {"ramAddr", Form::signedNumber},
    {"ram", Form::bytes},
    {"displayEnable", Form::flag},
    {"displayBlink", Form::flag},
}};

using Entries = std::vector<std::pair<std::string, int>>;

// Holds 16 and 255, which are no digits, because decoding takes RAM bytes as they are. Three bytes
// are enough here, as the length is checked by restore.
constexpr std::array<uint8_t, 3> handRam = {0, 16, 255};

// Adds a valid value of the given form to the writer and returns its object number. Valid means
// valid for decode: a list of three digits or a pointer of -2 passes here, though restore would
// refuse it.
int goodValue(BplistWriter& w, Form form) {
    switch (form) {
    case Form::digits:
        return w.array({w.integer(1), w.integer(15), w.integer(0)});
    case Form::words:
        return w.array({w.integer(0xFFFF), w.integer(0x400), w.integer(0)});
    case Form::signedNumber:
        return w.integer(-2);
    case Form::flag:
        return w.boolean(true);
    case Form::byte:
        // The largest value that fits, as is 0xFFFF for a word. The wrong values start one above.
        return w.integer(0xFF);
    case Form::word:
        return w.integer(0xFFFF);
    case Form::bytes:
        return w.data(handRam);
    }
    return -1;
}

// What the hand-written snapshot decodes to.
State handState() {
    State s;
    // Must repeat the values of goodValue: the digits 1, 15, 0 go to all six digit lists, g among
    // them, and -2 to all five signed numbers.
    s.a = s.b = s.c = s.m = s.n = s.g = {1, 15, 0};
    s.p = s.q = s.prevTefLast = s.instState = s.ramAddr = -2;
    s.qSel = s.decimal = s.carry = s.prevCarry = s.longBranchCarry = s.awake = true;
    s.displayEnable = s.displayBlink = true;
    s.fo = 0xFF;
    s.s = s.extFlag = s.pc = s.cxisaAddr = s.firstWord = 0xFFFF;
    s.stack = {0xFFFF, 0x400, 0};
    s.ram.assign(handRam.begin(), handRam.end());
    return s;
}

// The numbers in the entries refer to objects inside this writer, so the result can be used only
// with the same writer.
Entries goodEntries(BplistWriter& w) {
    Entries entries;
    for (const auto& field : fields) {
        entries.emplace_back(field.key, goodValue(w, field.form));
    }
    return entries;
}

// The hand-written snapshot, its entries changed first.
std::vector<uint8_t> handWritten(const std::function<void(BplistWriter&, Entries&)>& change = {}) {
    // Values are written first, then the change is applied, and the dictionary comes last. The
    // change can therefore add objects of its own and point entries at them before the references
    // are fixed.
    BplistWriter w;
    Entries entries = goodEntries(w);
    // An empty std::function tests as false, and calling it would throw, so the default argument
    // leaves the entries alone.
    if (change) {
        change(w, entries);
    }
    return w.bytes(w.dict(entries));
}

// Changes only the reference. The object it pointed to before stays in the file with nothing
// pointing to it from this entry. A key that is not found changes nothing and gives no sign, so
// callers must spell it as in fields.
void replace(Entries& entries, std::string_view key, int value) {
    for (auto& entry : entries) {
        if (entry.first == key) {
            entry.second = value;
        }
    }
}

// Shows that decode does not depend on the layout encode produces. It also proves the unchanged
// snapshot good, so the refusals below come from the change each test makes.
TEST(NutSnapshotDecoding, ReadsAnotherWritersSnapshot) {
    const auto state = NutStateCoding::decode(handWritten());
    ASSERT_TRUE(state);
    EXPECT_EQ(*state, handState());
}

TEST(NutSnapshotDecoding, IgnoresKeyOrderAndExtraKeys) {
    const auto bytes = handWritten([](BplistWriter& w, Entries& entries) {
        std::reverse(entries.begin(), entries.end());
        // One unknown key goes among the known ones and one at the end, to catch a reader that
        // goes by position.
        entries.emplace(entries.begin() + 3, "comment", w.string("kept by a later version"));
        // A list in a list with a real number inside is a shape that none of the known keys may
        // have, yet under an unknown key it has to be passed over.
        entries.emplace_back("nested", w.array({w.array({w.real(1.5)})}));
    });
    const auto state = NutStateCoding::decode(bytes);
    ASSERT_TRUE(state);
    EXPECT_EQ(*state, handState());
}

TEST(NutSnapshotDecoding, LeavesListLengthsToRestore) {
    const auto bytes = handWritten([](BplistWriter& w, Entries& entries) {
        const int digit = w.integer(7);
        // All 5000 entries refer to the same integer object, which keeps the file small. This
        // length must decode, while a list of 30000 is refused further down.
        replace(entries, "a", w.array(std::vector<int>(5000, digit)));
        replace(entries, "g", w.array({}));
        replace(entries, "ram", w.data({}));
    });
    const auto state = NutStateCoding::decode(bytes);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->a, std::vector<uint8_t>(5000, 7));
    EXPECT_TRUE(state->g.empty());
    EXPECT_TRUE(state->ram.empty());
    Nut nut({}, 80);
    // Having decoded is no promise that the state is usable: the caller has to look at the result
    // of restore as well.
    EXPECT_FALSE(nut.restore(*state));
}

// No key is optional: there is no default for a missing one, and the whole snapshot is refused.
TEST(NutSnapshotDecoding, FailsWithoutAnyOneKey) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i].key);
        const auto bytes = handWritten([i](BplistWriter&, Entries& entries) {
            // The entries stand in the order of fields, so the same index removes the key named in
            // the trace.
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        });
        EXPECT_FALSE(NutStateCoding::decode(bytes));
    }
}

// The names ending in Element put the wrong value inside a list; the others use it as the value
// itself. Names with 8 or 16 mean too large for that many bits.
enum class Wrong {
    text,
    real,
    dictionary,
    flag,
    integer,
    list,
    data,
    wide,
    above8,
    far8,
    above16,
    far16,
    negative,
    textElement,
    realElement,
    flagElement,
    listElement,
    negativeElement,
    above8Element,
    above16Element,
    wideElement,
};

int wrongValue(BplistWriter& w, Wrong wrong) {
    // The wrong element comes second, after a good 1, so checking only the first element of a list
    // would not be enough.
    const auto list = [&w](int element) { return w.array({w.integer(1), element}); };
    switch (wrong) {
    case Wrong::text:
        return w.string("1");
    case Wrong::real:
        return w.real(1.0);
    case Wrong::dictionary:
        return w.dict({{"value", w.integer(1)}});
    case Wrong::flag:
        return w.boolean(true);
    case Wrong::integer:
        return w.integer(1);
    case Wrong::list:
        return w.array({w.integer(1)});
    case Wrong::data:
        return w.data(handRam);
    case Wrong::wide:
        // 2^64 + 5: a reader that keeps only the low half sees 5.
        return w.wideInteger(1, 5);
    case Wrong::above8:
        // One above the largest byte. Its low eight bits are 0, so a reader that narrows without
        // checking would see 0.
        return w.integer(256);
    case Wrong::far8:
        // Narrowed to eight bits this would be 300 - 256 = 44, an ordinary value that gives no
        // hint of the loss.
        return w.integer(300);
    case Wrong::above16:
        return w.integer(0x10000);
    case Wrong::far16:
        // Narrowed to 16 bits this would be 70000 - 65536 = 4464.
        return w.integer(70000);
    case Wrong::negative:
        return w.integer(-1);
    case Wrong::textElement:
        return list(w.string("1"));
    case Wrong::realElement:
        return list(w.real(1.0));
    case Wrong::flagElement:
        return list(w.boolean(false));
    case Wrong::listElement:
        return list(w.array({w.integer(1)}));
    case Wrong::negativeElement:
        return list(w.integer(-1));
    case Wrong::above8Element:
        return list(w.integer(256));
    case Wrong::above16Element:
        return list(w.integer(0x10000));
    case Wrong::wideElement:
        return list(w.wideInteger(1, 5));
    }
    return -1;
}

// Belongs to a form, so each case is tried with all keys of that form.
struct WrongCase {
    Form form;
    Wrong wrong;
    const char* what;
};

// What is wrong depends on the form: -1 is listed for bytes and words but not for signed numbers,
// where it is valid. For digits the limit tested is 256 and not 16, because the check for 0 to 15
// is left to restore.
constexpr std::array wrongCases = {
    WrongCase{Form::digits, Wrong::integer, "integer for a list"},
    WrongCase{Form::digits, Wrong::data, "data for a list"},
    WrongCase{Form::digits, Wrong::text, "string for a list"},
    WrongCase{Form::digits, Wrong::dictionary, "dictionary for a list"},
    WrongCase{Form::digits, Wrong::textElement, "string element"},
    WrongCase{Form::digits, Wrong::realElement, "real element"},
    WrongCase{Form::digits, Wrong::flagElement, "boolean element"},
    WrongCase{Form::digits, Wrong::listElement, "list element"},
    WrongCase{Form::digits, Wrong::negativeElement, "element -1"},
    WrongCase{Form::digits, Wrong::above8Element, "element 256"},
    WrongCase{Form::digits, Wrong::wideElement, "element of 16 bytes"},
    WrongCase{Form::words, Wrong::integer, "integer for a list"},
    WrongCase{Form::words, Wrong::text, "string for a list"},
    WrongCase{Form::words, Wrong::realElement, "real element"},
    WrongCase{Form::words, Wrong::textElement, "string element"},
    WrongCase{Form::words, Wrong::negativeElement, "element -1"},
    WrongCase{Form::words, Wrong::above16Element, "element 65536"},
    WrongCase{Form::words, Wrong::wideElement, "element of 16 bytes"},
    WrongCase{Form::signedNumber, Wrong::text, "string"},
    WrongCase{Form::signedNumber, Wrong::real, "real"},
    WrongCase{Form::signedNumber, Wrong::flag, "boolean"},
    WrongCase{Form::signedNumber, Wrong::list, "list"},
    WrongCase{Form::signedNumber, Wrong::wide, "integer of 16 bytes"},
    WrongCase{Form::flag, Wrong::integer, "integer"},
    WrongCase{Form::flag, Wrong::text, "string"},
    WrongCase{Form::flag, Wrong::real, "real"},
    WrongCase{Form::flag, Wrong::list, "list"},
    WrongCase{Form::byte, Wrong::above8, "256"},
    WrongCase{Form::byte, Wrong::far8, "300"},
    WrongCase{Form::byte, Wrong::negative, "-1"},
    WrongCase{Form::byte, Wrong::wide, "integer of 16 bytes"},
    WrongCase{Form::byte, Wrong::real, "real"},
    WrongCase{Form::byte, Wrong::text, "string"},
    WrongCase{Form::byte, Wrong::flag, "boolean"},
    WrongCase{Form::word, Wrong::above16, "65536"},
    WrongCase{Form::word, Wrong::far16, "70000"},
    WrongCase{Form::word, Wrong::negative, "-1"},
    WrongCase{Form::word, Wrong::wide, "integer of 16 bytes"},
    WrongCase{Form::word, Wrong::real, "real"},
    WrongCase{Form::word, Wrong::flag, "boolean"},
    WrongCase{Form::word, Wrong::list, "list"},
    WrongCase{Form::bytes, Wrong::text, "string"},
    WrongCase{Form::bytes, Wrong::list, "list"},
    WrongCase{Form::bytes, Wrong::integer, "integer"},
    WrongCase{Form::bytes, Wrong::dictionary, "dictionary"},
};

// Goes through all pairs of key and case and keeps those of the same form. The eleven digit cases
// meet six digit keys, for example, which makes 66 snapshots, each with a single wrong value.
TEST(NutSnapshotDecoding, FailsWhenAnyOneKeyHasTheWrongForm) {
    for (const auto& field : fields) {
        for (const auto& tc : wrongCases) {
            if (tc.form != field.form) {
                continue;
            }
            SCOPED_TRACE(std::string(field.key) + ": " + tc.what);
            // Capturing by reference is fine here, since handWritten calls the function before it
            // returns.
            const auto bytes = handWritten([&](BplistWriter& w, Entries& entries) {
                replace(entries, field.key, wrongValue(w, tc.wrong));
            });
            EXPECT_FALSE(NutStateCoding::decode(bytes));
        }
    }
}

// The hand-written snapshot as an XML property list.
std::string xmlSnapshot() {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                       "<plist version=\"1.0\"><dict>";
    // Repeats the keys and values of the hand-written snapshot, so a reader that also accepted XML
    // would succeed on this text. The format alone is then the reason for the refusal.
    for (const auto& field : fields) {
        text += "<key>" + std::string(field.key) + "</key>";
        switch (field.form) {
        case Form::digits:
            text += "<array><integer>1</integer><integer>15</integer><integer>0</integer></array>";
            break;
        case Form::words:
            text += "<array><integer>65535</integer><integer>1024</integer><integer>0</integer>"
                    "</array>";
            break;
        case Form::signedNumber:
            text += "<integer>-2</integer>";
            break;
        case Form::flag:
            text += "<true/>";
            break;
        case Form::byte:
            text += "<integer>255</integer>";
            break;
        case Form::word:
            text += "<integer>65535</integer>";
            break;
        case Form::bytes:
            text += "<data>ABD/</data>";
            break;
        }
    }
    return text + "</dict></plist>\n";
}

// Copies the characters without a terminating zero, because the view's length does not count it.
std::vector<uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// The same seed gives the same bytes in each run, so a failure can be repeated. The cast keeps the
// low eight bits of each draw.
std::vector<uint8_t> randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (auto& byte : bytes) {
        byte = static_cast<uint8_t>(random());
    }
    return bytes;
}

// Big-endian, over the bytes already there.
void patch(std::vector<uint8_t>& bytes, std::size_t at, uint64_t value, int size) {
    // Starts at the last byte and moves forward in the file while the value shifts right: 0x1234
    // with size 2 writes 0x34 at at + 1 and then 0x12 at at. The caller must make sure that all
    // size bytes lie inside the vector, because nothing is appended.
    for (int i = size - 1; i >= 0; --i, value >>= 8) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(value);
    }
}

// Trailer fields, counted from the end of the bytes.
constexpr std::size_t trailerOffsetSize = 26;
constexpr std::size_t trailerRefSize = 25;
// This field and the two after it are eight bytes wide and together fill the last 24 bytes. The
// two sizes before them take one byte each.
constexpr std::size_t trailerObjectCount = 24;
constexpr std::size_t trailerTopObject = 16;
constexpr std::size_t trailerTable = 8;

// Overwrites one trailer field of a good snapshot. The length and all objects stay the same, so
// the patched field is the only thing wrong.
std::vector<uint8_t> handWrittenPatched(std::size_t fromEnd, uint64_t value, int size) {
    std::vector<uint8_t> bytes = handWritten();
    // The distance from the end must be at least the size, or the patch would run past the last
    // byte.
    patch(bytes, bytes.size() - fromEnd, value, size);
    return bytes;
}

// The function adds its object to the writer that holds the rest of the snapshot and returns the
// object's number, which then takes the place of the key's good value.
std::vector<uint8_t> withValue(const char* key, const std::function<int(BplistWriter&)>& value) {
    return handWritten([&](BplistWriter& w, Entries& entries) { replace(entries, key, value(w)); });
}

// A whole snapshot with one more key: a shape the decoding would skip unread is refused all the
// same when reading it could harm the reader.
std::vector<uint8_t> withExtra(const std::function<int(BplistWriter&)>& value) {
    return handWritten(
        [&](BplistWriter& w, Entries& entries) { entries.emplace_back("extra", value(w)); });
}

// Makes a file whose top object is the one the function returns, with no snapshot around it unless
// the function writes one.
std::vector<uint8_t> withRoot(const std::function<int(BplistWriter&)>& root) {
    BplistWriter w;
    return w.bytes(root(w));
}

// Big-endian reference of the writer's size.
std::vector<uint8_t> refBytes(int object) {
    // Two bytes, high byte first: object 300 becomes 1 and 44. Numbers above 65535 do not fit.
    return {static_cast<uint8_t>(object >> 8), static_cast<uint8_t>(object)};
}

// Holds a function instead of the bytes, so each input is built when its turn comes and not while
// the table is set up.
struct BadBytesCase {
    const char* what;
    std::vector<uint8_t> (*bytes)();
};

// Covers the container first, then the root, the trailer, the offsets, false counts, sheer size,
// and lists that are deep, shared or circular. Each input has to be refused without a crash, an
// endless loop or a huge allocation.
const std::array badBytes = {
    BadBytesCase{"empty", [] { return std::vector<uint8_t>{}; }},
    BadBytesCase{"the magic alone", [] { return bytesOf("bplist00"); }},
    BadBytesCase{"random bytes", [] { return randomBytes(4000, 1); }},
    BadBytesCase{"the magic and random bytes",
                 [] {
                     std::vector<uint8_t> bytes = bytesOf("bplist00");
                     const auto tail = randomBytes(4000, 2);
                     bytes.insert(bytes.end(), tail.begin(), tail.end());
                     return bytes;
                 }},
    BadBytesCase{"XML property list of a whole snapshot", [] { return bytesOf(xmlSnapshot()); }},
    BadBytesCase{"another format version",
                 [] {
                     std::vector<uint8_t> bytes = handWritten();
                     // Changes the last character of the magic and leaves a whole, good snapshot
                     // behind it, so the version is all there is to refuse.
                     bytes[7] = '1';
                     return bytes;
                 }},
    BadBytesCase{"root an array",
                 [] { return withRoot([](BplistWriter& w) { return w.array({w.integer(1)}); }); }},
    BadBytesCase{"root an integer",
                 [] { return withRoot([](BplistWriter& w) { return w.integer(1); }); }},
    BadBytesCase{"root a string",
                 [] { return withRoot([](BplistWriter& w) { return w.string("a"); }); }},
    BadBytesCase{
        "the snapshot inside an array",
        [] { return withRoot([](BplistWriter& w) { return w.array({w.dict(goodEntries(w))}); }); }},
    BadBytesCase{"top object beyond the objects",
                 [] { return handWrittenPatched(trailerTopObject, 100000, 8); }},
    BadBytesCase{"object count far beyond the data",
                 [] { return handWrittenPatched(trailerObjectCount, uint64_t{1} << 62, 8); }},
    BadBytesCase{"offset table beyond the data",
                 [] { return handWrittenPatched(trailerTable, 0xFFFFFFFFFFFF, 8); }},
    BadBytesCase{"offset table in the trailer",
                 [] { return handWrittenPatched(trailerTable, 4, 8); }},
    BadBytesCase{"offset size 0", [] { return handWrittenPatched(trailerOffsetSize, 0, 1); }},
    BadBytesCase{"offset size 9", [] { return handWrittenPatched(trailerOffsetSize, 9, 1); }},
    BadBytesCase{"reference size 0", [] { return handWrittenPatched(trailerRefSize, 0, 1); }},
    BadBytesCase{"reference size 200", [] { return handWrittenPatched(trailerRefSize, 200, 1); }},
    BadBytesCase{"object offsets pointing outside the data",
                 [] {
                     std::vector<uint8_t> bytes = handWritten();
                     // The offset table ends where the trailer begins, so the loop can count its
                     // entries backwards from here.
                     const std::size_t table = bytes.size() - BplistWriter::trailerSize;
                     // Covers the last 30 entries of four bytes each, 120 bytes in all. The new
                     // offset lies far behind the end of the file.
                     for (std::size_t at = table - 4 * 30; at < table; at += 4) {
                         patch(bytes, at, 0xFFFFFF00, 4);
                     }
                     return bytes;
                 }},
    BadBytesCase{
        "reference to a missing object",
        [] { return withValue("a", [](BplistWriter& w) {
                 // The last two bytes form a reference to object 60000, many more than the file
                 // holds.
                 return w.raw({0xA1, 0xEA, 0x60});
             }); }},
    BadBytesCase{"array promising 2^62 entries",
                 [] {
                     return withValue("a", [](BplistWriter& w) {
                         // Two references follow the count. Multiplied by the reference size of
                         // two, the count gives 2^63, more than a signed 64-bit number can hold,
                         // so a length check built on that product could go wrong.
                         return w.raw({0xAF, 0x13, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1});
                     });
                 }},
    BadBytesCase{"array promising 2^32 - 1 entries",
                 [] {
                     return withValue("stack", [](BplistWriter& w) {
                         // Read as a signed 32-bit number the count would be -1, which slips past
                         // a check that looks only for counts that are too large.
                         return w.raw({0xAF, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0, 1});
                     });
                 }},
    BadBytesCase{
        "array count not an integer",
        [] { return withValue("a", [](BplistWriter& w) {
                 return w.raw({0xAF, 0x51, 0x31});
             }); }},
    BadBytesCase{"data promising 2^62 bytes",
                 [] {
                     return withValue("ram", [](BplistWriter& w) {
                         // Three bytes follow the count, so believing it would mean reading far
                         // outside the input.
                         return w.raw({0x4F, 0x13, 0x40, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3});
                     });
                 }},
    BadBytesCase{"dictionary promising 2^40 entries",
                 [] {
                     return withRoot([](BplistWriter& w) {
                         const int key = w.string("a");
                         const int value = w.integer(1);
                         std::vector<uint8_t> object{0xDF, 0x13, 0, 0, 1, 0, 0, 0, 0, 0};
                         // The content is right for a dictionary with one entry: its key
                         // reference, then its value reference. Only the count is false.
                         for (const int ref : {key, value}) {
                             const auto bytes = refBytes(ref);
                             object.insert(object.end(), bytes.begin(), bytes.end());
                         }
                         return w.raw(object);
                     });
                 }},
    BadBytesCase{"set where a list is due",
                 [] {
                     return withValue("g", [](BplistWriter& w) {
                         const auto one = refBytes(w.integer(1));
                         // Both members are the integer 1, a valid digit, and two is the right
                         // length for g. What is left to refuse is the kind of the container.
                         return w.raw({0xC2, one[0], one[1], one[0], one[1]});
                     });
                 }},
    BadBytesCase{"list of 30000 entries",
                 [] {
                     return withValue("a", [](BplistWriter& w) {
                         // The references take 30000 * 2 = 60000 bytes, less than 64 KiB, so the
                         // length of the list and not the size of the file has to lead to the
                         // refusal.
                         return w.array(std::vector<int>(30000, w.integer(1)));
                     });
                 }},
    BadBytesCase{"more than 64 KiB",
                 [] {
                     return withValue("ram", [](BplistWriter& w) {
                         // The data object itself is well formed. Its wrong length would otherwise
                         // be left to restore, but an input this large is refused while decoding.
                         return w.data(std::vector<uint8_t>(70000, 0));
                     });
                 }},
    BadBytesCase{"5000 nested lists",
                 [] {
                     return withExtra([](BplistWriter& w) {
                         // Each pass wraps the list made before, so the last one is 5000 levels
                         // deep. A reader that calls itself for each level could run out of stack.
                         // A level costs a marker, a two-byte reference and a four-byte offset,
                         // about 35000 bytes for all, so the file stays below 64 KiB.
                         int list = w.array({});
                         for (int i = 0; i < 5000; ++i) {
                             list = w.array({list});
                         }
                         return list;
                     });
                 }},
    BadBytesCase{"lists sharing their entries 40 levels deep",
                 [] {
                     return withExtra([](BplistWriter& w) {
                         // Each level refers twice to the one below. The 41 objects take little
                         // room, but a reader that follows each reference anew would visit the
                         // integer 2^40 times.
                         int list = w.integer(1);
                         for (int i = 0; i < 40; ++i) {
                             list = w.array({list, list});
                         }
                         return list;
                     });
                 }},
    BadBytesCase{"dictionaries sharing their entries 40 levels deep",
                 [] {
                     return withExtra([](BplistWriter& w) {
                         // With three references per level the number of visits grows to 3^40,
                         // about 1.2 * 10^19. Dictionaries need the same limit as lists.
                         int dict = w.integer(1);
                         for (int i = 0; i < 40; ++i) {
                             dict = w.dict({{"x", dict}, {"y", dict}, {"z", dict}});
                         }
                         return dict;
                     });
                 }},
    BadBytesCase{"list holding itself",
                 [] {
                     return withValue("a", [](BplistWriter& w) {
                         // The writer numbers its objects in order, so the number after this
                         // integer is the one the list below will get. No other object may be
                         // written in between.
                         const auto self = refBytes(w.integer(0) + 1);
                         return w.raw({0xA1, self[0], self[1]});
                     });
                 }},
    BadBytesCase{"two lists holding each other",
                 [] {
                     return withValue("a", [](BplistWriter& w) {
                         // The integer serves to learn the next number. The first list gets that
                         // number and the second the one after it, so each can refer to the other;
                         // the two calls of raw must stay in this order.
                         const int first = w.integer(0) + 1;
                         const auto second = refBytes(first + 1);
                         const auto back = refBytes(first);
                         w.raw({0xA1, second[0], second[1]});
                         return w.raw({0xA1, back[0], back[1]});
                     });
                 }},
};

TEST(NutSnapshotDecoding, RefusesMalformedAndHostileBytes) {
    for (const auto& tc : badBytes) {
        SCOPED_TRACE(tc.what);
        // The bytes are built here and live until decode has returned. Coming back at all is part
        // of the test for the nested and circular inputs.
        EXPECT_FALSE(NutStateCoding::decode(tc.bytes()));
    }
}

TEST(NutSnapshotDecoding, RefusesEveryTruncation) {
    const std::vector<uint8_t> whole = goldenBytes();
    // Twelve lengths around the places where a reader changes its step: before, at and after the
    // end of the eight-byte magic, inside the content, and around and inside the trailer. The full
    // length is left out, since it decodes.
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{9},
          std::size_t{40}, std::size_t{362}, whole.size() / 2, whole.size() - 33, whole.size() - 32,
          whole.size() - 8, whole.size() - 1}) {
        SCOPED_TRACE(length);
        // The span is a view into the whole snapshot and copies nothing, so whole has to outlive
        // the call.
        EXPECT_FALSE(NutStateCoding::decode(std::span(whole).first(length)));
    }
}

TEST(NutSnapshotDecoding, MutatedSnapshotsNeverHarmTheProcessor) {
    // A structure-heavy snapshot, so that most changes land in headers, references and offsets.
    const std::vector<uint8_t> original = handWritten();
    // The fixed seed repeats the same 3000 rounds in each run, so the round number in a failure
    // message is enough to find the input again.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        // Each round starts from the good snapshot, so damage does not pile up and many inputs
        // stay close to valid.
        std::vector<uint8_t> bytes = original;
        // One to four edits. The check for emptiness protects the remainder below from a division
        // by zero.
        for (unsigned edits = 1 + random() % 4; edits > 0 && !bytes.empty(); --edits) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 3) {
            case 0:
                bytes[at] = static_cast<uint8_t>(random());
                break;
            case 1:
                // Removing or inserting a byte moves all that follows, so the offsets after that
                // point no longer fit their objects.
                bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            default:
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             static_cast<uint8_t>(random()));
                break;
            }
        }
        const auto decoded = NutStateCoding::decode(bytes);
        // A refusal is a good outcome. Decoding may also succeed, for instance when an edit only
        // altered a number within its range.
        if (!decoded) {
            continue;
        }
        Nut nut({}, 80);
        // Gives the processor something to lose, so that a restore that clears RAM before refusing
        // would be noticed.
        nut.ram[50] = reg("7");
        const State before = nut.state();
        // Either answer is allowed, but a refusal must leave the state as it was. For an accepted
        // snapshot, getting through the restore is the whole test.
        if (!nut.restore(*decoded)) {
            SCOPED_TRACE(round);
            EXPECT_EQ(nut.state(), before);
        }
    }
}

} // namespace
} // namespace quillet::test
