#include "display/GaussianBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace quillet {

namespace {

// Below this a blur moves less than a hundredth of a pixel's worth of colour.
constexpr double smallestRadius = 0.05;

// Alpha, red, green, blue.
constexpr std::size_t channels = 4;

} // namespace

std::vector<float> GaussianBlur::kernel(double radius) {
    if (!(radius >= smallestRadius)) {
        return {1.0F};
    }
    const int reach = static_cast<int>(std::ceil(3.0 * radius));
    std::vector<float> weights(static_cast<std::size_t>(2 * reach + 1));
    double sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        const double weight = std::exp(-(i * i) / (2.0 * radius * radius));
        weights[static_cast<std::size_t>(i + reach)] = static_cast<float>(weight);
        sum += weight;
    }
    for (auto& weight : weights) {
        weight = static_cast<float>(weight / sum);
    }
    return weights;
}

void GaussianBlur::apply(QImage& image, double radius) {
    const std::vector<float> weights = kernel(radius);
    if (weights.size() == 1 || image.isNull()) {
        return;
    }
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    const int width = image.width();
    const int height = image.height();
    const int reach = static_cast<int>(weights.size() / 2);
    const auto rowLength = static_cast<std::size_t>(width) * channels;

    // Rows first into a float buffer, so that the columns read unrounded values. Only the rows
    // and columns that hold colour, and the reach around them, can come out other than
    // transparent; a layer is mostly transparent, so the columns look at no more than that.
    std::vector<float> across(rowLength * static_cast<std::size_t>(height), 0.0F);
    std::vector<bool> rowHasColour(static_cast<std::size_t>(height), false);
    int left = width;
    int right = -1;
    for (int y = 0; y < height; ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        float* target = across.data() + rowLength * static_cast<std::size_t>(y);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = source[x];
            if (pixel == 0) {
                continue;
            }
            rowHasColour[static_cast<std::size_t>(y)] = true;
            left = std::min(left, x);
            right = std::max(right, x);
            const std::array<float, channels> value{
                static_cast<float>(qAlpha(pixel)), static_cast<float>(qRed(pixel)),
                static_cast<float>(qGreen(pixel)), static_cast<float>(qBlue(pixel))};
            // Spread each pixel over its neighbours rather than gathering them, so transparent
            // pixels, the most of a layer, cost nothing.
            const int first = std::max(-reach, -x);
            const int last = std::min(reach, width - 1 - x);
            for (int i = first; i <= last; ++i) {
                const float weight = weights[static_cast<std::size_t>(i + reach)];
                float* out = target + static_cast<std::size_t>(x + i) * channels;
                for (std::size_t c = 0; c < channels; ++c) {
                    out[c] += weight * value[c];
                }
            }
        }
    }
    if (right < 0) {
        return;
    }
    left = std::max(left - reach, 0);
    right = std::min(right + reach, width - 1);
    const auto begin = static_cast<std::size_t>(left) * channels;
    const auto end = static_cast<std::size_t>(right + 1) * channels;

    std::vector<float> sum(rowLength);
    // Rounds to the nearest as std::lround does for the sums, which are never negative, at a
    // fraction of its cost.
    const auto channel = [](float value) {
        return static_cast<int>(std::clamp(static_cast<double>(value), 0.0, 255.0) + 0.5);
    };
    for (int y = 0; y < height; ++y) {
        const int first = std::max(-reach, -y);
        const int last = std::min(reach, height - 1 - y);
        bool reached = false;
        for (int i = first; i <= last && !reached; ++i) {
            reached = rowHasColour[static_cast<std::size_t>(y + i)];
        }
        if (!reached) {
            // Transparent before and after.
            continue;
        }
        std::fill(sum.begin() + static_cast<std::ptrdiff_t>(begin),
                  sum.begin() + static_cast<std::ptrdiff_t>(end), 0.0F);
        for (int i = first; i <= last; ++i) {
            if (!rowHasColour[static_cast<std::size_t>(y + i)]) {
                continue;
            }
            const float weight = weights[static_cast<std::size_t>(i + reach)];
            const float* source = across.data() + rowLength * static_cast<std::size_t>(y + i);
            for (std::size_t k = begin; k < end; ++k) {
                sum[k] += weight * source[k];
            }
        }
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = left; x <= right; ++x) {
            const float* value = sum.data() + static_cast<std::size_t>(x) * channels;
            row[x] =
                qRgba(channel(value[1]), channel(value[2]), channel(value[3]), channel(value[0]));
        }
    }
}

} // namespace quillet
