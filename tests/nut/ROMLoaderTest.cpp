/*
 * Checks how a firmware image is found by file name in an ordered list of folders, and how a
 * calculator model is given its image. The fixture tests write small text files of "address:word"
 * lines below a temporary root and hand the folders over in search order; a folder that no test
 * has written to stays a mere path, so searches also pass through folders that do not exist. The
 * same folders then serve ROMSearch, which picks the file by model, while FixedFirmware is tried
 * without any files.
 */
#include "nut/ROMLoader.h"

#include "core/model/CalculatorModel.h"
#include "core/platform/FixedFirmware.h"
#include "nut/ROMSearch.h"
#include "support/SpecialFiles.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

using Image = std::vector<uint16_t>;

class ROMLoaderTest : public testing::Test {
protected:
    // Must stay the first member: members are initialised in order of declaration, and the three
    // paths below are built from root.path().
    test::TemporaryFolder root;
    std::filesystem::path first = root.path() / "first";
    std::filesystem::path second = root.path() / "second";
    std::filesystem::path third = root.path() / "third";
};

TEST_F(ROMLoaderTest, FirstFolderThatYieldsAnImageWins) {
    root.write("second/15c.obj", "0:2\n");
    root.write("third/15c.obj", "0:3\n");
    EXPECT_EQ(ROMLoader::load("15c.obj", {first, second, third}), (Image{2}));

    // The same search now finds a file in the earlier folder, so the result must change from 2 to
    // 1 even though the later files are still there.
    root.write("first/15c.obj", "0:1\n");
    EXPECT_EQ(ROMLoader::load("15c.obj", {first, second, third}), (Image{1}));
}

TEST_F(ROMLoaderTest, FindTellsWhichFileWasTaken) {
    root.write("third/12c.obj", "1:4\n");
    const auto found = ROMLoader::find("12c.obj", {first, second, third});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->file, third / "12c.obj");
    // The line "1:4" puts word 4 at address 1; address 0, which no line gives, is filled with
    // zero.
    EXPECT_EQ(found->image, (Image{0, 4}));
}

TEST_F(ROMLoaderTest, APipeOrAFolderInAFilesPlaceDoesNotStopTheSearch) {
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    // Opening a pipe for reading normally waits for a writer, so a search that simply opened it
    // would hang here instead of moving on.
    test::put(test::NotAFile::pipe, first / "16c.obj");
    test::put(test::NotAFile::folder, second / "16c.obj");
    root.write("third/16c.obj", "0:7\n");
    EXPECT_EQ(ROMLoader::load("16c.obj", {first, second, third}), (Image{7}));
}

TEST_F(ROMLoaderTest, FileWithoutValidLinesDoesNotStopTheSearch) {
    root.write("first/11c.obj", "# nothing here\n\n");
    root.write("second/11c.obj", "\xFF\xFE binary");
    root.write("third/11c.obj", "5:1\n");
    const auto image = ROMLoader::load("11c.obj", {first, second, third});
    ASSERT_TRUE(image);
    // The highest address is 5, so the image holds words 0 to 5, six in all.
    EXPECT_EQ(image->size(), 6u);
}

TEST_F(ROMLoaderTest, OtherModelsFilesAreNotTaken) {
    root.write("first/12c.obj", "0:1\n");
    EXPECT_FALSE(ROMLoader::load("16c.obj", {first, second, third}));
    EXPECT_FALSE(ROMLoader::load("16c.obj", {}));
}

TEST_F(ROMLoaderTest, FolderStandingWhereTheFileShouldBeIsPassedOver) {
    std::filesystem::create_directories(first / "16c.obj");
    root.write("second/16c.obj", "0:7\n");
    EXPECT_EQ(ROMLoader::load("16c.obj", {first, second}), (Image{7}));
}

// The application's firmware: each model's own file, by the model's ROM name, in search order.
TEST_F(ROMLoaderTest, TheSearchGivesEachModelItsOwnFile) {
    root.write("second/11c.obj", "0:11\n");
    root.write("first/16c.obj", "0:16\n");
    root.write("second/16c.obj", "0:99\n");
    const ROMSearch search({first, second, third});
    // The words in the files are hexadecimal: "0:11" loads as 0x11, not as eleven.
    EXPECT_EQ(search.firmware(CalculatorModel::hp11c()), (Image{0x11}));
    EXPECT_EQ(search.firmware(CalculatorModel::hp16c()), (Image{0x16}));
    EXPECT_EQ(search.firmware(CalculatorModel::hp15c()), std::nullopt);
    EXPECT_EQ(search.firmware(CalculatorModel::hp10c()), std::nullopt);
}

TEST(FixedFirmwareTest, GivesAModelOnlyTheImageInstalledForIt) {
    FixedFirmware firmware;
    firmware.install(ModelId::hp12c, Image{1, 2});
    firmware.install(ModelId::hp10c, Image{3});
    EXPECT_EQ(firmware.firmware(CalculatorModel::hp12c()), (Image{1, 2}));
    EXPECT_EQ(firmware.firmware(CalculatorModel::hp11c()), std::nullopt);
    EXPECT_EQ(firmware.firmware(CalculatorModel::hp10c()), std::nullopt)
        << "a model without microcode takes no firmware";
}

} // namespace
} // namespace quillet
