// A separable Gaussian blur of a premultiplied image, for the soft shadow and highlight of the
// raised display (Qt offers no blur for painted paths).
#pragma once

#include <QImage>
#include <vector>

namespace quillet {

struct GaussianBlur {
    // Normalised weights from -n to n around the centre, n = ceil(3 × radius); the radius is the
    // standard deviation in pixels. A radius too small to show gives the single weight 1.
    static std::vector<float> kernel(double radius);

    // Blurs an ARGB32 premultiplied image in place; pixels beyond its edges count as transparent.
    static void apply(QImage& image, double radius);
};

} // namespace quillet
