/*
 * Points the process's environment variables and Qt's user settings path at folders of the test's
 * own while the object lives. The constructor creates the folders and stores the former values in
 * previous_, from which the destructor restores them. Child processes get the same folders through
 * environment(). The state is process-wide, so objects that overlap must end in reverse order.
 */
#include "PrivateUserFolders.h"

#include <QSettings>
#include <QStandardPaths>

namespace quillet::test {

namespace {

QString qtPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

PrivateUserFolders::PrivateUserFolders() {
    // Paired with variables by index, so both lists must keep the same order.
    const std::array<std::filesystem::path, variables.size()> folders{config(), data(), runtime()};
    for (std::size_t i = 0; i < variables.size(); ++i) {
        std::filesystem::create_directories(folders[i]);
        // An unset variable leaves its entry empty, which tells the destructor to unset it again
        // instead of setting it to an empty string.
        if (qEnvironmentVariableIsSet(variables[i])) {
            previous_[i] = qgetenv(variables[i]);
        }
        qputenv(variables[i], folders[i].string().c_str());
    }
    // The runtime folder must be the user's alone, or Qt refuses it.
    std::filesystem::permissions(runtime(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    // Qt reads the settings folder once per process; this one follows each test's folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qtPath(config()));
}

PrivateUserFolders::~PrivateUserFolders() {
    for (std::size_t i = 0; i < variables.size(); ++i) {
        if (previous_[i]) {
            qputenv(variables[i], *previous_[i]);
        } else {
            qunsetenv(variables[i]);
        }
    }
    // Must follow the loop, because writableLocation() reads the restored XDG_CONFIG_HOME.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QString PrivateUserFolders::settingsFile() const {
    return qtPath(config() / "Quillet" / "Quillet.conf");
}

QProcessEnvironment PrivateUserFolders::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), qtPath(config()));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), qtPath(data()));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), qtPath(runtime()));
    // Lets a child process run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

} // namespace quillet::test
