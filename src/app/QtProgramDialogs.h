// The program menu's alerts as application-modal message boxes and the name dialog, over a
// parent window.
#pragma once

#include "app/ProgramDialogs.h"

#include <QPointer>
#include <QWidget>

namespace quillet {

class QtProgramDialogs : public ProgramDialogs {
public:
    explicit QtProgramDialogs(QWidget* parent) : parent_(parent) {}

    void alert(const std::string& message, const std::string& info) override;
    bool confirmDelete(const std::string& question, const std::string& info) override;
    std::optional<std::string> askName(const std::string& title,
                                       const std::string& initial) override;
    void beep() override;
    bool openFolder(const std::filesystem::path& folder) override;

private:
    // The window may close before the menu that asks.
    QPointer<QWidget> parent_;
};

} // namespace quillet
