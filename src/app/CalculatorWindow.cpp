#include "app/CalculatorWindow.h"

#include "core/AppSettings.h"
#include "core/CalculatorModel.h"
#include "core/Photo.h"
#include "core/Strings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

namespace quillet {

namespace {

QSize windowSize() {
    return QSize(static_cast<int>(Photo::size.width * Photo::scale),
                 static_cast<int>(Photo::size.height * Photo::scale));
}

} // namespace

CalculatorWindow::CalculatorWindow(QWidget* content, DisplaySettings& display,
                                   Localization& localization, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::FramelessWindowHint), display_(display),
      localization_(localization),
      container_(new WindowContainerView(content, windowSize(), this)) {
    // Where no compositor blends the window, the transparent parts are drawn black instead.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("Quillet"));
    setCentralWidget(container_);
    setFixedSize(windowSize());

    // A menu bar inside a borderless calculator would be out of place: the window gets one only
    // when the platform shows it elsewhere.
    auto* bar = new QMenuBar(this);
    if (bar->isNativeMenuBar()) {
        setMenuBar(bar);
        standardMenus_ = new StandardMenus(*bar, localization_);
    } else {
        delete bar;
    }

    connect(container_, &WindowContainerView::closeRequested, qApp, &QCoreApplication::quit);
}

void CalculatorWindow::present() {
    if (const QScreen* screen = this->screen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    bringToFront();
}

void CalculatorWindow::bringToFront() {
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    show();
    raise();
    activateWindow();
}

void CalculatorWindow::showSettings() {
    if (!settings_) {
        settings_ = new SettingsView(display_, localization_, this);
    }
    settings_->show();
    settings_->raise();
    settings_->activateWindow();
}

void CalculatorWindow::showContextMenu(const QPoint& globalPosition) {
    // Built anew each time, so its texts follow the current language.
    QMenu menu(this);
    QMenu* models = menu.addMenu(QString::fromStdString(Strings::model()));
    AppSettings& settings = AppSettings::shared();
    for (const auto& model : CalculatorModel::all()) {
        QAction* choice = models->addAction(QString::fromStdString(model.name));
        choice->setCheckable(true);
        choice->setChecked(settings.model() == model);
        connect(choice, &QAction::triggered, this,
                [&settings, id = model.id] { settings.setModelID(id); });
    }
    menu.addSeparator();
    connect(menu.addAction(QString::fromStdString(Strings::settings())), &QAction::triggered, this,
            &CalculatorWindow::showSettings);
    menu.addSeparator();
    connect(menu.addAction(QString::fromStdString(Strings::quit())), &QAction::triggered, qApp,
            &QCoreApplication::quit);
    menu.exec(globalPosition);
}

void CalculatorWindow::closeEvent(QCloseEvent* event) {
    // However the window is closed, the application ends and saves as when quitting.
    event->accept();
    QCoreApplication::quit();
}

} // namespace quillet
