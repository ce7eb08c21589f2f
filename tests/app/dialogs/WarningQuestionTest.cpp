// Every question before something that cannot be undone answers Return with Cancel: a user who
// presses Return out of habit loses nothing.
#include "app/dialogs/ClearMemoryAlert.h"
#include "app/dialogs/QtProgramDialogs.h"
#include "core/model/CalculatorModel.h"
#include "core/settings/Localization.h"
#include "core/text/Strings.h"

#include <QApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace quillet {
namespace {

struct QuestionCase {
    // Names the case in the trace of a failed check.
    const char* what;
    // Asks the question as the menus do; true when it goes on.
    std::function<bool()> ask;
    // A part of the question that says what is lost.
    std::string names;
};

// Presses a key in the question as soon as it shows; closes it should the key not.
struct Answer {
    // The texts are copied out of the box, because the test reads them after the question has
    // closed.
    QString message;
    QString defaultButton;
    bool shown = false;
};

// Call this before asking, since the question blocks until it is answered. The callback keeps a
// reference to `answer`, which must therefore outlive the question.
void pressWhenShown(Qt::Key key, Answer& answer) {
    QTimer::singleShot(0, [key, &answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        answer.shown = true;
        answer.message = box->text();
        if (box->defaultButton() != nullptr) {
            answer.defaultButton = box->defaultButton()->text();
        }
        // The key goes to the focused widget inside the box, as a real key press would. When the
        // focus is elsewhere or nowhere, it goes to the box itself, which handles Return and
        // Escape too.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target != nullptr && box->isAncestorOf(target) ? target : box, key);
        if (box->isVisible()) {
            ADD_FAILURE() << "the key did not answer the question";
            // Ends the box's loop, so that a key without effect gives a failure and not a hanging
            // test.
            box->reject();
        }
    });
}

class WarningQuestionTest : public testing::TestWithParam<Language> {
protected:
    ~WarningQuestionTest() override { Localization::shared().setLanguage(before); }

    // Read when the fixture is built, before the test body switches to the language under test.
    Language before = Localization::shared().language();
};

TEST_P(WarningQuestionTest, ReturnAndEscapeInEveryDestructiveQuestionDestroyNothing) {
    Localization::shared().setLanguage(GetParam());
    QtProgramDialogs dialogs(nullptr);
    ClearMemoryAlert clearMemory;
    // The texts are put together inside the lambdas, so they are in the language set above.
    // `names` holds a program or model name, which is the same in both languages.
    const QuestionCase cases[] = {
        {"delete the saved program when saving empty memory over it",
         [&] {
             return dialogs.confirmDelete(Strings::deleteQuestion(2, "Loan"),
                                          translated(Strings::deleteInfo));
         },
         "Loan"},
        {"clear continuous memory", [&] { return clearMemory.confirm(CalculatorModel::hp15c()); },
         "HP-15C"},
        {"replace an installed ROM file",
         [&] {
             return dialogs.confirm(Strings::replaceQuestion("HP-12C"),
                                    Strings::replaceInfo("/home/someone/12c.obj"),
                                    translated(Strings::replace));
         },
         "HP-12C"},
        {"install a ROM file that stays dark",
         [&] {
             return dialogs.confirm(Strings::staysDark("HP-16C"),
                                    translated(Strings::staysDarkInfo),
                                    translated(Strings::installAnyway));
         },
         "HP-16C"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.what);
        // Qt tells the main Return key from the keypad's Enter, so both are tried.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            SCOPED_TRACE(QKeySequence(key).toString().toStdString());
            Answer answer;
            pressWhenShown(key, answer);
            // Blocks until the queued key has answered; false means that the action would not go
            // on.
            EXPECT_FALSE(tc.ask());
            // Without this a question that was never shown, and simply returned false, would pass
            // as cancelled.
            ASSERT_TRUE(answer.shown);
            EXPECT_EQ(answer.defaultButton.toStdString(), translated(Strings::cancel));
            EXPECT_TRUE(answer.message.contains(QString::fromStdString(tc.names)))
                << answer.message.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, WarningQuestionTest,
                         testing::Values(Language::english, Language::german),
                         [](const testing::TestParamInfo<Language>& info) {
                             // GoogleTest appends this to the test's name, so it must be unique
                             // and made of letters, digits or underscores.
                             return info.param == Language::german ? "German" : "English";
                         });

} // namespace
} // namespace quillet
