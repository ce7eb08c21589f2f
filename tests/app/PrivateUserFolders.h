// Private settings, data and runtime folders in place of the user's: the XDG folders of this
// process (and of Qt's settings) while the object lives, and of the programs a test starts.
#pragma once

#include "support/TemporaryFolder.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>

namespace quillet::test {

class PrivateUserFolders {
public:
    PrivateUserFolders();
    ~PrivateUserFolders();
    PrivateUserFolders(const PrivateUserFolders&) = delete;
    PrivateUserFolders& operator=(const PrivateUserFolders&) = delete;

    std::filesystem::path config() const { return folder_.path() / "config"; }
    std::filesystem::path data() const { return folder_.path() / "data"; }
    std::filesystem::path runtime() const { return folder_.path() / "runtime"; }
    // Where the application keeps its settings under these folders.
    QString settingsFile() const;

    // This process's environment with these folders, on the offscreen platform.
    QProcessEnvironment environment() const;

private:
    static constexpr std::array<const char*, 3> variables{"XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                                          "XDG_RUNTIME_DIR"};

    TemporaryFolder folder_;
    std::array<std::optional<QByteArray>, variables.size()> previous_;
};

} // namespace quillet::test
