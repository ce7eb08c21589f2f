// Starts the calculator: one process per user, the settings file as the store of every shared
// object, the bank of calculators over the Qt services, and the window. --version and --help are
// answered before any of it.
#include "app/accessibility/AccessibleFactory.h"
#include "app/dialogs/ClearMemoryAlert.h"
#include "app/dialogs/ProgramListingWindow.h"
#include "app/dialogs/QtProgramDialogs.h"
#include "app/inspector/InspectorWindow.h"
#include "app/keyboard/KeyboardMonitor.h"
#include "app/keyboard/QuitKey.h"
#include "app/menus/CalculatorActions.h"
#include "app/menus/CalculatorMenus.h"
#include "app/menus/ClipboardActions.h"
#include "app/menus/ProgramActions.h"
#include "app/menus/ROMInstallActions.h"
#include "app/platform/PhotoAssets.h"
#include "app/platform/QtSettingsStore.h"
#include "app/platform/QtTimerService.h"
#include "app/platform/QtTranslations.h"
#include "app/platform/SystemClock.h"
#include "app/startup/CommandLine.h"
#include "app/startup/FirstFrameReport.h"
#include "app/startup/InstanceGuard.h"
#include "app/startup/StartupTokens.h"
#include "app/startup/TerminationSignals.h"
#include "app/view/CalculatorView.h"
#include "app/window/CalculatorWindow.h"
#include "app/window/CompositorWatch.h"
#include "app/window/FirstStartOverlay.h"
#include "app/window/WindowActivation.h"
#include "app/window/WindowShape.h"
#include "core/ProgramInfo.h"
#include "core/calculator/ChangeNotifier.h"
#include "core/calculator/Subscription.h"
#include "core/platform/Platform.h"
#include "core/platform/ResourceFolders.h"
#include "core/settings/AppSettings.h"
#include "core/settings/DisplaySettings.h"
#include "core/settings/FirstStartHint.h"
#include "core/settings/Localization.h"
#include "core/text/Strings.h"
#include "host/CalculatorSession.h"
#include "host/ROMInstaller.h"
#include "nut/ROMSearch.h"
#include "programs/UserPrograms.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtGlobal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

using namespace quillet;

int main(int argc, char** argv) {
    // First, so an opt-in start-up report can also say how much came before main.
    const auto mainStarted = FirstFrameReport::Clock::now();
    const std::vector<std::string> arguments(argc > 1 ? argv + 1 : argv,
                                             argc > 1 ? argv + argc : argv);
    switch (CommandLine::parse(arguments)) {
    case CommandLine::Request::version:
        std::cout << CommandLine::versionLine();
        return 0;
    case CommandLine::Request::help:
        std::cout << CommandLine::usage(
            ResourceFolders::forProcess(argc > 0 ? argv[0] : "").searchOrder());
        return 0;
    case CommandLine::Request::start:
        break;
    }
    // Before Qt's platform takes them out of the environment.
    const StartupTokens startupTokens = StartupTokens::fromEnvironment();
    QApplication::setOrganizationName(QStringLiteral("Quillet"));
    QApplication::setApplicationName(QStringLiteral("Quillet"));
    QApplication::setDesktopFileName(
        QString::fromUtf8(desktopFileId.data(), static_cast<qsizetype>(desktopFileId.size())));
    QApplication application(argc, argv);
    AccessibleFactory::install();

    // From here on a signal to end is a quit like any other, also while starting; a start that
    // is stuck ends all the same.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::received, &application,
                     &QCoreApplication::quit);

    InstanceGuard instance(InstanceGuard::socketPathForUser());
    if (!instance.claim(startupTokens)) {
        return 0;
    }

    QtSettingsStore store;
    SettingsStore::setStandard(&store);
    // Only now, so that its text speaks the language of the settings.
    if (!instance.warning().empty()) {
        std::cerr << instance.warning() << '\n';
    }
    // Before anything is stored: only a store that is still empty means a first start.
    FirstStartHint firstStart(store);
    // Before the first window, so that Qt's own texts speak the interface language from the start.
    const QtTranslations qtTranslations(Localization::shared());

    SystemClock clock;
    QtTimerService timers;
    ChangeNotifier willTerminate;
    // Worked out once; every part that searches or keeps files is handed its folders.
    const ResourceFolders folders = ResourceFolders::forProcess(argv[0]);
    const std::vector<std::filesystem::path> romFolders = folders.searchOrder();
    const ROMSearch firmware(romFolders);
    const Platform platform{
        store, clock, timers, firmware, willTerminate, romFolders, folders.userFolder};
    AppSettings& settings = AppSettings::shared();
    // Continuous memory is also written while running, so that a crash or a kill loses at most
    // one interval; tests shorten it.
    CalculatorSession session(
        platform, settings, [&store] { store.sync(); },
        ContinuousMemorySaver::intervalFrom(std::getenv("QUILLET_SAVE_INTERVAL")));
    session.chooseStartModel();
    CalculatorBank& bank = session.bank();
    QObject::connect(&application, &QCoreApplication::aboutToQuit, [&session] { session.end(); });
    QObject::connect(&application, &QGuiApplication::applicationStateChanged,
                     [&session](auto state) {
                         if (state != Qt::ApplicationActive) {
                             session.didEnterBackground();
                         }
                     });
    PhotoAssets photos(platform.photoFolders);
    UserPrograms userPrograms(platform.userFolder);
    auto* content = new CalculatorView(session, settings, DisplaySettings::shared(),
                                       Localization::shared(), photos);
    CalculatorWindow window(content, DisplaySettings::shared(), Localization::shared(), settings);
    const auto calculators = [&session](const CalculatorModel& model) -> Calculator& {
        return session[model];
    };
    ClearMemoryAlert clearMemoryAlert;
    QtProgramDialogs folderBrowser(&window);
    // A missing ROM file belongs in the user's own folder, the first one searched, and is
    // installed there.
    CalculatorActions actions(
        calculators, clearMemoryAlert, folders.userFolder,
        [&folderBrowser](const std::string& message, const std::filesystem::path& folder) {
            folderBrowser.offerFolder(message, folder);
        });
    ProgramActions programs(bank, settings, userPrograms, content);
    ROMInstallActions romInstall(bank, ROMInstaller(folders.userFolder), &window);
    actions.setROMInstall(romInstall);
    // Queued, so the file manager's drag has ended before any question is asked.
    QObject::connect(
        &window, &CalculatorWindow::fileDropped, &romInstall,
        [&romInstall, &settings](const QString& file) {
            romInstall.install(QFile::encodeName(file).toStdString(), settings.model());
        },
        Qt::QueuedConnection);
    window.setHelpSources({.version = std::string(programVersion),
                           .licence = std::string(programLicence),
                           .resourceFolders = romFolders,
                           .userFolder = platform.userFolder,
                           .settingsFile = store.fileName().toStdString(),
                           .qtVersion = qVersion()});
    new FirstStartOverlay(firstStart, content);
    // Library files the user edited while Quillet was in the background are read afresh.
    QObject::connect(&application, &QGuiApplication::applicationStateChanged,
                     [&userPrograms](auto state) {
                         if (state == Qt::ApplicationActive) {
                             userPrograms.checkForChanges();
                         }
                     });
    ClipboardActions clipboard(window, settings, Localization::shared(), calculators);
    CalculatorMenus menus(settings, Localization::shared(), actions, programs, clipboard);
    window.setMenus(menus);
    // Each companion window is made at its first opening, beside the calculator, and raised
    // at the next.
    const auto present = [](QWidget& companion) {
        companion.show();
        companion.raise();
        companion.activateWindow();
    };
    QPointer<ProgramListingWindow> listingWindow;
    QPointer<InspectorWindow> inspectorWindow;
    QObject::connect(
        &window.applicationActions().programListing(), &QAction::triggered, &window, [&] {
            if (!listingWindow) {
                listingWindow = new ProgramListingWindow(session, Localization::shared(), &window);
                window.placeBeside(*listingWindow, {inspectorWindow.data()});
            }
            present(*listingWindow);
        });
    QObject::connect(&window.applicationActions().inspector(), &QAction::triggered, &window, [&] {
        if (!inspectorWindow) {
            inspectorWindow = new InspectorWindow(session, Localization::shared(), timers, &window);
            window.placeBeside(*inspectorWindow, {listingWindow.data()});
        }
        present(*inspectorWindow);
    });
    const KeyboardMonitor keyboard(window, *content, settings, calculators);
    const QuitKey quitKey(window.quitAction());
    QObject::connect(
        &instance, &InstanceGuard::activationRequested, &window,
        [&window](const StartupTokens& tokens) { WindowActivation::bringForward(window, tokens); });
    QObject::connect(content, &CalculatorView::contextMenuRequested, &window,
                     &CalculatorWindow::showContextMenu);
    // Told once, and without stopping the calculators, when the settings cannot be kept. Only
    // while the window lives: the last save, when the store goes away after it, tells the log.
    const Subscription settingsWarning =
        store.whenProblem([&window](const QString& file, const QString& reason) {
            QTimer::singleShot(0, &window, [&window, file, reason] {
                auto* box =
                    new QMessageBox(QMessageBox::Warning,
                                    QString::fromStdString(translated(Strings::settingsNotSaved)),
                                    QString::fromStdString(Strings::settingsNotSavedInfo(
                                        file.toStdString(), reason.toStdString())),
                                    QMessageBox::Ok, &window);
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->open();
            });
        });
    // Without a compositing manager the corners round the calculator would show black.
    CompositorWatch compositor(window);
    WindowShape shape(
        window, [content] { return content->outline(); }, QGuiApplication::platformName(),
        compositor.isRunning());
    QObject::connect(&compositor, &CompositorWatch::runningChanged, &shape,
                     &WindowShape::setCompositing);
    QObject::connect(content, &CalculatorView::outlineChanged, &shape, &WindowShape::refresh);
    FirstFrameReport::installIfRequested(window, mainStarted);
    window.present();

    return application.exec();
}
