/*
 * Checks that a session keeps the calculators of its bank in step with the settings, which choose
 * model and speed. A session is constructed first and then started, which activates the chosen
 * calculator; later model changes come in through the settings. Simulated storage and timers show
 * what was written and what is running.
 */
#include "host/CalculatorSession.h"

#include "core/model/Speed.h"
#include "host/TestPlatform.h"
#include "support/KeyEchoFirmware.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace quillet {
namespace {

// The members depend on each other in the order declared: the settings use the store, the session
// uses platform and settings. They are destroyed in reverse, so the session goes first.
struct CalculatorSessionTest : testing::Test {
    std::vector<std::string> activeIDs() const {
        std::vector<std::string> active;
        for (const auto& [id, calculator] : session.bank().calculators()) {
            if (calculator->isActive()) {
                active.push_back(id);
            }
        }
        return active;
    }

    test::TestPlatform test;
    AppSettings settings{test.store};
    CalculatorSession session{test.platform, settings};
};

TEST_F(CalculatorSessionTest, AFirstStartWithoutTheDefaultROMOpensOnTheHP10CAndStoresNothing) {
    session.chooseStartModel();
    EXPECT_EQ(settings.modelID(), "hp10c");
    EXPECT_FALSE(test.store.text("model"));
    EXPECT_EQ(&session.current(), &session[CalculatorModel::hp10c()]);

    // A second platform with a store of its own, where no model was chosen yet and the ROM is
    // present.
    test::TestPlatform withROM;
    withROM.installFirmware(ModelId::hp11c, test::KeyEchoFirmware::image());
    AppSettings firstStart{withROM.store};
    CalculatorSession found(withROM.platform, firstStart);
    found.chooseStartModel();
    EXPECT_EQ(firstStart.model(), CalculatorModel::hp11c());
}

TEST_F(CalculatorSessionTest, NothingRunsBeforeTheStartAndThenOnlyTheChosenModel) {
    test.installFirmware(ModelId::hp11c, test::KeyEchoFirmware::image());
    CalculatorSession fresh(test.platform, settings);
    // This looks at the fixture's session, while the timer count below covers both, as they share
    // one platform.
    EXPECT_TRUE(activeIDs().empty());
    EXPECT_EQ(test.timers.runningCount(), 0);
    fresh.start();
    EXPECT_TRUE(fresh[CalculatorModel::hp11c()].isActive());
    EXPECT_EQ(test.timers.runningCount(), 1);
    for (const auto& [id, calculator] : fresh.bank().calculators()) {
        SCOPED_TRACE(id);
        EXPECT_EQ(calculator->isActive(), id == "hp11c");
    }
}

// Observers of a model change find the new calculator already running and the old one stopped;
// choosing the model shown again tells nobody.
TEST_F(CalculatorSessionTest, AModelChangeMovesTheActiveCalculatorBeforeItIsTold) {
    test.installFirmware(ModelId::hp11c, test::KeyEchoFirmware::image());
    settings.setModelID("hp10c");
    session.start();
    // Each entry holds what was active at the moment of a notification, so a late switch would
    // show the old model.
    std::vector<std::vector<std::string>> seen;
    const auto subscription =
        session.modelChanges().subscribe([&] { seen.push_back(activeIDs()); });
    // Starting from hp10c, the first call is a change, the second is not and the third is one
    // again, hence two entries.
    for (const char* id : {"hp11c", "hp11c", "hp10c"}) {
        settings.setModelID(id);
    }
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{"hp11c"}, {"hp10c"}}));
    EXPECT_EQ(test.timers.runningCount(), 1) << "only the active calculator's timer runs";
    EXPECT_EQ(&session.current(), &session[CalculatorModel::hp10c()]);
}

TEST_F(CalculatorSessionTest, EveryCalculatorRunsAtTheSpeedTheSettingsChoose) {
    const auto factors = [this] {
        std::vector<double> all;
        for (const auto& [id, calculator] : session.bank().calculators()) {
            all.push_back(calculator->speedFactor());
        }
        return all;
    };
    const std::size_t count = session.bank().calculators().size();
    for (const Speed speed : allCases<Speed>) {
        SCOPED_TRACE(std::string(rawValue(speed)));
        settings.setSpeed(speed);
        EXPECT_EQ(factors(), std::vector<double>(count, speedFactor(speed)));
        // Made after the speed was set, so it hears of no change and has to read the stored value.
        CalculatorSession later(test.platform, settings);
        EXPECT_EQ(later.bank()[CalculatorModel::hp10c()].speedFactor(), speedFactor(speed))
            << "a session made over a stored speed starts at it";
    }
}

// The end writes every calculator's memory; going to the background writes what changed.
TEST_F(CalculatorSessionTest, TheEndAndTheBackgroundWriteTheContinuousMemory) {
    settings.setModelID("hp10c");
    session.start();
    const std::string key = Calculator::stateKeyFor(CalculatorModel::hp10c());
    session.current().keyDown(KeyCode{7});
    session.current().keyUp();
    EXPECT_FALSE(test.store.data(key));
    session.didEnterBackground();
    ASSERT_TRUE(test.store.data(key));
    // Empty bytes mark the entry, so that a write by end() shows even though no key was pressed
    // since the background save.
    test.store.setData(key, {});
    session.end();
    EXPECT_NE(test.store.data(key), SettingsStore::Bytes{});
}

} // namespace
} // namespace quillet
