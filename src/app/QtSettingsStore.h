// The settings store of the application: the user's QSettings file in the native format
// (~/.config/Quillet/Quillet.conf), with binary values kept as byte arrays.
#pragma once

#include "core/SettingsStore.h"

#include <QSettings>
#include <QString>

namespace quillet {

class QtSettingsStore : public SettingsStore {
public:
    // The user's file of organisation and application "Quillet".
    QtSettingsStore();
    // Another file in the same format.
    explicit QtSettingsStore(const QString& fileName);

    std::optional<std::string> text(const std::string& key) const override;
    // The file keeps no type for booleans: they are the texts "true" and "false", which also
    // read back as texts.
    std::optional<bool> boolean(const std::string& key) const override;
    std::optional<Bytes> data(const std::string& key) const override;
    bool isEmpty() const override { return settings_.allKeys().isEmpty(); }

    void setText(const std::string& key, const std::string& value) override;
    void setBoolean(const std::string& key, bool value) override;
    void setData(const std::string& key, const Bytes& value) override;

    // Writes what is not on disk yet; the store also does so when it goes away.
    void sync();
    QString fileName() const { return settings_.fileName(); }

private:
    mutable QSettings settings_;
};

} // namespace quillet
