// Finds the calculator photographs by name in the resource folders and keeps each for the whole
// run; where a model has none, its drawn face stands in, made once per resolution.
#pragma once

#include <QImage>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quillet {

struct CalculatorModel;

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
    // Whether a folder holds a readable photograph of this name.
    bool hasPhoto(const std::string& name);

    // What shows the model: its photograph, or without one its face drawn at this many pixels
    // a photo point (the screen's pixel ratio times the window's scale), so it stays sharp.
    const QImage& picture(const CalculatorModel& model, double pixelsPerPoint);
    // The same darkened as a pressed key shows it.
    const QImage& pressedPicture(const CalculatorModel& model, double pixelsPerPoint);

private:
    using FaceKey = std::pair<std::string, double>;

    std::optional<QImage> load(const std::string& name) const;
    const QImage& face(const CalculatorModel& model, double pixelsPerPoint);

    std::vector<std::filesystem::path> folders_;
    std::map<std::string, QImage> images_;
    std::set<std::string> found_;
    std::map<std::string, QImage> pressedImages_;
    std::map<FaceKey, QImage> faces_;
    std::map<FaceKey, QImage> pressedFaces_;
};

} // namespace quillet
