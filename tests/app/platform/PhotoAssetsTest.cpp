// Finding the photographs: the folders in order, files that are no image, the empty picture for
// a missing one, the cache, the darkened copy a pressed key shows, and the drawn face that stands
// in for a missing photograph.
#include "app/platform/PhotoAssets.h"

#include "PrivateUserFolders.h"
#include "core/model/CalculatorModel.h"
#include "support/SpecialFiles.h"
#include "support/TemporaryFolder.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace quillet::test {
namespace {

// The two folders have no rank of their own; the order in which a test passes them to PhotoAssets
// decides which is searched first.
class PhotoAssetsTest : public testing::Test {
protected:
    // The whole picture has one colour, so any pixel can stand for it. The default size of 4 by 2
    // differs from the 1 by 1 picture that stands for a missing photograph. Writing a name again
    // replaces the file, which the cache tests rely on.
    void writePhoto(const TemporaryFolder& folder, const std::string& name, QColor colour,
                    QSize size = {4, 2}) {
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
    // The name fits but the content does not decode, so the search must go on to the second folder
    // for hp11c. For hp15c both folders hold a picture and the first one wins.
    first.write("hp11c.png", "no picture in here");
    PhotoAssets photos({first.path(), second.path()});

    EXPECT_EQ(photos.image("hp11c").pixelColor(0, 0), QColor(10, 20, 30));
    EXPECT_EQ(photos.image("hp15c").pixelColor(0, 0), QColor(70, 80, 90));
    EXPECT_EQ(photos.image("hp15c").size(), QSize(4, 2));
}

TEST_F(PhotoAssetsTest, APipeOrALinkToNothingInAPhotosPlaceIsPassedOver) {
    // Opening a pipe for reading can block until something writes to it, so a loader that simply
    // tried to open it could hang here.
    test::put(NotAFile::pipe, first.path() / "hp11c.png");
    test::put(NotAFile::linkToNothing, first.path() / "hp12c.png");
    writePhoto(second, "hp11c", QColor(1, 2, 3));
    writePhoto(second, "hp12c", QColor(4, 5, 6));
    PhotoAssets photos({first.path(), second.path()});

    EXPECT_EQ(photos.image("hp11c").pixelColor(0, 0), QColor(1, 2, 3));
    EXPECT_EQ(photos.image("hp12c").pixelColor(0, 0), QColor(4, 5, 6));
}

TEST_F(PhotoAssetsTest, AMissingPhotoIsAnEmptyPictureThatIsKept) {
    PhotoAssets photos({first.path()});
    // Held as a reference on purpose: the address is compared at the end to show that the same
    // stored picture is returned again.
    const QImage& missing = photos.image("hp16c");
    EXPECT_EQ(missing.size(), QSize(1, 1));
    EXPECT_EQ(qAlpha(missing.pixel(0, 0)), 0);

    // The failed search is remembered too, so a photograph that appears later is not picked up by
    // this object.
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
    // The pressed picture is first asked for after the file is gone. Its size of 4 by 2 shows that
    // it was made from the picture in memory, since a new search would give 1 by 1.
    std::filesystem::remove(first.path() / "hp12c.png");
    EXPECT_EQ(photos.pressedImage("hp12c").size(), QSize(4, 2));
}

TEST_F(PhotoAssetsTest, TellsWhichPhotographsWereFound) {
    writePhoto(first, "hp11c", QColor(10, 20, 30));
    // A file that exists but cannot be decoded must count as not found, just like the absent
    // hp16c.
    first.write("hp15c.png", "no picture in here");
    PhotoAssets photos({first.path()});
    EXPECT_TRUE(photos.hasPhoto("hp11c"));
    EXPECT_FALSE(photos.hasPhoto("hp15c"));
    EXPECT_FALSE(photos.hasPhoto("hp16c"));
}

TEST_F(PhotoAssetsTest, AnInstalledPhotographWinsOverTheDrawnFace) {
    writePhoto(first, "hp11c", QColor(10, 20, 30));
    PhotoAssets photos({first.path()});
    const auto& model = CalculatorModel::hp11c();
    // Equal addresses mean that the photograph itself is handed out, not a scaled copy, whatever
    // pixel ratio is asked for.
    EXPECT_EQ(&photos.picture(model, 2.0), &photos.image("hp11c"));
    EXPECT_EQ(&photos.pressedPicture(model, 2.0), &photos.pressedImage("hp11c"));
}

// The expected pixels are the face's size at ratio 1, 656 by 408, times the ratio: at 1.5 that
// gives 984 by 612.
struct FaceCase {
    const char* model;
    double pixelRatio;
    QSize pixels;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case.
void PrintTo(const FaceCase& c, std::ostream* out) {
    *out << c.model << " at " << c.pixelRatio;
}

class PhotoAssetsFace : public PhotoAssetsTest, public testing::WithParamInterface<FaceCase> {};

TEST_P(PhotoAssetsFace, WithoutAPhotographTheFaceIsDrawnOncePerPixelRatio) {
    PhotoAssets photos({first.path()});
    const auto& model = CalculatorModel::with(GetParam().model);
    const QImage& face = photos.picture(model, GetParam().pixelRatio);
    EXPECT_EQ(face.size(), GetParam().pixels);
    EXPECT_EQ(face.devicePixelRatio(), GetParam().pixelRatio);
    // A point on the body, left of the display.
    const QPoint body(static_cast<int>(60 * GetParam().pixelRatio),
                      static_cast<int>(60 * GetParam().pixelRatio));
    // The point is fixed at 60, 60 in unscaled units and so lies at pixel 90, 90 for ratio 1.5. It
    // must be opaque, which an empty picture would not be.
    EXPECT_EQ(face.pixelColor(body).alpha(), 255);
    EXPECT_EQ(&photos.picture(model, GetParam().pixelRatio), &face);
    // Another ratio needs its own picture, and drawing it must leave the first one where it is,
    // because face is still read below.
    EXPECT_NE(&photos.picture(model, GetParam().pixelRatio + 1), &face);

    const QImage& pressed = photos.pressedPicture(model, GetParam().pixelRatio);
    EXPECT_EQ(pressed.size(), face.size());
    // A pressed face is darkened by the same fixed step of 26 as a photograph, with one level
    // allowed for rounding.
    EXPECT_NEAR(pressed.pixelColor(body).red(), face.pixelColor(body).red() - 26, 1);
    EXPECT_EQ(&photos.pressedPicture(model, GetParam().pixelRatio), &pressed);
}

INSTANTIATE_TEST_SUITE_P(Models, PhotoAssetsFace,
                         testing::Values(FaceCase{"hp10c", 1.0, {656, 408}},
                                         FaceCase{"hp12c", 2.0, {1312, 816}},
                                         FaceCase{"hp16c", 1.5, {984, 612}}),
                         [](const auto& info) {
                             // GoogleTest allows no dot in a test name, so the ratio is put into
                             // words. The model keeps the names distinct.
                             return std::string(info.param.model) +
                                    (info.param.pixelRatio == 1.0 ? "Single" : "Scaled");
                         });

struct DarkeningCase {
    QColor photo;
    QColor pressed;
};

class PhotoAssetsDarkening : public PhotoAssetsTest,
                             public testing::WithParamInterface<DarkeningCase> {};

// The tenth is one of the full range, about 26 of 255, and not of the channel's own value: 200
// becomes 174 and 100 becomes 74.
TEST_P(PhotoAssetsDarkening, LowersEveryChannelByATenthAndKeepsAlpha) {
    writePhoto(first, "hp10c", GetParam().photo);
    PhotoAssets photos({first.path()});
    const QImage& pressed = photos.pressedImage("hp10c");
    ASSERT_EQ(pressed.size(), QSize(4, 2));
    // The last pixel of the 4 by 2 picture is read, so darkening that stopped short of the end
    // would show.
    const QColor found = pressed.pixelColor(3, 1);
    const QColor expected = GetParam().pressed;
    EXPECT_EQ(found.alpha(), expected.alpha());
    // Premultiplied storage rounds half-transparent colours by a step.
    EXPECT_NEAR(found.red(), expected.red(), 2);
    EXPECT_NEAR(found.green(), expected.green(), 2);
    EXPECT_NEAR(found.blue(), expected.blue(), 2);
    // The normal picture must keep its colour, so darkening has to work on a copy.
    EXPECT_EQ(photos.image("hp10c").pixelColor(3, 1).red(), GetParam().photo.red());
}

// The second case covers the lower limit: 26 comes out as exactly 0, and 10 stops at 0 instead of
// wrapping round. The last two check that half and full transparency are kept.
INSTANTIATE_TEST_SUITE_P(Colours, PhotoAssetsDarkening,
                         testing::Values(DarkeningCase{{200, 150, 100}, {174, 124, 74}},
                                         DarkeningCase{{255, 26, 10}, {229, 0, 0}},
                                         DarkeningCase{{200, 100, 60, 128}, {174, 74, 34, 128}},
                                         DarkeningCase{{0, 0, 0, 0}, {0, 0, 0, 0}}));

} // namespace
} // namespace quillet::test
