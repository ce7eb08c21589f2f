// The cost of showing a display change: drawing the lit display in each style, as the view does
// once per change, and laying out the glass, the area a change repaints.
#include "BenchApplication.h"
#include "core/lcd/DisplayStyle.h"
#include "core/lcd/LCDContent.h"
#include "core/lcd/Photo.h"
#include "display/LCDDisplay.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

using namespace quillet;
using bench::ensureApplication;

// range(0): 0 the original style, 1 the large one; range(1): 1 one digit and its point, as
// the counting firmware shows, 0 every segment, point and label.
LCDDisplay displayFor(const benchmark::State& state) {
    LCDContent content;
    if (state.range(1) == 1) {
        content.segments[1] = 0x06 | 0x80;
    } else {
        content.segments.fill(0x3FF);
    }
    const DisplayStyle style = state.range(0) == 0 ? DisplayStyle::original : DisplayStyle::large;
    return {content, Photo::lcd(style)};
}

void paint(benchmark::State& state) {
    ensureApplication();
    const LCDDisplay display = displayFor(state);
    // The glass as the view repaints it, at the window's scale of 1.
    const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    const QRect glass = LCDDisplay::glass(display.layout(), 1.0, &device).toAlignedRect();
    QImage image(glass.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(-glass.topLeft());
        display.paint(painter, 1.0);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(paint)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"large", "oneDigit"});

void glass(benchmark::State& state) {
    ensureApplication();
    const LCDDisplay display = displayFor(state);
    const QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        benchmark::DoNotOptimize(LCDDisplay::glass(display.layout(), 1.0, &device));
    }
}
BENCHMARK(glass)->ArgsProduct({{0, 1}, {0}})->ArgNames({"large", "oneDigit"});

} // namespace
