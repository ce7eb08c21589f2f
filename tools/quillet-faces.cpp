// Writes the drawn face of each model as face-<model>.png, and at twice the resolution as
// face-<model>@2x.png, into the folder given, for looking at them outside the application.
#include "core/CalculatorModel.h"
#include "display/CalculatorFace.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <array>
#include <cstdio>
#include <utility>

using namespace quillet;

namespace {

constexpr std::array<std::pair<double, const char*>, 2> resolutions{{{1.0, ""}, {2.0, "@2x"}}};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillet-faces FOLDER\n");
        return 2;
    }
    // Fonts need an application, a screen does not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QGuiApplication application(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "quillet-faces: cannot make %s\n", argv[1]);
        return 1;
    }
    for (const auto& model : CalculatorModel::all()) {
        const CalculatorFace face(model);
        for (const auto& [ratio, suffix] : resolutions) {
            const QString name = QStringLiteral("face-%1%2.png")
                                     .arg(QString::fromStdString(model.id), QString(suffix));
            const QString path = folder.filePath(name);
            if (!face.image(ratio).save(path, "PNG")) {
                std::fprintf(stderr, "quillet-faces: cannot write %s\n", qPrintable(path));
                return 1;
            }
            std::printf("%s\n", qPrintable(path));
        }
    }
    return 0;
}
