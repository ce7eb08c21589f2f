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

    // Rows first into a float buffer, so that the columns read unrounded values.
    std::vector<float> across(rowLength * static_cast<std::size_t>(height), 0.0F);
    for (int y = 0; y < height; ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        float* target = across.data() + rowLength * static_cast<std::size_t>(y);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = source[x];
            if (pixel == 0) {
                continue;
            }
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

    std::vector<float> sum(rowLength);
    const auto channel = [](float value) {
        return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
    };
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0F);
        const int first = std::max(-reach, -y);
        const int last = std::min(reach, height - 1 - y);
        for (int i = first; i <= last; ++i) {
            const float weight = weights[static_cast<std::size_t>(i + reach)];
            const float* source = across.data() + rowLength * static_cast<std::size_t>(y + i);
            for (std::size_t k = 0; k < rowLength; ++k) {
                sum[k] += weight * source[k];
            }
        }
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const float* value = sum.data() + static_cast<std::size_t>(x) * channels;
            row[x] =
                qRgba(channel(value[1]), channel(value[2]), channel(value[3]), channel(value[0]));
        }
    }
}

} // namespace quillet
