#include "app/CalculatorWindow.h"

#include "core/Photo.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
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
        menuBar_ = bar;
        standardMenus_ = new StandardMenus(*bar, localization_);
        connect(&standardMenus_->settingsAction(), &QAction::triggered, this,
                &CalculatorWindow::showSettings);
    } else {
        delete bar;
    }

    connect(container_, &WindowContainerView::closeRequested, qApp, &QCoreApplication::quit);
}

void CalculatorWindow::setMenus(CalculatorMenus& menus) {
    menus_ = &menus;
    connect(&menus, &CalculatorMenus::settingsRequested, this, &CalculatorWindow::showSettings);
    if (menuBar_) {
        menus.installInto(*menuBar_);
    }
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
    if (!menus_) {
        return;
    }
    // Built anew each time, so its texts and states are current.
    QMenu menu(this);
    menus_->fillContextMenu(menu, menuBar_ == nullptr);
    menu.exec(globalPosition);
}

void CalculatorWindow::closeEvent(QCloseEvent* event) {
    // However the window is closed, the application ends and saves as when quitting.
    event->accept();
    QCoreApplication::quit();
}

} // namespace quillet
