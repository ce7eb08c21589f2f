// The settings store of the application: the user's settings file in QSettings' INI format
// (~/.config/Quillet/Quillet.conf), with binary values kept as byte arrays. The values are read
// once and kept in memory. A file that is a link is followed to its target. One that cannot be
// used (a pipe, a device, a folder, a link to nothing) is never handed to QSettings, which would
// wait on it or replace it: the store then keeps its values in memory for this run.
//
// QSettings only formats the text. It reports success for a file a full disk cut short, so
// what it writes is read back and compared before it replaces the file, atomically. Only the
// values given to this store are compared: what others put in the file is kept as QSettings reads
// it, also where it does not read back the same (a double that is not a number, a key QSettings
// spells differently on writing), so that it cannot stop every later save.
#pragma once

#include "core/calculator/Subscription.h"
#include "core/settings/SettingsStore.h"

#include <QString>
#include <QVariant>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>

namespace quillet {

class QtSettingsStore : public SettingsStore {
public:
    // Told the file's name and why it cannot be used or written.
    using ProblemHandler = std::function<void(const QString& file, const QString& reason)>;

    // The user's file of organisation and application "Quillet".
    QtSettingsStore();
    // Another file in the same format.
    explicit QtSettingsStore(const QString& fileName);

    std::optional<std::string> text(const std::string& key) const override;
    // The file keeps no type for booleans: they are the texts "true" and "false", which also
    // read back as texts.
    std::optional<bool> boolean(const std::string& key) const override;
    std::optional<Bytes> data(const std::string& key) const override;
    bool isEmpty() const override { return values_.empty(); }

    void setText(const std::string& key, const std::string& value) override;
    void setBoolean(const std::string& key, bool value) override;
    void setData(const std::string& key, const Bytes& value) override;

    // Writes what is not on disk yet, if any value changed; the store also does so when it goes
    // away. What could not be written stays in the store and is tried again next time.
    void sync();
    ~QtSettingsStore() override;
    QtSettingsStore(const QtSettingsStore&) = delete;
    QtSettingsStore& operator=(const QtSettingsStore&) = delete;
    // The file as named, also when it is a link.
    QString fileName() const { return fileName_; }
    // Whether the values live in memory only, because the file cannot be used.
    bool inMemoryOnly() const { return target_.empty(); }

    // The handler hears of the first problem only, once per run: at once when the file could
    // not be used from the start, else when a write first fails. It is asked only while the
    // subscription lives, so that nothing is asked to show it after it is gone. A problem no
    // handler has heard of when the store goes away goes to the log. The subscription ends
    // before the store.
    [[nodiscard]] Subscription whenProblem(ProblemHandler handler);

    // Where QSettings keeps the user's file, worked out without opening it.
    static QString userFileName();

private:
    QVariant value(const std::string& key) const;
    void setValue(const std::string& key, const QVariant& value);
    void report(const QString& reason);
    // Hands the problem to the handler, or to the log without one; once.
    void tell();

    // Why the values did not replace the file; empty when they did.
    QString writeFile() const;
    // The text QSettings writes for the values, checked. Without it, either error says why, or
    // differing names a value that did not read back the same.
    std::optional<QByteArray> formatted(std::error_code& error, std::string& differing) const;
    // The first of the store's own values the file does not give back the same; empty for none.
    std::string firstDiffering(const std::map<std::string, QVariant>& readBack) const;
    std::error_code whyNotWritten() const;

    QString fileName_;
    // The regular file the values go to; empty when there is none.
    std::filesystem::path target_;
    std::map<std::string, QVariant> values_;
    // The keys given a value through this store: the ones a write is checked by.
    std::set<std::string> ownKeys_;
    bool changed_ = false;
    ProblemHandler handler_;
    // Which subscription the handler belongs to.
    int handlerNumber_ = 0;
    // Why the file could not be used from the start.
    std::error_code unusable_;
    // The first write that failed.
    QString problem_;
    bool told_ = false;
};

} // namespace quillet
