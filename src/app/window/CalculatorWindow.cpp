#include "app/window/CalculatorWindow.h"

#include "app/view/CalculatorView.h"
#include "app/view/KeyGrid.h"
#include "app/window/SidePlacement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMoveEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace quillet {

namespace {

// The frame moved the least that puts it inside the area; one too large for it keeps to the
// area's top left, where the window buttons are.
QPoint placedInside(const QRect& frame, const QRect& area) {
    const int x = std::clamp(frame.left(), area.left(),
                             std::max(area.left(), area.right() + 1 - frame.width()));
    const int y = std::clamp(frame.top(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

// The first local file among what is dragged, empty when there is none.
QString firstLocalFile(const QMimeData* data) {
    if (data == nullptr) {
        return {};
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            return url.toLocalFile();
        }
    }
    return {};
}

void showInFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

CalculatorWindow::CalculatorWindow(QWidget* content, DisplaySettings& display,
                                   Localization& localization, AppSettings& settings,
                                   QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::FramelessWindowHint), display_(display),
      localization_(localization), appSettings_(settings),
      placement_(windowPlacementFor(QGuiApplication::platformName().toStdString())),
      container_(new WindowContainerView(content, display.scale(), this)),
      applicationActions_(new ApplicationActions(localization, this)) {
    // Where no compositor blends the window, the transparent parts are drawn black instead.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("Quillet"));
    setCentralWidget(container_);
    setFixedSize(container_->size());
    // A ROM file dropped from the file manager is installed for the model shown.
    setAcceptDrops(true);

    connect(&applicationActions_->settings(), &QAction::triggered, this,
            &CalculatorWindow::showSettings);
    connect(&applicationActions_->keyboard(), &QAction::triggered, this,
            &CalculatorWindow::showKeyboard);
    connect(&applicationActions_->about(), &QAction::triggered, this, &CalculatorWindow::showAbout);
    // The shortcut works with or without a menu bar, whose Quit is this same action.
    addAction(&applicationActions_->quit());

    // A menu bar inside a borderless calculator would be out of place: the window gets one only
    // when the platform shows it elsewhere.
    auto* bar = new QMenuBar(this);
    if (bar->isNativeMenuBar()) {
        setMenuBar(bar);
        menuBar_ = bar;
        standardMenus_ = new StandardMenus(*bar, localization_, *applicationActions_);
    } else {
        delete bar;
    }

    contextMenuKeys_ = new QAction(this);
    // F10 is the menu bar's key elsewhere; a calculator without one opens its menu with it.
    contextMenuKeys_->setShortcuts({QKeySequence(Qt::Key_Menu),
                                    QKeySequence(Qt::SHIFT | Qt::Key_F10),
                                    QKeySequence(Qt::Key_F10)});
    contextMenuKeys_->setShortcutContext(Qt::WindowShortcut);
    addAction(contextMenuKeys_);
    connect(contextMenuKeys_, &QAction::triggered, this,
            &CalculatorWindow::showContextMenuFromKeyboard);

    connect(container_, &WindowContainerView::closeRequested, qApp, &QCoreApplication::quit);
    displayChanges_ = display_.changes().subscribe([this] { showScale(); });
}

void CalculatorWindow::setMenus(CalculatorMenus& menus) {
    menus_ = &menus;
    menus.setProgramListing(applicationActions_->programListing());
    menus.setInspector(applicationActions_->inspector());
    if (menuBar_) {
        menus.installInto(*menuBar_);
        standardMenus_->addHelpMenu();
    }
}

void CalculatorWindow::placeBeside(QWidget& companion,
                                   const std::vector<const QWidget*>& others) const {
    if (placement_ == WindowPlacement::byCompositor || screen() == nullptr) {
        return;
    }
    // Narrowed down to the least its layout takes, a companion still shows its controls and
    // scrolls its tables; covering the calculator would hide the keys it is watched with. A
    // calculator centred on a 1280 pixel screen leaves less than two thirds of the inspector.
    const int frameWidth = companion.frameGeometry().width() - companion.width();
    const int leastWidth =
        companion.minimumSizeHint().expandedTo(companion.minimumSize()).width() + frameWidth;
    std::vector<QRect> taken;
    for (const QWidget* other : others) {
        if (other && other->isVisible()) {
            taken.push_back(other->frameGeometry());
        }
    }
    const QRect place = besideCalculator(frameGeometry(), companion.frameGeometry().size(),
                                         leastWidth, screen()->availableGeometry(), taken);
    companion.move(place.topLeft());
    companion.resize(place.width() - frameWidth, companion.height());
}

void CalculatorWindow::present() {
    // Nothing to restore, and no position to store: what moveEvent() sees there is none the
    // user chose.
    if (placement_ == WindowPlacement::byCompositor) {
        bringToFront();
        return;
    }
    QRect frame(QPoint(), size());
    const auto stored = display_.windowPosition();
    if (stored) {
        frame.moveTopLeft({stored->x, stored->y});
    }
    // Where the user last put it, kept inside the screen under its centre; centred on the
    // screen the first time and when the screen it was on is gone.
    const QScreen* screen = stored ? QGuiApplication::screenAt(frame.center()) : nullptr;
    if (!screen) {
        screen = this->screen();
        if (screen) {
            frame.moveCenter(screen->availableGeometry().center());
        }
    }
    if (screen) {
        move(placedInside(frame, screen->availableGeometry()));
    }
    knownPosition_ = pos();
    show();
    bringToFront();
}

void CalculatorWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // Only a position the window was moved to: placing it, or the window system confirming
    // that, writes nothing.
    if (knownPosition_ && pos() != *knownPosition_) {
        knownPosition_ = pos();
        display_.setWindowPosition({pos().x(), pos().y()});
    }
}

void CalculatorWindow::showScale() {
    const QSize size = KeyGrid::photoSize(display_.scale());
    if (size == this->size()) {
        return;
    }
    // The window grows or shrinks about its centre and stays on its screen.
    QRect frame(QPoint(), size);
    frame.moveCenter(geometry().center());
    container_->setScale(display_.scale());
    setFixedSize(size);
    // A compositor keeps the window where it is and grows it from there.
    if (placement_ == WindowPlacement::byCompositor) {
        return;
    }
    if (const QScreen* screen = this->screen()) {
        move(placedInside(frame, screen->availableGeometry()));
    } else {
        move(frame.topLeft());
    }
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
        settings_ = new SettingsView(display_, localization_, appSettings_, this);
    }
    showInFront(*settings_);
}

void CalculatorWindow::setHelpSources(AboutWindow::Facts facts) {
    aboutFacts_ = std::move(facts);
}

void CalculatorWindow::showKeyboard() {
    if (!aboutFacts_) {
        return;
    }
    if (!keyboard_) {
        keyboard_ = new KeyboardWindow(appSettings_, localization_, this);
    }
    showInFront(*keyboard_);
}

void CalculatorWindow::showAbout() {
    if (!aboutFacts_) {
        return;
    }
    if (!about_) {
        about_ = new AboutWindow(*aboutFacts_, localization_, this);
    }
    showInFront(*about_);
}

void CalculatorWindow::showContextMenu(const QPoint& globalPosition) {
    if (!menus_) {
        return;
    }
    // Built anew each time, so its texts and states are current.
    QMenu menu(this);
    menus_->fillContextMenu(menu, menuBar_ ? nullptr : applicationActions_);
    menu.exec(globalPosition);
}

void CalculatorWindow::showContextMenuFromKeyboard() {
    if (!menus_) {
        return;
    }
    QMenu menu(this);
    menus_->fillContextMenu(menu, menuBar_ ? nullptr : applicationActions_);
    const QList<QAction*> entries = menu.actions();
    if (!entries.isEmpty()) {
        // Chosen once the menu shows; a menu that is not yet shown forgets it.
        QTimer::singleShot(0, &menu,
                           [&menu, first = entries.first()] { menu.setActiveAction(first); });
    }
    // Over the upper part of the calculator, where the display is.
    menu.exec(mapToGlobal(QPoint(width() / 4, height() / 4)));
}

void CalculatorWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (auto* view = findChild<CalculatorView*>()) {
            view->focusDisplay();
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void CalculatorWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!firstLocalFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void CalculatorWindow::dropEvent(QDropEvent* event) {
    const QString file = firstLocalFile(event->mimeData());
    if (file.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    emit fileDropped(file);
}

void CalculatorWindow::closeEvent(QCloseEvent* event) {
    // However the window is closed, the application ends and saves as when quitting.
    event->accept();
    QCoreApplication::quit();
}

} // namespace quillet
