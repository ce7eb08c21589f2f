/*
 * Looks pictures up in maps that are filled on first use: photographs by name, drawn faces by
 * model and resolution, and a darkened twin when one is asked for. Entries are never removed and
 * std::map does not move its elements, so a returned reference stays valid as long as this object.
 * picture and pressedPicture choose between photograph and face through hasPhoto.
 */
#include "app/platform/PhotoAssets.h"

#include "app/view/PhotoKeyFace.h"
#include "core/files/RegularFile.h"
#include "core/model/CalculatorModel.h"
#include "display/CalculatorFace.h"

#include <utility>

namespace quillet {

PhotoAssets::PhotoAssets(std::vector<std::filesystem::path> folders)
    : folders_(std::move(folders)) {}

const QImage& PhotoAssets::image(const std::string& name) {
    auto found = images_.find(name);
    if (found == images_.end()) {
        // A miss is stored as well, so the folders are searched once per name; found_ tells it
        // from a real photograph, even one of 1 × 1.
        std::optional<QImage> loaded = load(name);
        if (loaded) {
            found_.insert(name);
        } else {
            loaded.emplace(1, 1, QImage::Format_ARGB32_Premultiplied);
            loaded->fill(Qt::transparent);
        }
        found = images_.emplace(name, std::move(*loaded)).first;
    }
    return found->second;
}

const QImage& PhotoAssets::pressedImage(const std::string& name) {
    auto found = pressedImages_.find(name);
    if (found == pressedImages_.end()) {
        found = pressedImages_.emplace(name, PhotoKeyFace::darkened(image(name))).first;
    }
    return found->second;
}

bool PhotoAssets::hasPhoto(const std::string& name) {
    // Called for its side effect: the first search for a name settles whether it is in found_.
    image(name);
    return found_.contains(name);
}

const QImage& PhotoAssets::picture(const CalculatorModel& model, double pixelsPerPoint) {
    return hasPhoto(model.image) ? image(model.image) : face(model, pixelsPerPoint);
}

const QImage& PhotoAssets::pressedPicture(const CalculatorModel& model, double pixelsPerPoint) {
    if (hasPhoto(model.image)) {
        return pressedImage(model.image);
    }
    // The ratio is compared exactly: 1.5 and 2.0 give one model two images.
    const FaceKey key{model.id, pixelsPerPoint};
    auto found = pressedFaces_.find(key);
    if (found == pressedFaces_.end()) {
        found =
            pressedFaces_.emplace(key, PhotoKeyFace::darkened(face(model, pixelsPerPoint))).first;
    }
    return found->second;
}

const QImage& PhotoAssets::face(const CalculatorModel& model, double pixelsPerPoint) {
    const FaceKey key{model.id, pixelsPerPoint};
    auto found = faces_.find(key);
    if (found == faces_.end()) {
        found = faces_.emplace(key, CalculatorFace(model).image(pixelsPerPoint)).first;
    }
    return found->second;
}

std::optional<QImage> PhotoAssets::load(const std::string& name) const {
    for (const auto& folder : folders_) {
        // Read here rather than by QImage, which would wait forever on a pipe in a file's place.
        const auto file = RegularFile::read(folder / (name + ".png"));
        // A file that cannot be read or decoded does not end the search: with a broken one in the
        // first folder, a good one in the second is used.
        if (file.status != RegularFile::Status::read) {
            continue;
        }
        QImage found;
        if (found.loadFromData(reinterpret_cast<const uchar*>(file.bytes.data()),
                               static_cast<int>(file.bytes.size()), "PNG")) {
            return found;
        }
    }
    return std::nullopt;
}

} // namespace quillet
