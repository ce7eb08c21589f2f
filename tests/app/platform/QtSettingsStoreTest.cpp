/*
 * Exercises QtSettingsStore against real files in private user folders, so what a store writes can
 * be read back by a second store, by QSettings directly or from the file system. A store saves on
 * sync() and again when it is destroyed, which is why many tests put the writing store in an inner
 * block and look at the file only after that block ends. Failures are provoked with odd file
 * types, a file size limit and a key that QSettings respells. They are observed through a Heard
 * filled by listener(), or through Qt's log when no handler is subscribed.
 */
#include "app/platform/QtSettingsStore.h"

#include "PrivateUserFolders.h"
#include "core/text/Strings.h"
#include "support/FileContents.h"
#include "support/FileSizeLimit.h"
#include "support/SpecialFiles.h"

#include <QFile>
#include <QSettings>
#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace quillet {
namespace {

using test::bytesOf;
using test::entriesOf;

using Bytes = SettingsStore::Bytes;

class QtSettingsStoreTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture for every test, so no settings file carries over from one
    // test to the next.
    test::PrivateUserFolders folders;
};

TEST_F(QtSettingsStoreTest, KeepsItsFileUnderTheUsersConfigFolder) {
    const QtSettingsStore store;
    EXPECT_EQ(store.fileName(), folders.settingsFile());
}

// What the store's problem handler heard.
struct Heard {
    int times = 0;
    QString file;
    QString reason;
};

// The handler keeps a reference, so the Heard must outlive the subscription. A later call
// overwrites file and reason, and only the count shows that there was more than one.
QtSettingsStore::ProblemHandler listener(Heard& heard) {
    return [&heard](const QString& file, const QString& reason) {
        ++heard.times;
        heard.file = file;
        heard.reason = reason;
    };
}

TEST_F(QtSettingsStoreTest, AFileThatCannotBeUsedIsLeftAloneAndTheValuesLiveInMemory) {
    struct Case {
        const char* description;
        test::NotAFile thing;
        std::string reason;
    };
    // The folder's reason is the system's own error text, while the other four come from the
    // application's strings.
    const std::array cases = {
        Case{"a pipe", test::NotAFile::pipe, translated(Strings::notRegularFile)},
        Case{"a socket", test::NotAFile::socket, translated(Strings::notRegularFile)},
        Case{"a link to a pipe", test::NotAFile::linkToPipe, translated(Strings::notRegularFile)},
        Case{"a link to nothing", test::NotAFile::linkToNothing, translated(Strings::danglingLink)},
        Case{"a folder", test::NotAFile::folder,
             std::make_error_code(std::errc::is_a_directory).message()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        // These folders take over from the fixture's for this round, so a case never meets the odd
        // file of the one before.
        const test::PrivateUserFolders own;
        const auto file = std::filesystem::path(own.settingsFile().toStdString());
        std::filesystem::create_directories(file.parent_path());
        test::put(c.thing, file);
        // symlink_status does not follow links, so a link that was replaced by a regular file
        // would show up as a changed type.
        const auto typeBefore = std::filesystem::symlink_status(file).type();
        const auto entriesBefore = entriesOf(file.parent_path());
        Heard heard;
        {
            QtSettingsStore store;
            EXPECT_TRUE(store.inMemoryOnly());
            store.setText("model", "hp15c");
            store.setData("state.hp10c", {1, 2});
            // Nobody is listening during this sync. The problem must still reach the handler that
            // subscribes afterwards.
            store.sync();
            EXPECT_EQ(store.text("model"), "hp15c");
            EXPECT_EQ(store.data("state.hp10c"), (Bytes{1, 2}));
            // Declared after the store and therefore destroyed before it, so nothing that happens
            // in the store's destructor is counted in heard.
            const auto listening = store.whenProblem(listener(heard));
            store.sync();
        }
        // Subscribing and the sync after it may produce one report between them, not one each.
        EXPECT_EQ(heard.times, 1);
        EXPECT_EQ(heard.file, own.settingsFile());
        EXPECT_EQ(heard.reason.toStdString(), c.reason);
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), typeBefore);
        EXPECT_EQ(entriesOf(file.parent_path()), entriesBefore);
    }
}

TEST_F(QtSettingsStoreTest, ALinkedFileIsUpdatedWhereItPoints) {
    const auto file = std::filesystem::path(folders.settingsFile().toStdString());
    const auto real = std::filesystem::path(folders.config()) / "dotfiles" / "Quillet.conf";
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::create_directories(real.parent_path());
    // QSettings treats keys of the [General] section as having no group, so this line is read as
    // plain "language".
    std::ofstream(real) << "[General]\nlanguage=german\n";
    std::filesystem::create_symlink(real, file);
    {
        QtSettingsStore store;
        EXPECT_FALSE(store.inMemoryOnly());
        EXPECT_EQ(store.text("language"), "german");
        store.setText("model", "hp16c");
    }
    // Renaming a new file over the link itself would have turned it into a regular file and left
    // the target stale.
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(QtSettingsStore().text("model"), "hp16c");
    // Opens the target by its own path, which proves that the value did not merely land at the
    // link's place.
    QSettings direct(QString::fromStdString(real.string()), QSettings::IniFormat);
    EXPECT_EQ(direct.value("model").toString(), QStringLiteral("hp16c"));
}

TEST_F(QtSettingsStoreTest, AWriteThatFailsIsToldOnceWithItsReasonAndTheValuesStay) {
    QtSettingsStore store;
    Heard heard;
    const auto listening = store.whenProblem(listener(heard));
    store.setText("model", "hp12c");
    store.sync();
    // The baseline has to be a good write. Otherwise the later check that the file kept its old
    // content would prove nothing.
    ASSERT_EQ(heard.times, 0);

    const Bytes memory(4096, 0x5A);
    {
        // 4096 bytes cannot fit into a file of at most 512, so both syncs in this block fail. The
        // limit ends with the block.
        const test::FileSizeLimit limit(512);
        store.setData("state.hp15c", memory);
        store.sync();
        // A second value makes the store try again and fail again, and the count below must still
        // be 1.
        store.setData("state.hp16c", memory);
        store.sync();
    }

    EXPECT_EQ(heard.times, 1);
    EXPECT_EQ(heard.file, folders.settingsFile());
    EXPECT_EQ(heard.reason.toStdString(), std::strerror(EFBIG));
    EXPECT_EQ(store.data("state.hp15c"), memory);
    EXPECT_EQ(store.text("model"), "hp12c");
    // The file is as the last good write left it, not cut short.
    {
        // A separate store sees only what is in the file, whereas the first one also holds the
        // unsaved values in memory.
        const QtSettingsStore onDisk;
        EXPECT_EQ(onDisk.text("model"), "hp12c");
        EXPECT_FALSE(onDisk.data("state.hp15c"));
    }
    // With room again, what could not be written reaches the file.
    store.sync();
    // No value was set since the failure, so the store must have remembered by itself that it
    // still had something to write.
    EXPECT_EQ(QtSettingsStore().data("state.hp16c"), memory);
    EXPECT_EQ(heard.times, 1);
}

// Qt's log while it lives.
class LoggedMessages {
public:
    // Installing a handler returns the one it replaces, kept here for the destructor. The lines
    // are cleared because they are static and would still hold those of an earlier instance.
    LoggedMessages() : previous_(qInstallMessageHandler(&LoggedMessages::take)) { lines_.clear(); }
    ~LoggedMessages() { qInstallMessageHandler(previous_); }
    // A copy would put the previous handler back a second time, possibly while the original is
    // still meant to be logging.
    LoggedMessages(const LoggedMessages&) = delete;
    LoggedMessages& operator=(const LoggedMessages&) = delete;

    // Matches a whole message, not a part of one.
    bool contains(const std::string& line) const {
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }

private:
    // Qt takes a plain function pointer without a context argument, so this must be static and so
    // must the list it fills. Messages are not passed on to the previous handler.
    static void take(QtMsgType, const QMessageLogContext&, const QString& message) {
        lines_.push_back(message.toStdString());
    }

    static inline std::vector<std::string> lines_;
    QtMessageHandler previous_;
};

TEST_F(QtSettingsStoreTest, AListenerIsAskedOnlyWhileItsSubscriptionLives) {
    // The key with the doubled slash cannot be read back under its own name, which makes any save
    // of it a reported problem.
    const std::string expected = Strings::settingsNotSavedInfo(
        folders.settingsFile().toStdString(), Strings::settingNotReadBack("group//key"));
    Heard ended;
    {
        const LoggedMessages log;
        {
            QtSettingsStore store;
            { const auto listening = store.whenProblem(listener(ended)); }
            // As when the application ends: what shows the warning is gone before the last save.
            store.setText("group//key", "value");
        }
        EXPECT_EQ(ended.times, 0);
        EXPECT_TRUE(log.contains(expected));
    }

    // Ending an earlier subscription leaves a later handler listening, and nothing is logged.
    const LoggedMessages log;
    // Declared before the store, like ended above, so that the handler's reference stays valid for
    // as long as it could be called.
    Heard later;
    QtSettingsStore store;
    auto earlier = store.whenProblem(listener(ended));
    const auto listening = store.whenProblem(listener(later));
    // The second subscription has already taken over, so a reset that simply cleared the store's
    // handler would silence the wrong listener.
    earlier.reset();
    store.setText("group//key", "value");
    store.sync();
    EXPECT_EQ(ended.times, 0);
    EXPECT_EQ(later.times, 1);
    EXPECT_FALSE(log.contains(expected));
}

TEST_F(QtSettingsStoreTest, AForeignValueThatDoesNotReadBackTheSameStopsNoSave) {
    struct Case {
        const char* description;
        const char* line;
        // Whether the next run still finds a value under "odd"; QSettings itself loses one
        // under a key it spells differently.
        bool kept;
    };
    // A NaN is unequal even to itself, so comparing all values after a write would report a
    // failure that is none. The second line does the same with a key that changes its spelling.
    // Neither was set through the store, so neither may count against a save.
    static constexpr std::array cases = {
        Case{"a double that is not a number", R"(odd=@Variant(\0\0\0\x6\x7f\xf8\0\0\0\0\0\0))",
             true},
        Case{"a key that is written back under another name", R"(odd\\=1)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const test::PrivateUserFolders own;
        const auto file = std::filesystem::path(own.settingsFile().toStdString());
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "[General]\n" << c.line << "\nlanguage=german\n";
        Heard heard;
        // The second round starts from the file that the first one rewrote, with the foreign value
        // already passed through QSettings once. The model differs between rounds, so both really
        // have to write.
        for (const char* model : {"hp15c", "hp16c"}) {
            QtSettingsStore store;
            const auto listening = store.whenProblem(listener(heard));
            store.setText("model", model);
            store.setData("state.hp11c", {1, 2, 3});
            store.sync();
            EXPECT_EQ(QtSettingsStore().text("model"), std::string(model));
        }
        // Counts over both rounds, since heard is declared outside the loop.
        EXPECT_EQ(heard.times, 0) << heard.reason.toStdString();
        const QtSettingsStore next;
        EXPECT_EQ(next.text("language"), "german");
        EXPECT_EQ(next.data("state.hp11c"), (Bytes{1, 2, 3}));
        // Kept for whoever put it there.
        const QVariant odd = QSettings(own.settingsFile(), QSettings::IniFormat).value("odd");
        // Only the key's presence is checked, as comparing a NaN with itself would fail.
        EXPECT_EQ(odd.isValid(), c.kept);
    }
}

TEST_F(QtSettingsStoreTest, AValueThatDoesNotReadBackIsNamedAsTheReason) {
    QtSettingsStore store;
    Heard heard;
    const auto listening = store.whenProblem(listener(heard));
    // QSettings reads this key back as "group/key".
    store.setText("group//key", "value");
    store.sync();
    EXPECT_EQ(heard.times, 1);
    // The reason names the key as the caller spelled it, not as QSettings returns it.
    EXPECT_EQ(heard.reason.toStdString(), Strings::settingNotReadBack("group//key"));
}

TEST_F(QtSettingsStoreTest, AFailedWriteNeverGoesThroughALinkBesideTheFile) {
    enum class Failure { fileSizeLimit, notReadBack };
    struct Case {
        const char* description;
        Failure failure;
    };
    static constexpr std::array cases = {
        Case{"a file size limit", Failure::fileSizeLimit},
        Case{"a value that does not read back", Failure::notReadBack},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const test::PrivateUserFolders own;
        const auto file = std::filesystem::path(own.settingsFile().toStdString());
        const auto folder = file.parent_path();
        // Lies outside the settings folder, so the folder listing cannot reveal a change to it.
        // Its content is compared instead.
        const auto victim = own.config() / "victim";
        std::filesystem::create_directories(folder);
        std::ofstream(victim) << "untouched";
        {
            // Creates the settings file first, so that the listing taken below already includes
            // it.
            QtSettingsStore store;
            store.setText("model", "hp12c");
        }
        // Names a scratch file beside the settings might take.
        const std::array planted = {folder / ".Quillet.conf.probe", folder / ".Quillet.conf.tmp"};
        for (const auto& link : planted) {
            // Opening one of these names for writing would follow the link and overwrite the
            // victim.
            std::filesystem::create_symlink(victim, link);
        }
        // Taken after planting, so a missing link and a leftover scratch file both make the later
        // comparison fail.
        const auto entriesBefore = entriesOf(folder);

        Heard heard;
        {
            QtSettingsStore store;
            const auto listening = store.whenProblem(listener(heard));
            if (c.failure == Failure::fileSizeLimit) {
                // Ends with this branch, before the store is destroyed, so the save in the
                // destructor has room again.
                const test::FileSizeLimit limit(512);
                store.setData("state.hp15c", Bytes(4096, 0x5A));
                store.sync();
            } else {
                store.setText("group//key", "value");
                store.sync();
            }
        }

        EXPECT_EQ(heard.times, 1);
        EXPECT_EQ(bytesOf(victim), "untouched");
        EXPECT_EQ(entriesOf(folder), entriesBefore);
        for (const auto& link : planted) {
            // Does not follow the link, so a link swapped for a regular file is caught even though
            // its name is still there.
            EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
        }
    }
}

TEST_F(QtSettingsStoreTest, NothingIsWrittenWhileNoValueChanges) {
    struct Case {
        const char* description;
        // A plain function pointer is enough because the lambdas capture nothing, and it lets the
        // table be constexpr.
        void (*again)(QtSettingsStore&);
    };
    static constexpr std::array cases = {
        Case{"nothing set", [](QtSettingsStore&) {}},
        Case{"the same text set again",
             [](QtSettingsStore& store) { store.setText("model", "hp15c"); }},
        Case{"the same boolean set again",
             [](QtSettingsStore& store) { store.setBoolean("flag", true); }},
        Case{"the same bytes set again",
             [](QtSettingsStore& store) {
                 store.setData("state.hp15c", {7, 8});
             }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        const test::PrivateUserFolders own;
        const auto file = std::filesystem::path(own.settingsFile().toStdString());
        struct stat before {};
        {
            QtSettingsStore store;
            store.setText("model", "hp15c");
            store.setBoolean("flag", true);
            store.setData("state.hp15c", {7, 8});
            store.sync();
            // Taken after the first sync, so the write that creates the file is not counted.
            ASSERT_EQ(::stat(file.c_str(), &before), 0);
            c.again(store);
            store.sync();
            // And once more for the last write when the store goes away.
            c.again(store);
        }
        {
            // A store that has just loaded the file must also recognise the values as unchanged,
            // although it never set them itself.
            QtSettingsStore next;
            c.again(next);
        }

        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        // Every write renames a new file into place.
        EXPECT_EQ(after.st_ino, before.st_ino);
        // The file system may give a freed inode number to a new file, so an equal number alone
        // does not rule out a write. The times close that gap.
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
}

TEST_F(QtSettingsStoreTest, ReadsBackEveryKindOfValueInTheNextRun) {
    // Has a zero, both sides of the 0x7F to 0x80 step and 0xFF, so cutting at a zero or mangling
    // high bytes would show.
    const Bytes binary{0x00, 0x01, 0x7F, 0x80, 0xFF, 0x0A, 0x22};
    {
        QtSettingsStore store;
        store.setText("model", "hp15c");
        store.setText("umlauts", "Große Zahlen");
        // QSettings uses this very notation for byte arrays in INI files, so the text must be
        // escaped on writing or it would come back as bytes.
        store.setText("at", "@ByteArray(not bytes)");
        store.setText("empty", "");
        store.setBoolean("yes", true);
        store.setBoolean("no", false);
        store.setData("state.hp10c", binary);
        store.setData("nothing", {});
    }
    // Stops here if nothing was saved, instead of failing on every value below.
    ASSERT_TRUE(QFile::exists(folders.settingsFile()));

    const QtSettingsStore store;
    EXPECT_EQ(store.text("model"), "hp15c");
    EXPECT_EQ(store.text("umlauts"), "Große Zahlen");
    EXPECT_EQ(store.text("at"), "@ByteArray(not bytes)");
    // An empty text is a value of its own: a missing one would be nullopt, which is not equal to
    // "". The same holds for the empty bytes under "nothing".
    EXPECT_EQ(store.text("empty"), "");
    EXPECT_EQ(store.boolean("yes"), true);
    EXPECT_EQ(store.boolean("no"), false);
    EXPECT_EQ(store.data("state.hp10c"), binary);
    EXPECT_EQ(store.data("nothing"), Bytes());
}

TEST_F(QtSettingsStoreTest, IsEmptyUntilAnythingIsStoredAlsoInTheNextRun) {
    {
        QtSettingsStore store;
        EXPECT_TRUE(store.isEmpty());
        // Even false counts as something stored.
        store.setBoolean("yes", false);
        EXPECT_FALSE(store.isEmpty());
    }
    EXPECT_FALSE(QtSettingsStore().isEmpty());
    // A file holding only a group header stores nothing.
    const QString other = QString::fromStdString((folders.config() / "other.conf").string());
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\n");
    }
    EXPECT_TRUE(QtSettingsStore(other).isEmpty());
}

TEST_F(QtSettingsStoreTest, StoresBinaryValuesAsByteArraysInTheFile) {
    {
        QtSettingsStore store;
        store.setData("state.hp11c", {'n', 'u', 't'});
    }
    QSettings file(folders.settingsFile(), QSettings::IniFormat);
    const QVariant value = file.value("state.hp11c");
    // Pins the type in the file, which a round trip through the store alone would not show.
    EXPECT_EQ(value.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(value.toByteArray(), QByteArray("nut"));
}

// Expects "text", "bytes" and "flag" to be set and "missing" not to be. Reading "flag" as text is
// left out on purpose: a boolean does read as text.
void expectOnlyTheStoredTypes(const SettingsStore& store) {
    EXPECT_EQ(store.boolean("text"), std::nullopt);
    EXPECT_EQ(store.data("text"), std::nullopt);
    EXPECT_EQ(store.text("bytes"), std::nullopt);
    EXPECT_EQ(store.boolean("bytes"), std::nullopt);
    EXPECT_EQ(store.data("flag"), std::nullopt);
    EXPECT_EQ(store.text("missing"), std::nullopt);
    EXPECT_EQ(store.boolean("missing"), std::nullopt);
    EXPECT_EQ(store.data("missing"), std::nullopt);
}

TEST_F(QtSettingsStoreTest, AValueOfAnotherTypeReadsAsAbsent) {
    QtSettingsStore store;
    store.setText("text", "original");
    store.setData("bytes", {1, 2, 3});
    store.setBoolean("flag", true);
    // The second store reads the file, so the values must be there before it is made.
    store.sync();

    {
        SCOPED_TRACE("by the store that wrote them");
        expectOnlyTheStoredTypes(store);
    }
    {
        SCOPED_TRACE("by another store over the same file");
        expectOnlyTheStoredTypes(QtSettingsStore());
    }
}

TEST_F(QtSettingsStoreTest, ABooleanIsTheSameAsItsTextInTheFile) {
    QtSettingsStore store;
    store.setBoolean("flag", false);
    store.setText("word", "true");
    EXPECT_EQ(store.text("flag"), "false");
    EXPECT_EQ(store.boolean("word"), true);
    // Only the exact lower-case word counts as a boolean.
    store.setText("capitals", "True");
    EXPECT_EQ(store.boolean("capitals"), std::nullopt);
}

} // namespace
} // namespace quillet
