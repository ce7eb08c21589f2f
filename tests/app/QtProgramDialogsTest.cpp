// The program menu's alerts as the user meets them: a folder's path in an alert can be selected
// and copied; the indication of a waiting save leaves the calculator window in front and can be
// cancelled.
#include "app/QtProgramDialogs.h"

#include "app/WaitingBanner.h"
#include "core/Localization.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(QtProgramDialogsTest, AnAlertsTextsCanBeSelected) {
    QtProgramDialogs dialogs(nullptr);
    const QString path = QStringLiteral("/home/someone/.local/share/Quillet");
    bool seen = false;
    // alert() returns only when the box is closed, so the check is queued beforehand and runs in
    // the box's own event loop.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no alert shown";
            return;
        }
        for (const QString& text : {QStringLiteral("No file manager"), path}) {
            SCOPED_TRACE(text.toStdString());
            const QLabel* shown = nullptr;
            // Looks through all labels in the box, since the two texts may be in different ones.
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text().contains(text)) {
                    shown = label;
                }
            }
            EXPECT_TRUE(shown && shown->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        }
        seen = true;
        // Closes the box, which lets the alert() call below return.
        box->accept();
    });
    dialogs.alert("No file manager could show the program folder.", path.toStdString());
    // Fails if alert() came back without the check having run to its end.
    EXPECT_TRUE(seen);
}

TEST(QtProgramDialogsTest, TheWaitingIndicationLeavesTheKeyboardToTheCalculatorAndCancels) {
    // The language is shared by the whole process, so it is put back at the end for the tests that
    // follow. German shows that the button's label follows the setting, while the message appears
    // just as it was passed.
    const Language before = Localization::shared().language();
    Localization::shared().setLanguage(Language::german);
    struct Case {
        // One way for the waiting to end, with the number of cancel calls it must cause and
        // whether the banner is still there afterwards. A click reports one cancel and leaves the
        // banner; hideWaiting() reports none and removes it.
        const char* name;
        std::function<void(QtProgramDialogs&, WaitingBanner&)> end;
        int cancels;
        // Only the one who waits takes it away.
        bool stays;
    };
    const Case cases[] = {
        {"Cancel clicked",
         [](QtProgramDialogs&, WaitingBanner& shown) {
             QTest::mouseClick(&shown.cancelButton(), Qt::LeftButton);
         },
         1, true},
        {"taken away", [](QtProgramDialogs& dialogs, WaitingBanner&) { dialogs.hideWaiting(); }, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so the banner that stays after the click cannot be found in
        // the next one.
        QWidget calculatorWindow;
        calculatorWindow.resize(656, 408);
        // Stands for the part of the calculator that takes the keys; it must hold the focus before
        // the banner appears for the last check to mean anything.
        auto* keys = new QWidget(&calculatorWindow);
        keys->setFocusPolicy(Qt::StrongFocus);
        calculatorWindow.show();
        calculatorWindow.activateWindow();
        // A widget gets the application's focus only in an active window, and activation comes
        // from the platform with a delay.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&calculatorWindow));
        keys->setFocus();

        QtProgramDialogs dialogs(&calculatorWindow);
        int cancels = 0;
        dialogs.showWaiting("Warten …", [&cancels] { ++cancels; });
        auto* shown = calculatorWindow.findChild<WaitingBanner*>();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->message(), QStringLiteral("Warten …"));
        EXPECT_EQ(shown->cancelButton().text(), QStringLiteral("Abbrechen"));
        c.end(dialogs, *shown);
        // Objects released with deleteLater() go only when this event is handled. Sending it now
        // lets the search below see what is really left.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(cancels, c.cancels);
        EXPECT_EQ(calculatorWindow.findChild<WaitingBanner*>() != nullptr, c.stays);
        // Clicked or not, the keys still go where they went.
        EXPECT_EQ(QApplication::activeWindow(), &calculatorWindow);
        EXPECT_EQ(QApplication::focusWidget(), keys);
    }
    Localization::shared().setLanguage(before);
}

} // namespace
} // namespace quillet
