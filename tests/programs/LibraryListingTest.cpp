// Listing a library for the menus reads no memory image, yet must name the same programs as the
// full reading does, and each entry must lead back to its whole program.
#include "programs/LibraryFile.h"
#include "programs/LibraryReader.h"
#include "programs/ProgramLibrary.h"
#include "support/ProgramFixtures.h"
#include "support/SpecialFiles.h"
#include "support/TemporaryFolder.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {
namespace {

using test::NotAFile;
using test::TemporaryFolder;

// All the cases below are read against the 11C layout, so an address line counts as good or bad by
// that model alone.
const ProgramMemory& memory() {
    return ProgramMemory::hp11c();
}

// The texts are handed over byte for byte and some are not valid UTF-8, so they must not be
// re-encoded. Some literals are split after a \x escape because the escape takes in every hex
// digit that follows: unsplit, \xDF before "e" would read as one longer number.
struct LibraryCase {
    const char* description;
    std::string_view text;
};

// Each text has at least one program that reads differently from a neighbour in some way.
constexpr std::array libraries = {
    LibraryCase{"empty", ""},
    LibraryCase{"comments and blank lines only", "HP11C\n\n# a comment\n   \n#PROGRAM 1\n"},
    LibraryCase{"as written, with a listing",
                "HP11C\n\n# comment\n\nPROGRAM 1\nNAME Loan\n\n001  42 21 11    LBL A\n\n"
                "E0  00000000000001\nFE  000000000001FC\nEND\n"},
    LibraryCase{"comments and a step line inside a program",
                "PROGRAM 2\n# inside\nNAME  My   Prog \n002  1\nE1  0000000000abcd\nEND\n"},
    LibraryCase{"a bad line and lines after it",
                "PROGRAM 1\nNAME Bad\nE0  0000000000000G\nE1  00000000000001\nEND\n"
                "PROGRAM 2\nNAME Good\nE0  00000000000002\nEND\n"},
    LibraryCase{"an address the model lacks", "PROGRAM 1\nNAME Far\n10  00000000000001\nEND\n"},
    LibraryCase{"repeated and missing numbers",
                "PROGRAM 2\nNAME A\nEND\nPROGRAM 2\nNAME B\nEND\nprogram 5\nname C\nend\n"
                "PROGRAM x\nNAME Lost\nEND\nPROGRAM\nEND\nPROGRAM +7\nNAME Signed\nEND\n"},
    LibraryCase{"two PROGRAM lines before one END, and no END at the end",
                "PROGRAM 1\nNAME First\nE0  00000000000001\nPROGRAM 3\nNAME Second\nEND\n"
                "PROGRAM 4\nNAME Open\n"},
    LibraryCase{"bytes that are not UTF-8",
                "PROGRAM 1\nNAME Gr\xF6\xDF"
                "e \xE2\x80\nE0  0000000000000\xFF\nEND\nPROGRAM 2\nNAME \xC3\nEND"},
    LibraryCase{"carriage returns and Unicode breaks and spaces",
                "PROGRAM 1\r\nNAME Zins\xC2\xA0und\xE2\x80\x83Tilgung\r\nE0  00000000000001\r\n"
                "END\r\nPROGRAM 2\rNAME Two\xE2\x80\xA8"
                "E1  00000000000002\xC2\x85"
                "END"},
};

// The two values that a listed entry and a fully read program have in common, so that vectors of
// either can be compared.
struct Summary {
    int number;
    std::string title;
    friend bool operator==(const Summary&, const Summary&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Summary.
// Without it a failed comparison would print raw bytes instead of, say, 2 "Good".
void PrintTo(const Summary& summary, std::ostream* out) {
    *out << summary.number << " \"" << summary.title << "\"";
}

// Takes any element with a number and a title(). Order and repeats are kept, so two programs
// numbered 2 must appear twice and in the same places on both sides.
template <typename Program>
std::vector<Summary> summariesOf(const std::vector<Program>& programs) {
    std::vector<Summary> result;
    for (const auto& program : programs) {
        result.push_back({program.number, program.title()});
    }
    return result;
}

TEST(LibraryListingTest, ListsTheSameProgramsAsTheFullReadingAndLeadsBackToEach) {
    for (const auto& c : libraries) {
        SCOPED_TRACE(c.description);
        const TemporaryFolder temporary;
        const auto file = temporary.write("HP11CPrograms.txt", c.text);
        const auto full = LibraryFile::programsIn(c.text, memory());
        const auto listing = LibraryFile::listing(file, memory());
        EXPECT_EQ(summariesOf(listing.entries), summariesOf(full));
        EXPECT_EQ(listing.file, FileIdentity::of(file));
        // The same agreement one level down, on the text alone with no file involved.
        EXPECT_EQ(summariesOf(ProgramLibrary::list(c.text, memory())),
                  summariesOf(ProgramLibrary::parse(c.text, memory())));
        // Each entry leads back to its whole program.
        ASSERT_EQ(listing.entries.size(), full.size());
        for (std::size_t i = 0; i < full.size(); ++i) {
            SCOPED_TRACE(i);
            // Entries are found by position, since numbers may repeat. An empty optional never
            // equals a program, so this also checks that one was found.
            EXPECT_EQ(LibraryFile::program(file, listing, i, memory()), full[i]);
        }
        // One past the last entry must give nothing; for an empty library that is already index 0.
        EXPECT_EQ(LibraryFile::program(file, listing, full.size(), memory()), std::nullopt);
    }
}

// A line, a line break or a space cut in two by the end of a chunk reads as if it came whole.
TEST(LibraryListingTest, ChunksMayEndAnywhere) {
    for (const auto& c : libraries) {
        SCOPED_TRACE(c.description);
        const auto whole = ProgramLibrary::list(c.text, memory());
        // Size 1 parts every pair of bytes, so each CR LF and each multi-byte character is cut.
        // Size 64 passes the shorter texts whole, such as the 42 bytes of the one with the bad
        // address.
        for (const std::size_t size : {1, 2, 3, 5, 64}) {
            SCOPED_TRACE(size);
            // The reader carries unfinished input from one feed to the next, so each size starts
            // with a new one.
            LibraryReader reader(memory(), false);
            for (std::size_t at = 0; at < c.text.size(); at += size) {
                // substr shortens the last piece: 42 bytes in fives end with a piece of 2. The
                // empty text is never fed at all.
                reader.feed(c.text.substr(at, size));
            }
            // Must come before entries(): some texts end in END without a line break, and only
            // this call tells the reader that the line is complete.
            reader.finish();
            EXPECT_EQ(reader.entries(), whole);
        }
    }
}

TEST(LibraryListingTest, AnEntryOfAFileThatChangedSinceLeadsNowhere) {
    const TemporaryFolder temporary;
    // Chosen by position: this must stay a text with exactly one program, as entry 0 is looked up
    // below.
    const auto file = temporary.write("HP11CPrograms.txt", libraries[2].text);
    const auto listing = LibraryFile::listing(file, memory());
    ASSERT_EQ(listing.entries.size(), 1u);

    // Another file put in its place by a rename, with the same bytes.
    const auto other = temporary.write("other.txt", libraries[2].text);
    // The rename replaces the listed file. Both files exist until then, so they cannot share an
    // inode number, as a file deleted and written again might. With equal bytes, only the file's
    // identity can show the change.
    std::filesystem::rename(other, file);
    EXPECT_EQ(LibraryFile::program(file, listing, 0, memory()), std::nullopt);
    std::filesystem::remove(file);
    EXPECT_EQ(LibraryFile::program(file, listing, 0, memory()), std::nullopt);
}

// Opening a pipe for reading normally blocks until a writer comes, so a listing that did so would
// hang this test rather than fail it.
TEST(LibraryListingTest, WhatIsNoFileListsNothingWithoutWaiting) {
    for (const auto thing : {NotAFile::folder, NotAFile::pipe, NotAFile::socket,
                             NotAFile::linkToPipe, NotAFile::linkToNothing}) {
        SCOPED_TRACE(static_cast<int>(thing));
        const TemporaryFolder temporary;
        const auto file = temporary.path() / "HP11CPrograms.txt";
        test::put(thing, file);
        const auto listing = LibraryFile::listing(file, memory());
        EXPECT_TRUE(listing.entries.empty());
        // A listing without entries must still carry the identity found at the path.
        EXPECT_EQ(listing.file, FileIdentity::of(file));
    }
}

} // namespace
} // namespace quillet
