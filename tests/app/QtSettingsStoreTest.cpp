/*
 * Checks a settings store that keeps its values in a file readable by QSettings in INI format. A
 * test writes through one store and reads back through the same store, a second one over the same
 * file, or plain QSettings, so both the live object and the stored file are covered. The fixture's
 * folders decide where the default store's file is expected, and the blocks inside the tests end
 * one store's life before the next begins.
 */
#include "app/QtSettingsStore.h"

#include "PrivateUserFolders.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace quillet {
namespace {

using Bytes = SettingsStore::Bytes;

class QtSettingsStoreTest : public testing::Test {
protected:
    test::PrivateUserFolders folders;
};

TEST_F(QtSettingsStoreTest, KeepsItsFileUnderTheUsersConfigFolder) {
    const QtSettingsStore store;
    EXPECT_EQ(store.fileName(), folders.settingsFile());
}

TEST_F(QtSettingsStoreTest, ReadsBackEveryKindOfValueInTheNextRun) {
    // Bytes that a text file handles badly: a zero, values above 0x7F, a newline (0x0A) and a
    // double quote (0x22). Reading back less than these seven bytes, or other ones, fails the
    // comparison.
    const Bytes binary{0x00, 0x01, 0x7F, 0x80, 0xFF, 0x0A, 0x22};
    {
        QtSettingsStore store;
        store.setText("model", "hp15c");
        store.setText("umlauts", "Große Zahlen");
        // QSettings writes byte arrays in this very form, so a text that looks like one must be
        // escaped to come back as text.
        store.setText("at", "@ByteArray(not bytes)");
        store.setText("empty", "");
        store.setBoolean("yes", true);
        store.setBoolean("no", false);
        store.setData("state.hp10c", binary);
        store.setData("nothing", {});
    }
    ASSERT_TRUE(QFile::exists(folders.settingsFile()));

    const QtSettingsStore store;
    EXPECT_EQ(store.text("model"), "hp15c");
    EXPECT_EQ(store.text("umlauts"), "Große Zahlen");
    EXPECT_EQ(store.text("at"), "@ByteArray(not bytes)");
    EXPECT_EQ(store.text("empty"), "");
    EXPECT_EQ(store.boolean("yes"), true);
    EXPECT_EQ(store.boolean("no"), false);
    EXPECT_EQ(store.data("state.hp10c"), binary);
    // An empty value is present: an absent one would be nullopt, which does not equal Bytes().
    EXPECT_EQ(store.data("nothing"), Bytes());
}

TEST_F(QtSettingsStoreTest, IsEmptyUntilAnythingIsStoredAlsoInTheNextRun) {
    {
        QtSettingsStore store;
        EXPECT_TRUE(store.isEmpty());
        // A stored false counts as content just as true would.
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
    // Reads the file past the store, so the type seen is the one QSettings finds there.
    QSettings file(folders.settingsFile(), QSettings::IniFormat);
    const QVariant value = file.value("state.hp11c");
    EXPECT_EQ(value.typeId(), QMetaType::QByteArray);
    EXPECT_EQ(value.toByteArray(), QByteArray("nut"));
}

// Expects keys "text", "bytes" and "flag" to be set beforehand. Reading "flag" as text is left
// out, since a boolean does read as text.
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
    // The first store is still alive when the second opens the file, so its destructor cannot be
    // what writes the values.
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
    store.setText("capitals", "True");
    // Only the lowercase word is shown to read as a boolean; "True" stays plain text.
    EXPECT_EQ(store.boolean("capitals"), std::nullopt);
}

} // namespace
} // namespace quillet
