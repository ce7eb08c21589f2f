// Finds the calculator photographs by name in the resource folders and keeps each for the whole
// run; a name without a readable picture gets an empty image, so the keys and display still work.
#pragma once

#include <QImage>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quillet {

class PhotoAssets {
public:
    // The folders in search order; each is asked for name + ".png".
    explicit PhotoAssets(std::vector<std::filesystem::path> folders);
    PhotoAssets(const PhotoAssets&) = delete;
    PhotoAssets& operator=(const PhotoAssets&) = delete;

    // Loaded at most once per name; 1 × 1 and transparent when no folder has a readable one.
    const QImage& image(const std::string& name);
    // The same photograph darkened as a pressed key shows it, also made once per name.
    const QImage& pressedImage(const std::string& name);

    // Over the folders of this process (ResourceFolders); made on first use, never destroyed.
    static PhotoAssets& shared();

private:
    QImage load(const std::string& name) const;

    std::vector<std::filesystem::path> folders_;
    std::map<std::string, QImage> images_;
    std::map<std::string, QImage> pressedImages_;
};

} // namespace quillet
