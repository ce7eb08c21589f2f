// The program name filter: what it keeps of typed and pasted text, the 48-character cut, where
// the cursor stays and when it beeps.
#include "app/dialogs/NameFilter.h"

#include <QLineEdit>
#include <QString>
#include <gtest/gtest.h>

namespace quillet {
namespace {

// Checks the name filter at two levels: the static filtered() as a plain function from text to
// text, and a NameFilter attached to a QLineEdit, where the text, the cursor and the number of
// beeps are compared after one insertion.
TEST(NameFilterTest, KeepsLettersOfAnyScriptDigitsAndSpacesOnly) {
    struct Case {
        const char* input;
        const char* kept;
    };
    static constexpr Case cases[] = {
        {"Loan 2", "Loan 2"},
        {"Loan-2", "Loan2"},
        {"Hello!", "Hello"},
        {"Zinsen für Äpfel", "Zinsen für Äpfel"},
        {"Ωμέγα Привет 東京", "Ωμέγα Привет 東京"},
        // A letter outside the basic plane, written as a surrogate pair.
        {"\U0001D400x", "\U0001D400x"},
        {"a\tb\nc", "abc"},
        {"a\u00A0b", "ab"},
        // Digits of other scripts and superscripts are not the digits 0 to 9.
        {"\u0663\u00B2 7", " 7"},
        {"1.5%", "15"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameFilter::filtered(QString::fromUtf8(c.input)).toStdString(), c.kept)
            << c.input;
    }
}

TEST(NameFilterTest, CutsToTheFirst48CharactersAfterFiltering) {
    struct Case {
        QString input;
        QString kept;
    };
    const QString letters60(60, u'a');
    // Each of these letters takes two QChars, so the string is 100 units long and the 48 kept
    // letters fill 96. A cut by QString length would keep only 24.
    const QString wide = QString::fromUtf8("\U0001D400").repeated(50);
    // The third case shows the order: cutting before filtering would spend ten places on hyphens
    // and leave 38 letters.
    const Case cases[] = {
        {letters60, QString(48, u'a')},
        {QString(48, u'b'), QString(48, u'b')},
        {QString("-").repeated(10) + QString(48, u'c'), QString(48, u'c')},
        {wide, QString::fromUtf8("\U0001D400").repeated(48)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameFilter::filtered(c.input), c.kept) << c.input.toStdString();
    }
}

TEST(NameFilterTest, CorrectsTheFieldAtOnceAndBeepsOnlyWhenItChangesSomething) {
    struct Case {
        const char* name;
        QString before;
        int cursor;
        QString inserted;
        QString after;
        int cursorAfter;
        int beeps;
    };
    // The cursor moves back by the characters removed before it. In the mixture, "ab" with the
    // cursor at 1 becomes "a1-2b" with the cursor at 4, and dropping the hyphen gives 3. The 60
    // letters lose twelve characters but cause one beep, since beeps count corrections.
    const Case cases[] = {
        {"a hyphen", "Loan", 4, "-", "Loan", 4, 1},
        {"an exclamation mark", "Loan", 2, "!", "Loan", 2, 1},
        {"60 pasted letters", "", 0, QString(60, u'x'), QString(48, u'x'), 48, 1},
        {"a pasted mixture", "ab", 1, "1-2", "a12b", 3, 1},
        {"a space and a digit", "Loan", 4, " 2", "Loan 2", 6, 0},
        {"an accented letter", "Caf", 3, QString::fromUtf8("é"), QString::fromUtf8("Café"), 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit field(c.before);
        int beeps = 0;
        new NameFilter(field, [&beeps] { ++beeps; });
        field.setCursorPosition(c.cursor);
        // insert() works at the cursor, as typing and pasting do, whereas setText() would replace
        // everything and lose the position under test.
        field.insert(c.inserted);
        EXPECT_EQ(field.text(), c.after);
        EXPECT_EQ(field.cursorPosition(), c.cursorAfter);
        EXPECT_EQ(beeps, c.beeps);
    }
}

} // namespace
} // namespace quillet
