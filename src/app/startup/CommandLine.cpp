/*
 * Sorts the arguments into one of three requests and builds the texts that answer two of them. The
 * functions keep no state and print nothing; the usage text takes its file names from the
 * calculator models, so it follows that list.
 */
#include "app/startup/CommandLine.h"

#include "core/ProgramInfo.h"
#include "core/model/CalculatorModel.h"

namespace quillet {

CommandLine::Request CommandLine::parse(const std::vector<std::string>& arguments) {
    for (const auto& argument : arguments) {
        // Arguments are compared whole and in order: "--help --version" asks for help, while
        // "--version=1" matches nothing and starts the window.
        if (argument == "--version") {
            return Request::version;
        }
        if (argument == "--help" || argument == "-h") {
            return Request::help;
        }
    }
    return Request::start;
}

std::string CommandLine::versionLine() {
    return "quillet " + std::string(programVersion) + "\n";
}

std::string CommandLine::usage(const std::vector<std::filesystem::path>& resourceFolders) {
    std::string roms;
    std::string photos;
    for (const auto& model : CalculatorModel::all()) {
        // A model without a ROM file name still adds its photograph below.
        if (const auto fileName = model.romFileName()) {
            // The separator goes before every name but the first, so no comma trails.
            roms += (roms.empty() ? "" : ", ") + *fileName;
        }
        photos += (photos.empty() ? "" : ", ") + model.image + ".png";
    }
    std::string text = "usage: quillet [--version | --help] [Qt options such as -platform NAME]\n"
                       "Shows the calculator window; starting it again while it runs brings that\n"
                       "window to the front. The ROM object files " +
                       roms + "\nand the photographs " + photos +
                       "\nare looked up in these folders, in this order:\n";
    for (const auto& folder : resourceFolders) {
        text += "  " + folder.string() + "\n";
    }
    text += "quillet-cli runs the calculators without a window: quillet-cli --help.\n";
    return text;
}

} // namespace quillet
