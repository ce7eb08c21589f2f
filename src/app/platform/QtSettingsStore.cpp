#include "app/platform/QtSettingsStore.h"

#include "core/files/AtomicFile.h"
#include "core/files/RegularFile.h"
#include "core/text/Strings.h"

#include <QByteArray>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <filesystem>
#include <string>
#include <utility>

namespace quillet {

namespace {

constexpr char name[] = "Quillet";
// The file has no type for booleans; writing them as these texts reads back the same in this
// run and the next.
constexpr char trueWord[] = "true";
constexpr char falseWord[] = "false";

std::filesystem::path fsPath(const QString& file) {
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

// Empty for no error.
QString message(const std::error_code& error) {
    return error ? QString::fromStdString(error.message()) : QString();
}

// Why the file cannot be used, or no error when it can: a link is followed; a missing file is
// fine.
std::error_code unusable(const std::filesystem::path& file, std::filesystem::path& target) {
    std::error_code error;
    target = AtomicFile::target(file, error);
    if (error) {
        return error;
    }
    return RegularFile::read(target).problem();
}

QString qtName(const std::filesystem::path& file) {
    return QFile::decodeName(file.c_str());
}

// Removes a scratch file and the lock QSettings may have put beside it.
void removeScratch(const std::filesystem::path& scratch) {
    if (!scratch.empty()) {
        std::error_code ignored;
        std::filesystem::remove(scratch, ignored);
        std::filesystem::remove(scratch.string() + ".lock", ignored);
    }
}

bool same(const QVariant& one, const QVariant& other) {
    return one.typeId() == other.typeId() && one == other;
}

std::map<std::string, QVariant> valuesIn(QSettings& settings) {
    std::map<std::string, QVariant> values;
    for (const QString& key : settings.allKeys()) {
        values[key.toStdString()] = settings.value(key);
    }
    return values;
}

} // namespace

QtSettingsStore::QtSettingsStore() : QtSettingsStore(userFileName()) {}

QtSettingsStore::QtSettingsStore(const QString& fileName) : fileName_(fileName) {
    std::filesystem::path target;
    unusable_ = unusable(fsPath(fileName), target);
    if (unusable_) {
        return;
    }
    target_ = target;
    if (std::filesystem::exists(target_)) {
        QSettings file(QFile::decodeName(target_.c_str()), QSettings::IniFormat);
        values_ = valuesIn(file);
    }
}

QtSettingsStore::~QtSettingsStore() {
    sync();
    tell();
}

QString QtSettingsStore::userFileName() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("%1/%1.conf").arg(QLatin1String(name)));
}

QVariant QtSettingsStore::value(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? QVariant() : found->second;
}

void QtSettingsStore::setValue(const std::string& key, const QVariant& value) {
    ownKeys_.insert(key);
    const auto [position, added] = values_.try_emplace(key, value);
    if (added || !same(position->second, value)) {
        position->second = value;
        changed_ = true;
    }
}

std::optional<std::string> QtSettingsStore::text(const std::string& key) const {
    const QVariant found = value(key);
    if (found.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return found.toString().toStdString();
}

std::optional<bool> QtSettingsStore::boolean(const std::string& key) const {
    const auto word = text(key);
    if (word == trueWord) {
        return true;
    }
    if (word == falseWord) {
        return false;
    }
    return std::nullopt;
}

std::optional<SettingsStore::Bytes> QtSettingsStore::data(const std::string& key) const {
    const QVariant found = value(key);
    if (found.typeId() != QMetaType::QByteArray) {
        return std::nullopt;
    }
    const QByteArray bytes = found.toByteArray();
    return Bytes(bytes.begin(), bytes.end());
}

void QtSettingsStore::setText(const std::string& key, const std::string& value) {
    setValue(key, QString::fromStdString(value));
}

void QtSettingsStore::setBoolean(const std::string& key, bool value) {
    setText(key, value ? trueWord : falseWord);
}

void QtSettingsStore::setData(const std::string& key, const Bytes& value) {
    setValue(key, QByteArray(reinterpret_cast<const char*>(value.data()),
                             static_cast<qsizetype>(value.size())));
}

std::optional<QByteArray> QtSettingsStore::formatted(std::error_code& error,
                                                     std::string& differing) const {
    // Files of our own, made fresh, so that no cached copy in this process answers and no link
    // planted beside the settings is written through.
    const auto written = AtomicFile::scratch(target_, {}, error);
    if (error) {
        return std::nullopt;
    }
    {
        QSettings file(qtName(written), QSettings::IniFormat);
        for (const auto& [key, value] : values_) {
            file.setValue(QString::fromStdString(key), value);
        }
    }
    std::optional<QByteArray> bytes;
    std::filesystem::path check;
    const auto read = RegularFile::read(written);
    if (read.status != RegularFile::Status::read) {
        error = read.problem() ? read.problem() : std::make_error_code(std::errc::io_error);
    } else {
        // Read back from a second file, so that no cached copy of the first answers.
        check = AtomicFile::scratch(target_, read.bytes, error);
        if (!error) {
            QSettings again(qtName(check), QSettings::IniFormat);
            differing = firstDiffering(valuesIn(again));
            if (differing.empty()) {
                bytes = QByteArray::fromStdString(read.bytes);
            }
        }
    }
    removeScratch(written);
    removeScratch(check);
    return bytes;
}

std::string QtSettingsStore::firstDiffering(const std::map<std::string, QVariant>& readBack) const {
    for (const std::string& key : ownKeys_) {
        const auto found = readBack.find(key);
        if (found == readBack.end() || !same(found->second, values_.at(key))) {
            return key;
        }
    }
    return {};
}

std::error_code QtSettingsStore::whyNotWritten() const {
    // QSettings does not say: writing about as many bytes finds the reason the system gives (a
    // full disk, a file size limit, a folder that cannot be written).
    std::size_t size = 0;
    for (const auto& [key, value] : values_) {
        size += key.size() + static_cast<std::size_t>(value.toByteArray().size()) * 2 + 16;
    }
    std::error_code error;
    removeScratch(AtomicFile::scratch(target_, std::string(size, '\n'), error));
    return error;
}

QString QtSettingsStore::writeFile() const {
    std::error_code error;
    std::filesystem::create_directories(target_.parent_path(), error);
    if (error) {
        return message(error);
    }
    std::string differing;
    const auto bytes = formatted(error, differing);
    if (bytes) {
        return message(AtomicFile::write(target_, bytes->toStdString()));
    }
    if (!error) {
        // A file cut short reads back different too; the system's reason comes first.
        error = whyNotWritten();
    }
    return error ? message(error) : QString::fromStdString(Strings::settingNotReadBack(differing));
}

void QtSettingsStore::sync() {
    if (target_.empty() || !changed_) {
        return;
    }
    const QString problem = writeFile();
    if (!problem.isEmpty()) {
        if (problem_.isEmpty()) {
            report(problem);
        }
        return;
    }
    changed_ = false;
}

Subscription QtSettingsStore::whenProblem(ProblemHandler handler) {
    handler_ = std::move(handler);
    const int number = ++handlerNumber_;
    tell();
    return Subscription([this, number] {
        if (handlerNumber_ == number) {
            handler_ = nullptr;
        }
    });
}

void QtSettingsStore::report(const QString& reason) {
    problem_ = reason;
    if (handler_) {
        tell();
    }
}

void QtSettingsStore::tell() {
    // Worded only now: the store is made before the settings that choose the language.
    const QString problem = unusable_ ? message(unusable_) : problem_;
    if (problem.isEmpty() || told_) {
        return;
    }
    told_ = true;
    if (handler_) {
        handler_(fileName_, problem);
    } else {
        qWarning().noquote() << QString::fromStdString(
            Strings::settingsNotSavedInfo(fileName_.toStdString(), problem.toStdString()));
    }
}

} // namespace quillet
