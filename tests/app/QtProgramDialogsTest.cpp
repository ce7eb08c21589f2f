// The program menu's alerts as the user meets them: a folder's path in an alert can be selected
// and copied.
#include "app/QtProgramDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(QtProgramDialogsTest, AnAlertsTextsCanBeSelected) {
    QtProgramDialogs dialogs(nullptr);
    const QString path = QStringLiteral("/home/someone/.local/share/Quillet");
    bool seen = false;
    // alert() does not return until the box is closed, so the check is queued beforehand and runs
    // from the event loop of the open box.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            ADD_FAILURE() << "no alert shown";
            return;
        }
        for (const QString& text : {QStringLiteral("No file manager"), path}) {
            SCOPED_TRACE(text.toStdString());
            const QLabel* shown = nullptr;
            // The message box makes its labels itself, so the right one is found by the text it
            // contains.
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text().contains(text)) {
                    shown = label;
                }
            }
            EXPECT_TRUE(shown && shown->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        }
        seen = true;
        // Closes the box, which lets alert() return to the test.
        box->accept();
    });
    dialogs.alert("No file manager could show the program folder.", path.toStdString());
    // Without this, a check that never ran would go unnoticed.
    EXPECT_TRUE(seen);
}

} // namespace
} // namespace quillet
