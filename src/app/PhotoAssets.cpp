/*
 * Loads photographs on first request into one map and derives their darkened versions into a
 * second. The references handed out stay valid as more pictures are added, because inserting into
 * a std::map moves no existing entry.
 */
#include "app/PhotoAssets.h"

#include "app/PhotoKeyFace.h"
#include "core/ResourceFolders.h"

#include <QCoreApplication>
#include <QFile>
#include <utility>

namespace quillet {

PhotoAssets::PhotoAssets(std::vector<std::filesystem::path> folders)
    : folders_(std::move(folders)) {}

const QImage& PhotoAssets::image(const std::string& name) {
    auto found = images_.find(name);
    if (found == images_.end()) {
        found = images_.emplace(name, load(name)).first;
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

PhotoAssets& PhotoAssets::shared() {
    // Never destroyed, so nothing torn down at exit can reach a dead object.
    static PhotoAssets* const assets =
        new PhotoAssets(ResourceFolders::forProcess(
                            QCoreApplication::arguments().value(0).toLocal8Bit().constData())
                            .searchOrder());
    return *assets;
}

QImage PhotoAssets::load(const std::string& name) const {
    for (const auto& folder : folders_) {
        const QImage found(QFile::decodeName((folder / (name + ".png")).c_str()));
        // A missing or undecodable file gives a null image, and the search goes on to the next
        // folder.
        if (!found.isNull()) {
            return found;
        }
    }
    QImage empty(1, 1, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    return empty;
}

} // namespace quillet
