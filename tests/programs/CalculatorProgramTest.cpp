/*
 * Checks that a program's title joins its number, its name and, once an error is set, the error's
 * text in the current interface language.
 */
#include "programs/CalculatorProgram.h"

#include "core/settings/Localization.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

// The error text follows the shared interface language; the fixture puts it back.
class CalculatorProgramTest : public testing::Test {
protected:
    void SetUp() override { before_ = Localization::shared().language(); }
    void TearDown() override { Localization::shared().setLanguage(before_); }

private:
    Language before_ = Language::automatic;
};

TEST_F(CalculatorProgramTest, TitleShowsNumberNameAndError) {
    CalculatorProgram program{3, "Loan", {}, std::nullopt};
    EXPECT_EQ(program.title(), "3  Loan");
    EXPECT_EQ(program.id(), 3);

    program.error = ProgramError::badRegisterLine("E0  12");
    // Between the two titles below just the language changes, so the text has to be put together
    // at each call, not stored when the error is set.
    Localization::shared().setLanguage(Language::english);
    EXPECT_EQ(program.title(), "3  Loan  (bad line \u201CE0  12\u201D)");
    Localization::shared().setLanguage(Language::german);
    EXPECT_EQ(program.title(), "3  Loan  (falsche Zeile \u201EE0  12\u201C)");
}

} // namespace
} // namespace quillet
