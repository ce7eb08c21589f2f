// The first start's hint over the calculator: shown only when the hint is visible, gone after
// the first mouse press or key press anywhere, which still reaches its target.
#include "app/window/FirstStartOverlay.h"

#include "PrivateUserFolders.h"
#include "core/settings/FirstStartHint.h"
#include "core/settings/Localization.h"
#include "core/settings/MemorySettingsStore.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillet::test {
namespace {

// Remembers the presses that reach it.
class Target : public QWidget {
public:
    int presses = 0;

protected:
    // Neither handler calls the base class, whose default would ignore the event, so a press stops
    // here and is counted once.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void keyPressEvent(QKeyEvent*) override { ++presses; }
};

struct PressCase {
    const char* what;
    std::function<void(QWidget&)> press;
};

// The event goes straight to the target and is handled before the call returns, yet it still
// passes the application's event filters first. No event loop has to run before the checks.
void click(QWidget& target) {
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

void type(QWidget& target) {
    QKeyEvent event(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QApplication::sendEvent(&target, &event);
}

// A view of the photograph's size with the overlay over a store that holds what `fill` puts in.
struct Shown {
    // The store is filled before the hint is made from it, and the hint before the overlay that
    // refers to it. Without a fill the store stays empty, as on a first start.
    explicit Shown(const std::function<void(SettingsStore&)>& fill = {}) {
        if (fill) {
            fill(store);
        }
        hint.emplace(store);
        view.resize(656, 408);
        overlay = new FirstStartOverlay(*hint, &view);
        view.show();
    }

    PrivateUserFolders folders;
    MemorySettingsStore store;
    // Optional only so that it can be made in the constructor's body, after the fill. Members are
    // destroyed in reverse order, so the view goes before the hint and the hint before the store.
    std::optional<FirstStartHint> hint;
    Target view;
    FirstStartOverlay* overlay = nullptr;
};

TEST(FirstStartOverlayTest, TheFirstClickOrKeyDismissesItAndStillReachesItsTarget) {
    for (const PressCase& c : {PressCase{"click", click}, PressCase{"key", type}}) {
        SCOPED_TRACE(c.what);
        Shown shown;
        EXPECT_TRUE(shown.overlay->isVisible());
        EXPECT_EQ(shown.overlay->geometry(), shown.view.rect());
        // The press below is sent to the view directly, so this attribute is the check that a real
        // click would pass through the overlay covering the view.
        EXPECT_TRUE(shown.overlay->testAttribute(Qt::WA_TransparentForMouseEvents));

        c.press(shown.view);
        EXPECT_EQ(shown.view.presses, 1);
        EXPECT_FALSE(shown.hint->isVisible());
        EXPECT_FALSE(shown.overlay->isVisible());
        EXPECT_EQ(shown.store.boolean(FirstStartHint::shownKey), true);
        // Later presses do nothing more.
        c.press(shown.view);
        EXPECT_EQ(shown.view.presses, 2);
        EXPECT_EQ(shown.store.writes(), 1);
    }
}

TEST(FirstStartOverlayTest, IsNeverShownOverAStoreThatHoldsSomething) {
    const Shown shown([](SettingsStore& store) { store.setText("model", "hp10c"); });
    EXPECT_FALSE(shown.overlay->isVisible());
}

TEST(FirstStartOverlayTest, FollowsTheViewsSizeAndSpeaksTheInterfaceLanguage) {
    // The language is shared by the whole process, so it is put back at the end. The checks
    // between are not fatal ones, so a failure still reaches that line.
    const Language before = Localization::shared().language();
    Shown shown;
    shown.view.resize(1312, 816);
    EXPECT_EQ(shown.overlay->geometry(), shown.view.rect());
    Localization::shared().setLanguage(Language::german);
    EXPECT_TRUE(
        shown.overlay->text().startsWith(QStringLiteral("Ein Rechtsklick öffnet das Menü.")));
    Localization::shared().setLanguage(Language::english);
    EXPECT_TRUE(shown.overlay->text().contains(QStringLiteral("any key clears")));
    Localization::shared().setLanguage(before);
}

} // namespace
} // namespace quillet::test
