// Installing a firmware model's ROM file from the program: the menu entry and a file dropped on
// the window. A file is checked first; one that is not a ROM object file is refused, one that
// leaves the model dark and a replacement of an installed file are asked about. Once written,
// the bank builds the model's calculator anew, so it runs at once.
#pragma once

#include "app/dialogs/ROMInstallDialogs.h"
#include "host/ROMInstaller.h"

#include <QObject>
#include <filesystem>
#include <memory>

class QMenu;
class QWidget;

namespace quillet {

class CalculatorBank;
struct CalculatorModel;

class ROMInstallActions : public QObject {
    Q_OBJECT

public:
    // Asks its questions in modal windows over the parent.
    ROMInstallActions(CalculatorBank& bank, ROMInstaller installer, QWidget* dialogParent);
    ROMInstallActions(CalculatorBank& bank, ROMInstaller installer,
                      std::unique_ptr<ROMInstallDialogs> dialogs);
    ~ROMInstallActions() override;

    const ROMInstaller& installer() const { return installer_; }

    // "Install ROM file …" for a firmware model; nothing for the others.
    void addItem(QMenu& menu, const CalculatorModel& model);
    // Asks for a file, then installs it.
    void chooseAndInstall(const CalculatorModel& model);
    // Checks, asks and installs; true when the file was written and the model rebuilt.
    bool install(const std::filesystem::path& file, const CalculatorModel& model);

private:
    CalculatorBank& bank_;
    ROMInstaller installer_;
    std::unique_ptr<ROMInstallDialogs> dialogs_;
};

} // namespace quillet
