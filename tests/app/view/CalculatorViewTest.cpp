// The calculator view over a bank of real calculators: our key echo firmware as the HP-11C and
// flat-coloured photographs. Mouse presses reach the current calculator, the display follows it
// and the display style, and a model change moves the active calculator and crossfades.
#include "app/view/CalculatorView.h"

#include "PrivateUserFolders.h"
#include "WindowMouse.h"
#include "app/keyboard/KeyHelp.h"
#include "app/platform/PhotoAssets.h"
#include "app/view/PhotoKey.h"
#include "app/window/WindowShape.h"
#include "core/keys/KeyCode.h"
#include "core/lcd/DisplayStyle.h"
#include "core/lcd/DisplayText.h"
#include "core/lcd/Photo.h"
#include "core/model/CalculatorModel.h"
#include "core/settings/AppSettings.h"
#include "core/settings/DisplaySettings.h"
#include "core/settings/Localization.h"
#include "display/LCDView.h"
#include "host/CalculatorSession.h"
#include "host/MicrocodeCalculator.h"
#include "host/TestPlatform.h"
#include "support/ChangedVariable.h"
#include "support/KeyEchoFirmware.h"
#include "support/TemporaryFolder.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillet::test {
namespace {

// Each colour uses a single channel, so a pixel tells which photograph it came from, and during a
// crossfade how much of each it holds.
const QColor hp11cColour(200, 0, 0);
const QColor hp15cColour(0, 0, 200);

// A point on the photograph away from the keys and the display.
constexpr QPointF plainPhoto(20, 20);

// Builds the whole chain for each test: firmware and photographs on disk, a session with its bank
// of calculators, the view over them and a mouse that drives the view. Time stands still unless a
// test calls run, and a scheduled crossfade waits until startCrossfade lets the event loop work.
// Tests change the model through settings and then look at the bank, the view and the rendered
// pixels.
class CalculatorViewTest : public testing::Test {
protected:
    CalculatorViewTest() {
        // The firmware goes in before the session is made. For firmware that arrives later, a test
        // has to call rebuild on the bank.
        test.installFirmware(ModelId::hp11c, KeyEchoFirmware::image());
        writePhoto("hp11c", hp11cColour);
        writePhoto("hp15c", hp15cColour);
        session = std::make_unique<CalculatorSession>(test.platform, settings);
        // A borrowed pointer into the session; a test that replaces the session must fetch it
        // again.
        bank = &session->bank();
        view = std::make_unique<CalculatorView>(*session, settings, displaySettings,
                                                Localization::shared(), photos);
        QObject::connect(view.get(), &CalculatorView::contextMenuRequested,
                         [this](QPoint at) { menus.push_back(at); });
        view->show();
        mouse.emplace(*view);
    }

    void writePhoto(const std::string& name, QColor colour) {
        // Twice the view's 656 x 408 points, so that at scale 2 one pixel of the photograph meets
        // one pixel of the view.
        QImage image(1312, 816, QImage::Format_ARGB32);
        image.fill(colour);
        image.save(QFile::decodeName((photoFolder.path() / (name + ".png")).c_str()), "PNG");
    }

    const Nut& hp11cProcessor() const {
        // The cast is unchecked and relies on the firmware the constructor installed for the
        // HP-11C. The bank is asked anew on each call, so no reference to a replaced calculator is
        // kept here.
        return *static_cast<const MicrocodeCalculator&>((*bank)[CalculatorModel::hp11c()]).nut();
    }

    std::vector<std::string> activeIDs() const {
        std::vector<std::string> active;
        for (const auto& [id, calculator] : bank->calculators()) {
            if (calculator->isActive()) {
                active.push_back(id);
            }
        }
        return active;
    }

    // Lets the active calculator run for a while.
    void run(double seconds) {
        // Small steps of a sixtieth of a second, with the clock moved before the timers fire so
        // that they see the new time. A call with 0.1 makes about six steps.
        for (double passed = 0; passed < seconds; passed += 1.0 / 60) {
            test.clock.advance(1.0 / 60);
            test.timers.fire();
        }
    }

    const LCDView& lcd() const { return *view->findChild<LCDView*>(); }

    QImage render() const {
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // DrawChildren without the window background leaves the pixels that no picture covers
        // transparent, and still includes the display layer, which is a child widget.
        view->render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }

    // Starts the crossfade the last model change scheduled.
    void startCrossfade() const { QCoreApplication::processEvents(); }

    // The order of these members matters, as they are destroyed from the last to the first: the
    // mouse goes before the view, the view before the session, and both before the settings and
    // photographs they were given by reference.
    PrivateUserFolders userFolders;
    TestPlatform test;
    TemporaryFolder photoFolder;
    AppSettings settings{test.store};
    DisplaySettings displaySettings{test.store};
    PhotoAssets photos{{photoFolder.path()}};
    std::unique_ptr<CalculatorSession> session;
    CalculatorBank* bank = nullptr;
    std::unique_ptr<CalculatorView> view;
    std::vector<QPoint> menus;
    // Optional because it needs the finished view, which exists only in the constructor's body.
    std::optional<WindowMouse> mouse;
};

TEST_F(CalculatorViewTest, IsThePhotoSizeAndShowsTheStoredModel) {
    EXPECT_EQ(view->size(), QSize(656, 408));
    // The HP-11C is the model when a test has chosen none; the other tests start from this state.
    EXPECT_EQ(view->shownModel(), ModelId::hp11c);
    EXPECT_FALSE(view->incomingModel());
    EXPECT_EQ(activeIDs(), std::vector<std::string>{"hp11c"});
    EXPECT_EQ(render().pixelColor(plainPhoto.toPoint()), hp11cColour);
    EXPECT_EQ(lcd().geometry(), view->rect());
}

TEST_F(CalculatorViewTest, RunsEveryCalculatorAtTheChosenSpeed) {
    // Reads the bank through the fixture's pointer on each call, so it also works after the
    // session is replaced below.
    const auto factors = [this] {
        std::vector<double> result;
        for (const auto& [id, calculator] : bank->calculators()) {
            result.push_back(calculator->speedFactor());
        }
        return result;
    };
    // Comparing with a vector of five also checks that no calculator is missing from the bank.
    EXPECT_EQ(factors(), std::vector<double>(5, 1.0));
    settings.setSpeed(Speed::hundred);
    EXPECT_EQ(factors(), std::vector<double>(5, 100.0));
    settings.setSpeed(Speed::fastest);
    EXPECT_EQ(factors(), std::vector<double>(5, speedFactor(Speed::fastest)));

    // A view made over a stored speed starts the calculators at it.
    view.reset();
    // The view had to go first, since it refers to the session that this assignment destroys. The
    // bank pointer is stale until the next line renews it.
    session = std::make_unique<CalculatorSession>(test.platform, settings);
    bank = &session->bank();
    view = std::make_unique<CalculatorView>(*session, settings, displaySettings,
                                            Localization::shared(), photos);
    EXPECT_EQ(factors(), std::vector<double>(5, speedFactor(Speed::fastest)));
}

struct PressCase {
    const char* what;
    QPointF at;
    // Empty where the point lies on no key.
    std::optional<int> scanCode;
};

class CalculatorViewPress : public CalculatorViewTest,
                            public testing::WithParamInterface<PressCase> {};

TEST_P(CalculatorViewPress, ReachesTheCalculatorOnlyOnAKey) {
    const auto& press = GetParam();
    // Kept for the points that miss: the key buffer need not be zero before a press, so the test
    // asks that it stays as it was.
    const int before = hp11cProcessor().keyBuf;
    mouse->press(press.at);
    if (press.scanCode) {
        EXPECT_TRUE(hp11cProcessor().keyDown);
        EXPECT_EQ(hp11cProcessor().keyBuf, *press.scanCode);
    } else {
        EXPECT_FALSE(hp11cProcessor().keyDown);
        EXPECT_EQ(hp11cProcessor().keyBuf, before);
    }
    mouse->release(press.at);
    EXPECT_FALSE(hp11cProcessor().keyDown);
    // A plain left click must not ask for the context menu, wherever it lands.
    EXPECT_TRUE(menus.empty());
}

// ENTER reaches over two rows, so y 290 and y 350 both give 0x84, while y 385 lies below it. The
// corner point checks that a key answers at its edge as well as in its middle. The texts become
// part of the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Points, CalculatorViewPress,
                         testing::Values(PressCase{"TopLeftKey", {64, 164}, 0x13},
                                         PressCase{"TopLeftKeyCorner", {43, 144}, 0x13},
                                         PressCase{"ColumnTen", {590, 164}, 0x12},
                                         PressCase{"EnterUpperHalf", {356, 290}, 0x84},
                                         PressCase{"EnterLowerHalf", {345.5, 350}, 0x84},
                                         PressCase{"OnKey", {60, 350}, 0x18},
                                         PressCase{"DecimalPoint", {470, 350}, 0x75},
                                         PressCase{"BelowEnter", {356, 385}, std::nullopt},
                                         PressCase{"BetweenColumns", {101.25, 164}, std::nullopt},
                                         PressCase{"BetweenRows", {64, 195}, std::nullopt},
                                         PressCase{"OnTheDisplay", {250, 60}, std::nullopt},
                                         PressCase{"PlainPhoto", plainPhoto, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(CalculatorViewTest, AKeyHeldWhenTheWindowLosesTheFocusComesUp) {
    QWidget other;
    other.show();
    // The view has to be the active window first; otherwise activating the other one would take no
    // focus away from it.
    QApplication::setActiveWindow(view.get());
    mouse->press({64, 164});
    // Without a key that is really down, the checks after the change of window would pass for
    // nothing.
    ASSERT_TRUE(hp11cProcessor().keyDown);
    ASSERT_TRUE(view->key(KeyCode{11}).isPressed());
    // The button's release goes to the window that has the focus now.
    QApplication::setActiveWindow(&other);
    EXPECT_FALSE(hp11cProcessor().keyDown);
    EXPECT_FALSE(view->key(KeyCode{11}).isPressed());
}

TEST_F(CalculatorViewTest, AKeyOfAModelThatCannotRunBeepsHoweverItIsPlayed) {
    int beeps = 0;
    view->setBeep([&beeps] { ++beeps; });
    int played = 0;
    QObject::connect(view.get(), &CalculatorView::keyPlayed, [&played] { ++played; });
    struct Case {
        const char* modelID;
        int beeps;
    };
    // The HP-11C has our firmware, the HP-15C none, and the HP-10C needs none.
    for (const Case c : {Case{"hp11c", 0}, Case{"hp15c", 2}, Case{"hp10c", 0}}) {
        SCOPED_TRACE(c.modelID);
        beeps = 0;
        played = 0;
        settings.setModelID(c.modelID);
        mouse->click({64, 164});
        // The second way to play the same key, without the mouse. So keyPlayed counts 2 for each
        // model, and a model that cannot run beeps 2 times.
        view->pressKey(KeyCode{11});
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_EQ(played, 2);
    }
}

TEST_F(CalculatorViewTest, TheDisplayLayerShowsWhatTheCalculatorShows) {
    mouse->press({345.5, 350});
    // The firmware needs time to notice the key while it is down; a release straight after the
    // press could go by unseen.
    run(0.1);
    mouse->release({345.5, 350});
    run(0.1);
    const auto& shown = (*bank)[CalculatorModel::hp11c()].display();
    // Nine blanks and two digits: the firmware writes the scan code of the key, here 0x84 for
    // ENTER, at the right end of the display.
    EXPECT_EQ(DisplayText::of(shown), std::string(9, ' ') + "84");
    EXPECT_EQ(lcd().display().content(), shown);
    EXPECT_EQ(lcd().display().layout(), Photo::lcd(DisplayStyle::original));
}

struct HintCase {
    const char* modelID;
    Language language;
    // Empty where the model can run and no hint is shown.
    const char* hint;
};

// Walks through models with and without a ROM in turn, so a hint must also disappear when the next
// model can run, and must not stay in the language of the row before.
TEST_F(CalculatorViewTest, AModelWithoutItsROMShowsAHintOverItsDisplayInTheLanguage) {
    const Language before = Localization::shared().language();
    // The HP-11C has our firmware; the HP-10C needs none.
    const std::vector<HintCase> cases{
        {"hp11c", Language::english, ""},
        {"hp15c", Language::english,
         "ROM file 15c.obj missing\nRight-click \u203A Install ROM file\u2026"},
        {"hp10c", Language::german, ""},
        {"hp16c", Language::german,
         "ROM-Datei 16c.obj fehlt\nRechtsklick \u203A ROM-Datei installieren \u2026"},
        {"hp11c", Language::german, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.modelID) + (c.language == Language::german ? " de" : " en"));
        settings.setModelID(c.modelID);
        Localization::shared().setLanguage(c.language);
        EXPECT_EQ(view->display().hint().toStdString(), c.hint);
    }
    // A change of language alone retranslates it.
    settings.setModelID("hp12c");
    // The table ended in German, so this is already a real change of language while the model
    // stays the same.
    Localization::shared().setLanguage(Language::english);
    EXPECT_TRUE(view->display().hint().startsWith(QStringLiteral("ROM file 12c.obj missing")));
    Localization::shared().setLanguage(Language::german);
    EXPECT_TRUE(view->display().hint().startsWith(QStringLiteral("ROM-Datei 12c.obj fehlt")));
    // The shared localization lives as long as the process, so a language left behind would reach
    // the tests that run later.
    Localization::shared().setLanguage(before);
}

TEST_F(CalculatorViewTest, TheHintIsRetranslatedWhenTheViewsOwnLocalizationChanges) {
    // The texts follow the process's preferred language, whose change tells nobody; the view
    // learns of a new language from the localization it is given, not from the shared one.
    const Language before = Localization::shared().language();
    // Automatic leaves the choice to the process's preferred language, which the LANGUAGE variable
    // sets next.
    Localization::shared().setLanguage(Language::automatic);
    const ChangedVariable preferred("LANGUAGE", "en");
    Localization own(test.store);
    // A second view over the same session, listening to its own localization; the fixture's view
    // keeps the shared one.
    const CalculatorView ownView(*session, settings, displaySettings, own, photos);
    settings.setModelID("hp15c");
    EXPECT_TRUE(ownView.display().hint().startsWith(QStringLiteral("ROM file 15c.obj missing")));

    const ChangedVariable german("LANGUAGE", "de");
    // This call is what makes the view fetch its texts again. The changed variable alone would
    // leave the English hint standing.
    own.setLanguage(Language::german);
    EXPECT_TRUE(ownView.display().hint().startsWith(QStringLiteral("ROM-Datei 15c.obj fehlt")));
    Localization::shared().setLanguage(before);
}

TEST_F(CalculatorViewTest, AModelWhoseROMArrivesLosesItsHintAndItsKeysPlayItAtOnce) {
    settings.setModelID("hp15c");
    ASSERT_FALSE(view->display().hint().isEmpty());
    // Without firmware the model shows nothing at all, so the digits seen later can come only from
    // the rebuilt calculator.
    ASSERT_EQ(lcd().display().content(), LCDContent::blank);

    // What installing does once the file is in place.
    test.installFirmware(ModelId::hp15c, KeyEchoFirmware::image());
    // The model setting does not change here, so the view has to follow the rebuild itself: drop
    // the hint, show the new calculator's display and send it the keys.
    bank->rebuild(CalculatorModel::hp15c());
    EXPECT_TRUE(view->display().hint().isEmpty());
    // Switched on: our firmware shows ON's scan code.
    EXPECT_EQ(DisplayText::of(lcd().display().content()), std::string(9, ' ') + "18");

    mouse->press({345.5, 350});
    run(0.1);
    mouse->release({345.5, 350});
    run(0.1);
    EXPECT_EQ(DisplayText::of(lcd().display().content()), std::string(9, ' ') + "84");
    // The rebuilt calculator must be active again, or its keys and clock would stand still
    // although it is the selected model.
    EXPECT_EQ(activeIDs(), std::vector<std::string>{"hp15c"});
}

TEST_F(CalculatorViewTest, AKeysTooltipIsTheCurrentModelsAtTheMomentItIsAsked) {
    EXPECT_EQ(view->key(KeyCode{16}).helpText().toStdString(),
              KeyHelp::tooltip(KeyCode{16}, CalculatorModel::hp11c()));
    // The same key object is asked again after this change, so a text stored when the view was
    // made would be found out.
    settings.setModelID("hp16c");
    // The HP-16C's top-row keys are its hexadecimal digits, played with Shift.
    EXPECT_EQ(view->key(KeyCode{16}).helpText().toStdString(),
              KeyHelp::tooltip(KeyCode{16}, CalculatorModel::hp16c()));
    EXPECT_TRUE(view->key(KeyCode{16}).helpText().startsWith(QStringLiteral("F\n")));
    // Guards against one text given to all keys, which the comparisons with KeyHelp for a single
    // key would not show.
    EXPECT_NE(view->key(KeyCode{16}).helpText(), view->key(KeyCode{15}).helpText());
}

TEST_F(CalculatorViewTest, TheDisplayLayerFollowsTheStyle) {
    displaySettings.setStyle(DisplayStyle::large);
    EXPECT_EQ(lcd().display().layout(), Photo::lcd(DisplayStyle::large));
    // Going back as well shows that the layout is replaced on each change, not just on the first.
    displaySettings.setStyle(DisplayStyle::original);
    EXPECT_EQ(lcd().display().layout(), Photo::lcd(DisplayStyle::original));
}

TEST_F(CalculatorViewTest, AKeyDraggedOffIsReleasedWhenTheButtonComesUp) {
    mouse->press({64, 164});
    mouse->move({200, 100});
    mouse->move({600, 400});
    // The pointer is far off the key by now, but the key stays down as long as the button does.
    // The release is then sent from a point where there is no key.
    EXPECT_TRUE(hp11cProcessor().keyDown);
    mouse->release({600, 400});
    EXPECT_FALSE(hp11cProcessor().keyDown);
}

// A press off the keys moves the window only once the pointer moves with the button held: a
// window manager asked at the press and reached after a quick click's release would go on moving
// the window with the pointer.
TEST_F(CalculatorViewTest, MovesTheWindowOnlyWhenThePointerMovesWithTheButtonHeld) {
    struct Case {
        const char* what;
        QPointF press;
        QPointF moveTo;
        bool moves;
    };
    const QPointF near = plainPhoto + QPointF(1, 1);
    // Ten points beyond the platform's own drag distance, so this counts as a drag whatever that
    // distance is set to.
    const QPointF far = plainPhoto + QPointF(QApplication::startDragDistance() + 10, 0);
    const std::vector<Case> cases = {
        {"a click", plainPhoto, plainPhoto, false},
        {"a wobble", plainPhoto, near, false},
        {"a drag", plainPhoto, far, true},
        {"a drag from a key", {64, 164}, QPointF(64, 164) + (far - plainPhoto), false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        int moves = 0;
        // The handler counts into a variable of this round, so it is disconnected below before
        // that variable goes out of scope.
        const auto connection =
            QObject::connect(view.get(), &CalculatorView::moveStarted, [&moves] { ++moves; });
        mouse->press(testCase.press);
        mouse->move(testCase.moveTo);
        // A further move with the button still down must not announce a second start; one press
        // gives one at most.
        mouse->move(testCase.moveTo + QPointF(0, 1));
        mouse->release(testCase.moveTo);
        // The button is up now, so even a long way must start nothing. This is the case of a quick
        // click followed by a movement.
        mouse->move(far + QPointF(5, 5));
        QObject::disconnect(connection);
        EXPECT_EQ(moves, testCase.moves ? 1 : 0);
    }
}

struct MenuCase {
    const char* what;
    QPointF at;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
};

class CalculatorViewMenu : public CalculatorViewTest,
                           public testing::WithParamInterface<MenuCase> {};

TEST_P(CalculatorViewMenu, AsksForTheMenuWithoutPressingAKey) {
    const auto& click = GetParam();
    const int before = hp11cProcessor().keyBuf;
    // The position is on a key in two of the cases, and Control makes the left button ask for the
    // menu there instead of pressing the key.
    mouse->press(click.at, click.button, click.modifiers);
    EXPECT_FALSE(hp11cProcessor().keyDown);
    EXPECT_EQ(hp11cProcessor().keyBuf, before);
    mouse->release(click.at, click.button);
    // Compares the whole list, so one click must give exactly one request, at the point in global
    // coordinates.
    EXPECT_EQ(menus, std::vector<QPoint>{mouse->global(click.at)});
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, CalculatorViewMenu,
    testing::Values(MenuCase{"RightOnAKey", {64, 164}, Qt::RightButton, Qt::NoModifier},
                    MenuCase{"ControlOnAKey", {64, 164}, Qt::LeftButton, Qt::ControlModifier},
                    MenuCase{"RightOnThePhoto", plainPhoto, Qt::RightButton, Qt::NoModifier},
                    MenuCase{"RightOnTheDisplay", {250, 60}, Qt::RightButton, Qt::NoModifier}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CalculatorViewTest, AModelChangeActivatesOneCalculatorAndLetsGoOfHeldKeys) {
    mouse->press({64, 164});
    ASSERT_TRUE(hp11cProcessor().keyDown);
    // The key is still held by the mouse at this moment; the change itself has to release it on
    // the calculator that loses its place.
    settings.setModelID("hp15c");
    EXPECT_EQ(activeIDs(), std::vector<std::string>{"hp15c"});
    EXPECT_FALSE(hp11cProcessor().keyDown);
    // The release goes to the model selected now; the HP-11C is not pressed again.
    mouse->release({64, 164});
    EXPECT_FALSE(hp11cProcessor().keyDown);
    // A fresh press belongs to the HP-15C, even though no crossfade has started and the HP-11C's
    // photograph is still in view.
    mouse->press({64, 164});
    EXPECT_FALSE(hp11cProcessor().keyDown);
    mouse->release({64, 164});

    settings.setModelID("hp10c");
    EXPECT_EQ(activeIDs(), std::vector<std::string>{"hp10c"});
    EXPECT_EQ(lcd().display().content(), (*bank)[CalculatorModel::hp10c()].display());
    // The HP-10C runs without a ROM, so its display is not blank. Without this check the line
    // above would also hold for two blank displays.
    EXPECT_NE(lcd().display().content(), LCDContent::blank);
}

TEST_F(CalculatorViewTest, StoringTheSameModelAgainChangesNothing) {
    settings.setModelID("hp11c");
    EXPECT_FALSE(view->incomingModel());
    // Gives a fade that was scheduled by mistake the chance to start, so that the next check can
    // see it.
    startCrossfade();
    EXPECT_EQ(view->crossfade().state(), QAbstractAnimation::Stopped);
}

TEST_F(CalculatorViewTest, TheNewPhotographFadesInOverTheOld) {
    settings.setModelID("hp15c");
    EXPECT_EQ(view->shownModel(), ModelId::hp11c);
    EXPECT_EQ(view->incomingModel(), ModelId::hp15c);
    // A model change only schedules the fade. Until the event loop runs, the new picture is set
    // but fully transparent, and the animation stands still.
    EXPECT_EQ(view->incomingOpacity(), 0.0);
    EXPECT_EQ(render().pixelColor(plainPhoto.toPoint()), hp11cColour);
    EXPECT_EQ(view->crossfade().state(), QAbstractAnimation::Stopped);

    startCrossfade();
    ASSERT_EQ(view->crossfade().state(), QAbstractAnimation::Running);
    // The test sets the animation's time by hand and so waits for nothing. At 150 of the 600 ms, a
    // steady fade would have reached 0.25; less than that shows a slow start.
    view->crossfade().setCurrentTime(150);
    const double early = view->incomingOpacity();
    EXPECT_GT(early, 0.0);
    EXPECT_LT(early, 0.25);
    view->crossfade().setCurrentTime(300);
    EXPECT_NEAR(view->incomingOpacity(), 0.5, 0.01);
    const QColor halfway = render().pixelColor(plainPhoto.toPoint());
    // Half of the red 200 over half of the blue 200 gives 100 in both channels; the 3 leaves room
    // for rounding.
    EXPECT_NEAR(halfway.red(), 100, 3);
    EXPECT_NEAR(halfway.blue(), 100, 3);

    view->crossfade().setCurrentTime(600);
    EXPECT_EQ(view->incomingOpacity(), 1.0);
    // Full opacity does not end the change yet. The new model becomes the shown one when the
    // animation finishes, which it has done at 650.
    EXPECT_EQ(view->incomingModel(), ModelId::hp15c);
    view->crossfade().setCurrentTime(650);
    EXPECT_EQ(view->shownModel(), ModelId::hp15c);
    EXPECT_FALSE(view->incomingModel());
    EXPECT_EQ(render().pixelColor(plainPhoto.toPoint()), hp15cColour);
}

TEST_F(CalculatorViewTest, ASecondChangeDuringTheFadeStartsOverForItsModel) {
    settings.setModelID("hp15c");
    startCrossfade();
    view->crossfade().setCurrentTime(300);
    settings.setModelID("hp10c");
    EXPECT_EQ(view->incomingModel(), ModelId::hp10c);
    // The half-faded HP-15C is dropped at once; the fade to the HP-10C starts again from nothing
    // over the HP-11C.
    EXPECT_EQ(view->incomingOpacity(), 0.0);
    startCrossfade();
    EXPECT_EQ(view->crossfade().currentTime(), 0);
    // Where the first change would have finished, nothing happens.
    view->crossfade().setCurrentTime(350);
    // The first fade stood at 300 when it was replaced, so its 650 would fall at 650 - 300 = 350
    // of the new one.
    EXPECT_EQ(view->shownModel(), ModelId::hp11c);
    EXPECT_EQ(view->incomingModel(), ModelId::hp10c);
    view->crossfade().setCurrentTime(650);
    EXPECT_EQ(view->shownModel(), ModelId::hp10c);
    EXPECT_FALSE(view->incomingModel());
    // The HP-10C has no photograph here: its drawn face shows.
    EXPECT_EQ(render().pixelColor(plainPhoto.toPoint()),
              photos.picture(CalculatorModel::hp10c(), 1.0).pixelColor(plainPhoto.toPoint()));
    EXPECT_EQ(activeIDs(), std::vector<std::string>{"hp10c"});
}

TEST_F(CalculatorViewTest, TheOutlineIsWhatTheShownPicturesCoverAndIsAnnouncedOnEachChange) {
    int changes = 0;
    QObject::connect(view.get(), &CalculatorView::outlineChanged, [&changes] { ++changes; });
    const QRegion whole(view->rect());
    // The photograph of the HP-11C is opaque everywhere.
    EXPECT_EQ(view->outline(), whole);

    // While the drawn face of the HP-10C fades in, the photograph still covers all.
    settings.setModelID("hp10c");
    // The change is announced when the second picture joins in, even though the outline is still
    // the same region, and again when the old picture leaves.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(view->outline(), whole);
    startCrossfade();
    view->crossfade().setCurrentTime(650);
    EXPECT_EQ(changes, 2);
    const QRegion face =
        WindowShape::outline(photos.picture(CalculatorModel::hp10c(), 1.0), view->size());
    EXPECT_EQ(view->outline(), face);
    // The drawn face leaves its corners transparent, so the point near the corner is outside,
    // while the middle of the 656 x 408 view is inside.
    EXPECT_FALSE(view->outline().contains(QPoint(1, 1)));
    EXPECT_TRUE(view->outline().contains(QPoint(328, 204)));

    displaySettings.setScale(2.0);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(view->outline().boundingRect(), QRect(0, 0, 1312, 816));
    // Close to the far corner at the doubled size, and so outside the face, although the bounding
    // rectangle covers the whole view. The next point lies further in and is covered.
    EXPECT_FALSE(view->outline().contains(QPoint(1309, 813)));
    EXPECT_TRUE(view->outline().contains(QPoint(1280, 790)));
}

TEST_F(CalculatorViewTest, KeysHeldOnTheKeyboardShowPressedUntilTheModelChanges) {
    const QPoint keyMiddle(64, 175); // key 11, below its shadow band
    const QPoint otherKey(123, 175); // key 12
    view->setKeyboardKeys({KeyCode{11}});
    QImage image = render();
    // A pressed key shows the photograph darkened to 87 percent: 200 x 0.87 = 174.
    EXPECT_EQ(image.pixelColor(keyMiddle), QColor(174, 0, 0));
    // The upper edge of the pressed key is almost black, so the colour has to be read further down
    // the key.
    EXPECT_LT(image.pixelColor(64, 144).red(), 10);
    EXPECT_EQ(image.pixelColor(otherKey), hp11cColour);

    settings.setModelID("hp15c");
    EXPECT_TRUE(view->keyboardKeys().empty());
    image = render();
    // Neither pressed nor blue: the keyboard's keys were cleared, and the fade to the HP-15C has
    // not started because no events were processed.
    EXPECT_EQ(image.pixelColor(keyMiddle), hp11cColour);
}

TEST_F(CalculatorViewTest, AKeyPressedOverTheDrawnFaceShowsItDarkenedAndLower) {
    settings.setModelID("hp10c");
    startCrossfade();
    view->crossfade().setCurrentTime(650);
    const QImage& face = photos.picture(CalculatorModel::hp10c(), 1.0);
    const QImage& pressed = photos.pressedPicture(CalculatorModel::hp10c(), 1.0);
    // Key 11's cap, moved down by the key's travel when pressed.
    const QPoint onCap(64, 170);
    const QPoint travelled(64, 172);
    // Makes sure that the view shows the face unchanged before the press; otherwise the comparison
    // below would prove little.
    ASSERT_EQ(render().pixelColor(onCap), face.pixelColor(onCap));
    view->setKeyboardKeys({KeyCode{11}});
    // The travel is 2 points, so the pixel at y 172 must be the one the pressed picture has at y
    // 170.
    EXPECT_EQ(render().pixelColor(travelled), pressed.pixelColor(onCap));
    EXPECT_LT(render().pixelColor(travelled).red(), face.pixelColor(onCap).red());
}

TEST_F(CalculatorViewTest, AKeyHeldByTheMouseShowsTheCurrentModelsFace) {
    settings.setModelID("hp15c");
    mouse->press({64, 164});
    // The old photograph is still shown, the pressed key already belongs to the new model.
    const QColor face = render().pixelColor(64, 175);
    // The darkening seen on the red photograph, 200 to 174, now in blue: the pressed key is drawn
    // from the HP-15C's photograph while the area around it is still the HP-11C's.
    EXPECT_EQ(face, QColor(0, 0, 174));
    mouse->release({64, 164});
    EXPECT_EQ(render().pixelColor(64, 175), hp11cColour);
}

TEST_F(CalculatorViewTest, TheScaleSizesTheViewItsDisplayAndItsKeys) {
    struct Case {
        double scale;
        QSize size;
    };
    // The scales go up and down and come back to 2.0, so each size must follow from the scale
    // alone, not from the size before: 656 x 1.25 = 820 and 408 x 1.25 = 510.
    static constexpr std::array<Case, 5> cases{{
        {1.25, {820, 510}},
        {2.0, {1312, 816}},
        {1.5, {984, 612}},
        {1.0, {656, 408}},
        {2.0, {1312, 816}},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        displaySettings.setScale(c.scale);
        EXPECT_EQ(view->size(), c.size);
        EXPECT_EQ(lcd().geometry(), view->rect());
        // The photograph fills the larger view.
        EXPECT_EQ(render().pixelColor(c.size.width() - 30, c.size.height() - 3), hp11cColour);
    }
}

TEST_F(CalculatorViewTest, AClickAtAKeysScaledCentrePressesThatKey) {
    struct Key {
        KeyCode code;
        int scanCode;
    };
    static constexpr std::array<Key, 5> keys{{
        {KeyCode{11}, 0x13},
        {KeyCode{10}, 0x12},
        {KeyCode{36}, 0x84},
        {KeyCode{41}, 0x18},
        {KeyCode{48}, 0x75},
    }};
    for (const double scale : {1.25, 2.0}) {
        displaySettings.setScale(scale);
        for (const Key& key : keys) {
            SCOPED_TRACE(testing::Message() << "key " << key.code << " at " << scale);
            const Rect rect = Photo::keyRect(key.code);
            // The key's rectangle is measured without the photograph's inset, so the inset is
            // added first and the sum scaled; scaling the rectangle alone would miss by the scaled
            // inset.
            const QPointF centre((rect.x + Photo::inset.x + rect.width / 2) * scale,
                                 (rect.y + Photo::inset.y + rect.height / 2) * scale);
            mouse->press(centre);
            EXPECT_TRUE(hp11cProcessor().keyDown);
            EXPECT_EQ(hp11cProcessor().keyBuf, key.scanCode);
            mouse->release(centre);
            EXPECT_FALSE(hp11cProcessor().keyDown);
        }
        // Between keys 11 and 12, and where key 11 is at the photo's own size.
        for (const QPointF miss : {QPointF(93 * scale, 164 * scale), QPointF(50, 140)}) {
            // At 1.25 the fixed point (50, 140) corresponds to (40, 112) at the photo's own size,
            // which is above and to the left of key 11. It would hit if the key areas had not
            // grown with the view.
            SCOPED_TRACE(testing::Message() << miss.x() << ", " << miss.y() << " at " << scale);
            mouse->press(miss);
            EXPECT_FALSE(hp11cProcessor().keyDown);
            mouse->release(miss);
        }
    }
}

TEST_F(CalculatorViewTest, TheDrawnFaceAndItsPressedKeysAreMadeAtTheScaledSize) {
    settings.setModelID("hp10c");
    startCrossfade();
    view->crossfade().setCurrentTime(650);
    displaySettings.setScale(2.0);
    // Drawn for two pixels a point and shown pixel for pixel, not the small face stretched.
    const QImage& face = photos.picture(CalculatorModel::hp10c(), 2.0);
    // The picture must have the view's full pixel size, or the comparison pixel by pixel below
    // would make no sense.
    ASSERT_EQ(face.size(), QSize(1312, 816));
    const QImage shown = render();
    // Below the display, every pixel of the keyboard is the face's own.
    int differing = 0;
    // The display layer draws over the upper part, so the comparison starts below it. Differences
    // are counted and checked once, since a check for each of the roughly 780,000 pixels could
    // flood the output.
    for (int y = 220; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            differing += shown.pixel(x, y) != face.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    // Key 11's cap, pressed: the pressed face of that size, moved down by the scaled travel.
    const QImage& pressed = photos.pressedPicture(CalculatorModel::hp10c(), 2.0);
    // The point (64, 170) of the unscaled key test, doubled. The travel doubles too, from 2 to 4
    // pixels.
    const QPoint onCap(128, 340);
    view->setKeyboardKeys({KeyCode{11}});
    EXPECT_EQ(render().pixelColor(onCap + QPoint(0, 4)), pressed.pixelColor(onCap));
}

} // namespace
} // namespace quillet::test
