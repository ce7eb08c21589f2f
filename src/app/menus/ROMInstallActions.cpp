/*
 * Takes a file through a check, tests of the destination, up to two questions and the write, and
 * tells in an alert what stopped it. The menu entry leads to chooseAndInstall, which hands the
 * chosen path to install, where the deciding is done. The order there matters: the questions come
 * only once the file and its destination have passed, and the bank is called only after the
 * installer reports the file installed.
 */
#include "app/menus/ROMInstallActions.h"

#include "app/dialogs/QtProgramDialogs.h"
#include "core/model/CalculatorModel.h"
#include "core/text/Strings.h"
#include "host/CalculatorBank.h"

#include <QAction>
#include <QMenu>
#include <utility>

namespace quillet {

namespace {

std::error_code noSuchFile() {
    return std::make_error_code(std::errc::no_such_file_or_directory);
}

} // namespace

ROMInstallActions::ROMInstallActions(CalculatorBank& bank, ROMInstaller installer,
                                     QWidget* dialogParent)
    : ROMInstallActions(bank, std::move(installer),
                        std::make_unique<QtProgramDialogs>(dialogParent)) {}

ROMInstallActions::ROMInstallActions(CalculatorBank& bank, ROMInstaller installer,
                                     std::unique_ptr<ROMInstallDialogs> dialogs)
    : bank_(bank), installer_(std::move(installer)), dialogs_(std::move(dialogs)) {}

ROMInstallActions::~ROMInstallActions() = default;

void ROMInstallActions::addItem(QMenu& menu, const CalculatorModel& model) {
    if (!model.romFile) {
        return;
    }
    // The menu owns the entry, but the connection ends with this object, so an entry that outlives
    // it does nothing.
    QAction* item = menu.addAction(QString::fromStdString(translated(Strings::installROM)));
    // The model the menu was built for, also when the setting moves on meanwhile.
    connect(item, &QAction::triggered, this,
            [this, id = model.id] { chooseAndInstall(CalculatorModel::with(id)); });
}

void ROMInstallActions::chooseAndInstall(const CalculatorModel& model) {
    if (const auto file = dialogs_->chooseFile(Strings::installTitle(model.name))) {
        install(*file, model);
    }
}

// A false result also covers a question answered with no, which raises no alert; the other ways to
// false raise exactly one.
bool ROMInstallActions::install(const std::filesystem::path& file, const CalculatorModel& model) {
    if (!model.romFile) {
        dialogs_->alert(Strings::needsNoROM(model.name), {});
        return false;
    }
    const std::string name = file.filename().string();
    const ROMInstaller::Candidate candidate = ROMInstaller::check(file, model);
    // Each case but none returns, so the code below the switch can rely on a candidate without a
    // problem.
    switch (candidate.problem) {
    case ROMInstaller::Problem::none:
        break;
    case ROMInstaller::Problem::missing:
        dialogs_->alert(Strings::cannotRead(name, noSuchFile().message()), file.string());
        return false;
    case ROMInstaller::Problem::notRegular:
        dialogs_->alert(Strings::cannotRead(name, translated(Strings::notRegularFile)),
                        file.string());
        return false;
    case ROMInstaller::Problem::unreadable:
        dialogs_->alert(Strings::cannotRead(name, candidate.error.message()), file.string());
        return false;
    case ROMInstaller::Problem::notROM:
        dialogs_->alert(Strings::notROM(name), translated(Strings::notROMInfo));
        return false;
    }
    // Nothing is asked about a file that could not be put in place anyway.
    const std::string destination = installer_.destination(model).string();
    // Returning false lets the code below alert and leave in one statement. The destination is
    // captured by reference, so the lambda must not outlive this call.
    const auto failed = [this, &destination](const std::string& why) {
        dialogs_->alert(translated(Strings::installFailed), destination + ": " + why);
        return false;
    };
    if (installer_.folder().empty()) {
        return failed(translated(Strings::noUserFolder));
    }
    if (const std::error_code blocked = installer_.blocked(model)) {
        return failed(blocked.message());
    }
    // The question is put only for a file that would leave the model dark; for the others the &&
    // stops before confirm.
    if (!candidate.switchesOn &&
        !dialogs_->confirm(Strings::staysDark(model.name), translated(Strings::staysDarkInfo),
                           translated(Strings::installAnyway))) {
        return false;
    }
    // Turns true only after a yes, so the installer is told to replace a file only when the user
    // agreed to it.
    bool replace = false;
    if (installer_.isInstalled(model)) {
        if (!dialogs_->confirm(Strings::replaceQuestion(model.name),
                               Strings::replaceInfo(destination), translated(Strings::replace))) {
            return false;
        }
        replace = true;
    }
    const ROMInstaller::Result result = installer_.install(candidate, model, replace);
    switch (result.outcome) {
    case ROMInstaller::Outcome::installed:
        // Reached only after a successful write; the other outcomes leave the bank untouched.
        bank_.rebuild(model);
        return true;
    case ROMInstaller::Outcome::alreadyInstalled:
        // Another program put a file there since the question.
        return failed(std::make_error_code(std::errc::file_exists).message());
    case ROMInstaller::Outcome::noFolder:
        return failed(translated(Strings::noUserFolder));
    case ROMInstaller::Outcome::notRegular:
    case ROMInstaller::Outcome::failed:
        break;
    }
    return failed(result.error.message());
}

} // namespace quillet
