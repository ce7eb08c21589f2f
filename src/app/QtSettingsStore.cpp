/*
 * Keeps texts, booleans and byte arrays in one QSettings object. The readers check the type that
 * comes back and answer nullopt when it is not the one asked for, so callers can tell a usable
 * value from a missing or foreign one. Booleans go through the text calls in both directions.
 */
#include "app/QtSettingsStore.h"

#include <QByteArray>
#include <QVariant>

namespace quillet {

namespace {

constexpr char name[] = "Quillet";
// The file has no type for booleans; writing them as these texts reads back the same in this
// run and the next.
constexpr char trueWord[] = "true";
constexpr char falseWord[] = "false";

QString qtKey(const std::string& key) {
    return QString::fromStdString(key);
}

} // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(QSettings::NativeFormat, QSettings::UserScope, name, name) {}

QtSettingsStore::QtSettingsStore(const QString& fileName)
    : settings_(fileName, QSettings::NativeFormat) {}

std::optional<std::string> QtSettingsStore::text(const std::string& key) const {
    const QVariant value = settings_.value(qtKey(key));
    // A missing key gives an invalid QVariant, which fails this test too. So does a line edited by
    // hand to hold an unquoted comma, which QSettings reads as a list.
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString().toStdString();
}

// Only the two exact words count: "1" or "True" gives nullopt, not a guess, and so does a missing
// key.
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
    const QVariant value = settings_.value(qtKey(key));
    if (value.typeId() != QMetaType::QByteArray) {
        return std::nullopt;
    }
    const QByteArray bytes = value.toByteArray();
    return Bytes(bytes.begin(), bytes.end());
}

void QtSettingsStore::setText(const std::string& key, const std::string& value) {
    settings_.setValue(qtKey(key), QString::fromStdString(value));
}

void QtSettingsStore::setBoolean(const std::string& key, bool value) {
    setText(key, value ? trueWord : falseWord);
}

void QtSettingsStore::setData(const std::string& key, const Bytes& value) {
    // QByteArray copies the bytes, so the caller's vector need not live on until they are written.
    settings_.setValue(qtKey(key), QByteArray(reinterpret_cast<const char*>(value.data()),
                                              static_cast<qsizetype>(value.size())));
}

void QtSettingsStore::sync() {
    // QSettings also takes in changes that other processes made to the file.
    settings_.sync();
}

} // namespace quillet
