// The program menu's alerts as the user meets them: a folder's path in an alert can be selected
// and copied; the indication of a waiting save leaves the calculator window in front and can be
// cancelled; a folder no file manager showed is named in an alert; a missing file's message
// names its folder and shows it on request.
#include "app/dialogs/QtProgramDialogs.h"

#include "app/window/WaitingBanner.h"
#include "core/settings/Localization.h"
#include "support/FileContents.h"
#include "support/TemporaryFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace quillet {
namespace {

using test::bytesOf;

// The alert blocks until its box is closed, so the box can only be looked at from inside the event
// loop it runs. A callback is queued beforehand for that.
TEST(QtProgramDialogsTest, AnAlertsTextsCanBeSelected) {
    QtProgramDialogs dialogs(nullptr);
    const QString path = QStringLiteral("/home/someone/.local/share/Quillet");
    bool seen = false;
    // Has to be queued before alert() is called: the zero timer fires once the box's own loop
    // runs, and by then the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no alert shown";
            return;
        }
        // Both the message and the path must be found in some label. With no match `shown` stays
        // null, and the check below fails instead of reading through it.
        for (const QString& text : {QStringLiteral("No file manager"), path}) {
            SCOPED_TRACE(text.toStdString());
            const QLabel* shown = nullptr;
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text().contains(text)) {
                    shown = label;
                }
            }
            EXPECT_TRUE(shown && shown->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        }
        seen = true;
        // Closes the box so that alert() returns; otherwise the test would hang there.
        box->accept();
    });
    dialogs.alert("No file manager could show the program folder.", path.toStdString());
    // Fails when the callback never got as far as a box, which the checks inside it could not
    // report.
    EXPECT_TRUE(seen);
}

TEST(QtProgramDialogsTest, TheWaitingIndicationLeavesTheKeyboardToTheCalculatorAndCancels) {
    const Language before = Localization::shared().language();
    Localization::shared().setLanguage(Language::german);
    struct Case {
        const char* name;
        // What ends the wait in this case, done while the banner shows.
        std::function<void(QtProgramDialogs&, WaitingBanner&)> end;
        // How often the callback given to showWaiting() must have run afterwards: once for a click
        // on Cancel, not at all when the program takes the banner away itself.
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
        QWidget calculatorWindow;
        calculatorWindow.resize(656, 408);
        // Stands in for the calculator's key input. The window owns it, and StrongFocus lets it
        // hold the keyboard focus that the banner must not take.
        auto* keys = new QWidget(&calculatorWindow);
        keys->setFocusPolicy(Qt::StrongFocus);
        calculatorWindow.show();
        calculatorWindow.activateWindow();
        // QApplication::focusWidget() only names a widget in the active window, so the focus
        // checks below mean nothing until the window system has activated this one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&calculatorWindow));
        keys->setFocus();

        // Declared after the window, so it is destroyed before the window it was given.
        QtProgramDialogs dialogs(&calculatorWindow);
        int cancels = 0;
        dialogs.showWaiting("Warten …", [&cancels] { ++cancels; });
        auto* shown = calculatorWindow.findChild<WaitingBanner*>();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->message(), QStringLiteral("Warten …"));
        EXPECT_EQ(shown->cancelButton().text(), QStringLiteral("Abbrechen"));
        c.end(dialogs, *shown);
        // A widget released with deleteLater() lives until its DeferredDelete event is delivered.
        // No event loop runs here to do that, so it is delivered by hand before findChild() looks
        // for the banner. In the second case `shown` must not be used after this line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(cancels, c.cancels);
        EXPECT_EQ(calculatorWindow.findChild<WaitingBanner*>() != nullptr, c.stays);
        // Clicked or not, the keys still go where they went.
        EXPECT_EQ(QApplication::activeWindow(), &calculatorWindow);
        // The same widget as before showWaiting(), even after a mouse click on the banner's
        // button.
        EXPECT_EQ(QApplication::focusWidget(), keys);
    }
    Localization::shared().setLanguage(before);
}

// Writes down each message box that comes up while it lives, with its texts and buttons, and
// answers it with the button titled `answer`.
class MessageBoxes {
public:
    // Polls every 10 ms, because a modal box holds up its caller while timers go on firing inside
    // the box's loop. The lambda keeps `this`, which is sound since the timer is a member and its
    // connection ends with it.
    explicit MessageBoxes(QString answer) : answer_(std::move(answer)) {
        QObject::connect(&watch_, &QTimer::timeout, [this] { look(); });
        watch_.start(10);
    }

    struct Shown {
        QStringList texts;
        QStringList buttons;
        QString defaultButton;
        // Holds for all the box's texts together: one label that cannot be selected makes it
        // false.
        bool selectable = true;
    };
    std::vector<Shown> shown;

private:
    // One tick of the watch. Each box is answered in the tick that records it, so it is closed
    // before the next tick and counts once; the tests rely on that when they expect exactly one
    // entry.
    void look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        Shown seen;
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            // Skips labels without text and the one that carries the icon, so `texts` holds just
            // what the user reads.
            if (!label->text().isEmpty() && label->pixmap().isNull()) {
                seen.texts << label->text();
                seen.selectable = seen.selectable &&
                                  label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse);
            }
        }
        // Buttons are matched by their visible title, so `answer_` must be in the language the box
        // is shown in.
        QAbstractButton* answer = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
            if (button->text() == answer_) {
                answer = button;
            }
        }
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        shown.push_back(seen);
        if (answer != nullptr) {
            answer->click();
        } else {
            // No button has the wanted title: the box is closed all the same, so the caller does
            // not wait for ever and the test can fail on what was recorded.
            box->reject();
        }
    }

    QString answer_;
    QTimer watch_;
};

// An opener that writes where it was asked to show, as a file manager that showed it.
FolderOpener::Commands recordingOpener(const std::filesystem::path& record) {
    // A list of one command. The argument after the script becomes the shell's $0, so the folder
    // appended by the opener arrives as $1. printf %s adds no line end, which lets the record be
    // compared with the path byte for byte.
    return {{QStringLiteral("sh"), QStringLiteral("-c"),
             QStringLiteral("printf %s \"$1\" > ") + QString::fromStdString(record.string()),
             QStringLiteral("sh")}};
}

// An upper limit only: qWaitFor() returns as soon as its condition holds.
constexpr int settleMilliseconds = 5000;

TEST(QtProgramDialogsTest, WithoutAFileManagerAnAlertNamesTheFolder) {
    const test::TemporaryFolder folder;
    // xdg-open is there but finds no file manager: it ends with status 3.
    QtProgramDialogs dialogs(nullptr, {{QStringLiteral("sh"), QStringLiteral("-c"),
                                        QStringLiteral("exit 3"), QStringLiteral("sh")}});
    MessageBoxes boxes(QStringLiteral("OK"));
    dialogs.openFolder(folder.path());
    // The opener's failure is noticed later, through the event loop, so the alert comes up while
    // this wait runs the loop.
    ASSERT_TRUE(QTest::qWaitFor([&boxes] { return !boxes.shown.empty(); }, settleMilliseconds));
    ASSERT_EQ(boxes.shown.size(), 1U);
    const QStringList expected{QStringLiteral("No file manager could show the program folder."),
                               QString::fromStdString(folder.path().string())};
    EXPECT_EQ(boxes.shown[0].texts, expected);
    EXPECT_TRUE(boxes.shown[0].selectable);
}

TEST(QtProgramDialogsTest, AFolderAFileManagerShowedNeedsNoAlert) {
    const test::TemporaryFolder folder;
    const auto record = folder.path() / "shown";
    QtProgramDialogs dialogs(nullptr, recordingOpener(record));
    MessageBoxes boxes(QStringLiteral("OK"));
    dialogs.openFolder(folder.path());
    ASSERT_TRUE(
        QTest::qWaitFor([&record] { return std::filesystem::exists(record); }, settleMilliseconds));
    // The opener has run by now. Another 100 ms, about ten ticks of the watch, gives an unwanted
    // alert time to show up.
    QTest::qWait(100);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(QtProgramDialogsTest, AMissingFilesMessageNamesTheFolderAndOffersToShowIt) {
    const Language before = Localization::shared().language();
    Localization::shared().setLanguage(Language::english);
    for (const bool show : {false, true}) {
        SCOPED_TRACE(show ? "Show folder" : "Close");
        const test::TemporaryFolder folder;
        const auto record = folder.path() / "shown";
        QtProgramDialogs dialogs(nullptr, recordingOpener(record));
        MessageBoxes boxes(show ? QStringLiteral("Show folder") : QStringLiteral("Close"));
        const std::string message = "ROM file 15c.obj missing: put it in " + folder.path().string();
        // Returns only after the watch has answered the box, so the record can be checked at once
        // without waiting.
        dialogs.offerFolder(message, folder.path());
        ASSERT_EQ(boxes.shown.size(), 1U);
        EXPECT_EQ(boxes.shown[0].texts, QStringList{QString::fromStdString(message)});
        EXPECT_TRUE(boxes.shown[0].selectable);
        // Sorted so that the order in which the box lists its buttons does not matter.
        QStringList buttons = boxes.shown[0].buttons;
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("Close"), QStringLiteral("Show folder")}));
        // Return only closes it.
        EXPECT_EQ(boxes.shown[0].defaultButton, QStringLiteral("Close"));
        if (show) {
            EXPECT_TRUE(QTest::qWaitFor([&record] { return std::filesystem::exists(record); },
                                        settleMilliseconds));
            EXPECT_EQ(bytesOf(record), folder.path().string());
        } else {
            // Nothing signals that an opener was not started, so the test allows it some time
            // before it checks that no record was written.
            QTest::qWait(100);
            EXPECT_FALSE(std::filesystem::exists(record));
        }
    }
    Localization::shared().setLanguage(before);
}

} // namespace
} // namespace quillet
