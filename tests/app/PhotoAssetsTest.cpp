// Finding the photographs: the folders in order, files that are no image, the empty picture for
// a missing one, the cache, and the darkened copy a pressed key shows.
#include "app/PhotoAssets.h"

#include "PrivateUserFolders.h"
#include "support/TemporaryFolder.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace quillet::test {
namespace {

class PhotoAssetsTest : public testing::Test {
protected:
    // The default size differs from the 1 by 1 picture given for a missing photo, so a size check
    // alone tells the two apart.
    void writePhoto(const TemporaryFolder& folder, const std::string& name, QColor colour,
                    QSize size = {4, 2}) {
        // This format stores colours without multiplying them by alpha, so a half-transparent
        // colour is written as given.
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        const auto path = folder.path() / (name + ".png");
        ASSERT_TRUE(image.save(QFile::decodeName(path.c_str()), "PNG"));
    }

    PrivateUserFolders userFolders;
    TemporaryFolder first;
    TemporaryFolder second;
};

TEST_F(PhotoAssetsTest, TakesTheFirstFolderThatHoldsAReadablePicture) {
    writePhoto(second, "hp11c", QColor(10, 20, 30));
    writePhoto(second, "hp15c", QColor(40, 50, 60));
    writePhoto(first, "hp15c", QColor(70, 80, 90));
    // This file has the right name but holds text, so the search has to go on to the second
    // folder. hp15c is readable in both, and there the first folder wins.
    first.write("hp11c.png", "no picture in here");
    PhotoAssets photos({first.path(), second.path()});

    EXPECT_EQ(photos.image("hp11c").pixelColor(0, 0), QColor(10, 20, 30));
    EXPECT_EQ(photos.image("hp15c").pixelColor(0, 0), QColor(70, 80, 90));
    EXPECT_EQ(photos.image("hp15c").size(), QSize(4, 2));
}

TEST_F(PhotoAssetsTest, AMissingPhotoIsAnEmptyPictureThatIsKept) {
    PhotoAssets photos({first.path()});
    // The reference is kept to compare addresses below: the same object must come back even after
    // a real photo has appeared under that name.
    const QImage& missing = photos.image("hp16c");
    EXPECT_EQ(missing.size(), QSize(1, 1));
    EXPECT_EQ(qAlpha(missing.pixel(0, 0)), 0);

    writePhoto(first, "hp16c", Qt::white);
    EXPECT_EQ(photos.image("hp16c").size(), QSize(1, 1));
    EXPECT_EQ(&photos.image("hp16c"), &missing);
}

TEST_F(PhotoAssetsTest, EachNameIsLoadedOnce) {
    writePhoto(first, "hp12c", QColor(1, 2, 3));
    PhotoAssets photos({first.path()});
    ASSERT_EQ(photos.image("hp12c").pixelColor(0, 0), QColor(1, 2, 3));
    writePhoto(first, "hp12c", QColor(4, 5, 6));
    EXPECT_EQ(photos.image("hp12c").pixelColor(0, 0), QColor(1, 2, 3));
    // With the file gone, a pressed picture of 4 by 2 can only come from the photo already loaded;
    // a new search would find nothing and give 1 by 1.
    std::filesystem::remove(first.path() / "hp12c.png");
    EXPECT_EQ(photos.pressedImage("hp12c").size(), QSize(4, 2));
}

// A photo's colour and the colour expected while pressed. Each channel drops by about a tenth of
// the full 255, that is 26, and not by a tenth of its own value: 200 becomes 174 and 100 becomes
// 74. It stops at zero, so 26 and 10 both become 0. Alpha stays as it is.
struct DarkeningCase {
    QColor photo;
    QColor pressed;
};

class PhotoAssetsDarkening : public PhotoAssetsTest,
                             public testing::WithParamInterface<DarkeningCase> {};

TEST_P(PhotoAssetsDarkening, LowersEveryChannelByATenthAndKeepsAlpha) {
    writePhoto(first, "hp10c", GetParam().photo);
    PhotoAssets photos({first.path()});
    const QImage& pressed = photos.pressedImage("hp10c");
    ASSERT_EQ(pressed.size(), QSize(4, 2));
    // The last pixel of the 4 by 2 picture, so darkening must have reached the far corner.
    const QColor found = pressed.pixelColor(3, 1);
    const QColor expected = GetParam().pressed;
    EXPECT_EQ(found.alpha(), expected.alpha());
    // Premultiplied storage rounds half-transparent colours by a step.
    EXPECT_NEAR(found.red(), expected.red(), 2);
    EXPECT_NEAR(found.green(), expected.green(), 2);
    EXPECT_NEAR(found.blue(), expected.blue(), 2);
    // Darkening works on a copy: the plain photo must still have its own red afterwards.
    EXPECT_EQ(photos.image("hp10c").pixelColor(3, 1).red(), GetParam().photo.red());
}

INSTANTIATE_TEST_SUITE_P(Colours, PhotoAssetsDarkening,
                         testing::Values(DarkeningCase{{200, 150, 100}, {174, 124, 74}},
                                         DarkeningCase{{255, 26, 10}, {229, 0, 0}},
                                         DarkeningCase{{200, 100, 60, 128}, {174, 74, 34, 128}},
                                         DarkeningCase{{0, 0, 0, 0}, {0, 0, 0, 0}}));

} // namespace
} // namespace quillet::test
