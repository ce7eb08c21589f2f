// Writes the drawn face of each model as face-<model>.png, and at twice the resolution as
// face-<model>@2x.png, into the folder given, for looking at them outside the application.
#include "core/model/CalculatorModel.h"
#include "core/settings/MemorySettingsStore.h"
#include "display/CalculatorFace.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

using namespace quillet;

namespace {

constexpr std::array<std::pair<double, const char*>, 2> resolutions{{{1.0, ""}, {2.0, "@2x"}}};

constexpr const char* usage = "usage: quillet-faces [--] FOLDER\n";

} // namespace

int main(int argc, char** argv) {
    // Faces are drawn as a fresh start shows them, whatever the user's settings.
    quillet::MemorySettingsStore store;
    quillet::SettingsStore::setStandard(&store);
    // A folder whose name starts with '-' follows "--"; anything else starting so is an option.
    const std::string_view first = argc > 1 ? argv[1] : "";
    if (argc == 2 && (first == "--help" || first == "-h")) {
        std::fputs(usage, stdout);
        return 0;
    }
    const bool separated = argc == 3 && first == "--";
    if (argc == 2 && first.starts_with('-')) {
        std::fprintf(stderr, "quillet-faces: unknown option %s\n%s", argv[1], usage);
        return 2;
    }
    if (argc != 2 && !separated) {
        std::fputs(usage, stderr);
        return 2;
    }
    const char* folderName = argv[argc - 1];
    // Fonts need an application, a screen does not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt reads no options of its own from a command line it is not given.
    int qtArgc = 1;
    const QGuiApplication application(qtArgc, argv);
    const QDir folder(QString::fromLocal8Bit(folderName));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "quillet-faces: cannot make %s\n", folderName);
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
