/*
 * Turns a command line into one run that ends in an exit status: main() parses, run() picks the
 * command, and a failure goes through fail(), which prints the message and gives back the status.
 * Pressing keys is the long path. Input files are read into memory, the firmware is chosen, the
 * trace is opened, and a calculator is built on a clock and timers that CalculatorTime moves. The
 * key tokens then run, the trace is closed, and continuous memory, display and program go out in
 * that order, so a failure part way holds back the outputs after it.
 */
#include "cli/CliRunner.h"

#include "cli/CliLibrary.h"
#include "cli/FileBytes.h"
#include "cli/TraceFile.h"
#include "cli/TraceWindow.h"
#include "core/files/AtomicFile.h"
#include "core/lcd/DisplayText.h"
#include "core/platform/FixedFirmware.h"
#include "core/platform/ManualClock.h"
#include "core/platform/ManualTimerService.h"
#include "core/platform/Platform.h"
#include "core/settings/MemorySettingsStore.h"
#include "core/text/Strings.h"
#include "host/CalculatorBank.h"
#include "host/HP10CCalculator.h"
#include "host/MicrocodeCalculator.h"
#include "host/ROMInstaller.h"
#include "nut/NutROM.h"
#include "nut/ROMSearch.h"
#include "programs/ProgramLibrary.h"
#include "programs/ProgramReader.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace quillet {

namespace {

std::string named(const std::filesystem::path& file) {
    return "\"" + file.string() + "\"";
}

CliError unreadable(const std::filesystem::path& file, const FileBytes& read) {
    return {CliError::badInput,
            "cannot read " + named(file) + ": " +
                (read.isMissing() ? std::string("there is no such file") : read.problem)};
}

// The option of another file of the command line that is the trace's file too, under its name
// or through a link; emptying it for the trace would lose it.
std::optional<std::string> sharedWithTrace(const CliOptions& options) {
    // The caller makes sure that options.trace is set. Options not given stay empty in the list
    // and are skipped, and the order decides which option is named when several share the file.
    const std::vector<std::pair<std::string, std::optional<std::filesystem::path>>> others = {
        {"--rom", options.rom},
        {"--state", options.state},
        {"--load", options.load ? std::optional(options.load->file) : std::nullopt},
        {"--save", options.save ? std::optional(options.save->file) : std::nullopt},
    };
    for (const auto& [option, file] : others) {
        std::error_code error;
        // Equal paths are compared first because equivalent() cannot match files that do not exist
        // yet: --save new.txt with --trace new.txt is still caught. The error_code overload gives
        // false there instead of throwing.
        if (file && (*file == *options.trace ||
                     std::filesystem::equivalent(*file, *options.trace, error))) {
            return option;
        }
    }
    return std::nullopt;
}

std::string segmentLine(const LCDContent& content) {
    std::string line;
    for (const uint16_t mask : content.segments) {
        // A 16-bit mask never needs more than four digits, so with the closing zero five of the
        // eight characters are used. Masks 0x41 and 0x100 become "0041 0100".
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04x", mask);
        line += (line.empty() ? "" : " ") + std::string(hex);
    }
    return line;
}

std::string folderList(const std::vector<std::filesystem::path>& folders) {
    std::string list;
    for (const auto& folder : folders) {
        list += (list.empty() ? "" : ", ") + folder.string();
    }
    return list.empty() ? "no folder at all" : list;
}

// Calculator time as the host's own timer sees it: every tick moves the clock by exactly one
// period and fires the timer once, as fast as the machine runs.
class CalculatorTime {
public:
    CalculatorTime(ManualClock& clock, ManualTimerService& timers)
        : clock_(clock), timers_(timers) {}

    void pass(double seconds) {
        // Rounded to whole ticks: the 0.1 s hold is 6 ticks and the 0.3 s pause 18, while a wait
        // of 0.005 s is 0.3 of a tick and passes no time at all.
        const auto count = std::llround(seconds * CliRunner::ticksPerSecond);
        for (long long i = 0; i < count; ++i) {
            ++ticks_;
            // The time is worked out from the total count rather than by adding 1/60 again and
            // again, so rounding errors do not pile up over a long wait. The clock is set before
            // the timers fire, so that whatever they call reads the new time.
            clock_.set(static_cast<double>(ticks_) / CliRunner::ticksPerSecond);
            timers_.fire();
        }
    }

private:
    ManualClock& clock_;
    ManualTimerService& timers_;
    long long ticks_ = 0;
};

} // namespace

CliRunner::CliRunner(std::vector<std::filesystem::path> resourceFolders,
                     std::filesystem::path userFolder, std::ostream& out, std::ostream& err)
    : resourceFolders_(std::move(resourceFolders)), userFolder_(std::move(userFolder)), out_(out),
      err_(err) {}

int CliRunner::main(const std::vector<std::string>& arguments) {
    const auto parsed = CliOptions::parse(arguments);
    if (const auto* error = std::get_if<CliError>(&parsed)) {
        return fail(*error);
    }
    return run(std::get<CliOptions>(parsed));
}

int CliRunner::run(const CliOptions& options) {
    switch (options.command) {
    case CliOptions::Command::keys:
        return keys(options);
    case CliOptions::Command::programs:
        return programs(options);
    case CliOptions::Command::installROM:
        return installROM(options);
    case CliOptions::Command::version:
        out_ << CliOptions::versionLine();
        return 0;
    case CliOptions::Command::help:
        break;
    }
    out_ << CliOptions::usage();
    return 0;
}

int CliRunner::fail(const CliError& error) {
    err_ << "quillet-cli: " << error.message << '\n';
    if (error.showUsage) {
        err_ << CliOptions::usage();
    }
    return error.status;
}

int CliRunner::programs(const CliOptions& options) {
    const auto& model = options.model;
    if (!model.programMemory) {
        return fail({CliError::badInput, "the " + model.name + " keeps no programs"});
    }
    std::string problem;
    const auto list = CliLibrary::read(options.library, *model.programMemory, problem);
    if (!list) {
        return fail({CliError::badInput, "cannot read " + named(options.library) + ": " + problem});
    }
    out_ << ProgramLibrary::format(*list, *model.programMemory);
    // A program with an error does not fail the command: the message goes to err_, which keeps it
    // out of the listing on out_, and the status stays 0.
    for (const auto& program : *list) {
        if (program.error) {
            err_ << "program " << program.number << ": " << program.error->text() << '\n';
        }
    }
    return 0;
}

int CliRunner::installROM(const CliOptions& options) {
    const auto& model = options.model;
    const auto& file = options.romToInstall;
    // A file with a problem ends the command in the switch below, before install() is called.
    const auto candidate = ROMInstaller::check(file, model);
    switch (candidate.problem) {
    case ROMInstaller::Problem::none:
        break;
    case ROMInstaller::Problem::missing:
        return fail({CliError::badInput, "cannot read " + named(file) + ": there is no such file"});
    case ROMInstaller::Problem::notRegular:
        return fail({CliError::badInput, named(file) + " is not a regular file"});
    case ROMInstaller::Problem::unreadable:
        return fail(
            {CliError::badInput, "cannot read " + named(file) + ": " + candidate.error.message()});
    case ROMInstaller::Problem::notROM:
        return fail({CliError::badInput, named(file) + " is not a ROM object file"});
    }
    const ROMInstaller installer(userFolder_);
    const auto result = installer.install(candidate, model, options.replace);
    switch (result.outcome) {
    case ROMInstaller::Outcome::installed:
        break;
    case ROMInstaller::Outcome::alreadyInstalled:
        return fail({CliError::refused, "the " + model.name + " has a ROM file already: " +
                                            named(result.file) + "; --replace replaces it"});
    case ROMInstaller::Outcome::notRegular:
        return fail({CliError::badInput,
                     named(result.file) + " is not a regular file; it is left as it is"});
    case ROMInstaller::Outcome::noFolder:
        return fail(
            {CliError::badInput, "there is no folder to install into: set HOME or XDG_DATA_HOME"});
    case ROMInstaller::Outcome::failed:
        return fail({CliError::badInput,
                     "cannot write " + named(result.file) + ": " + result.error.message()});
    }
    // A script cannot be asked, so a file that leaves the model dark is installed with a word.
    if (!candidate.switchesOn) {
        err_ << "quillet-cli: warning: the " << model.name << "'s display stays off with "
             << named(file) << '\n';
    }
    out_ << "installed " << result.file.string() << '\n';
    return 0;
}

int CliRunner::keys(const CliOptions& options) {
    const auto& model = options.model;
    // Checked once for the whole method: each later *model.programMemory relies on it.
    if ((options.load || options.save || options.list) && !model.programMemory) {
        return fail({CliError::badInput, "the " + model.name + " keeps no programs"});
    }

    // "-" is standard output and not a file, so it is left out of the comparison. The check has to
    // come before traceFile.open(), which empties the file.
    if (options.trace && *options.trace != "-") {
        if (const auto option = sharedWithTrace(options)) {
            return fail({CliError::badInput, "the trace cannot go into " + named(*options.trace) +
                                                 ", the file of " + *option});
        }
    }

    // Every file is read before the calculator starts, so a wrong name costs no run.
    MemorySettingsStore store;
    const std::string stateKey = Calculator::stateKeyFor(model);
    if (options.state) {
        const auto read = FileBytes::read(*options.state);
        // A missing state file is no error: nothing is put into the store, and the file is made at
        // the end. Any other failure stops the run, since that end would write over a file that
        // could not be read.
        if (read.bytes) {
            store.setData(stateKey, SettingsStore::Bytes(read.bytes->begin(), read.bytes->end()));
        } else if (!read.isMissing()) {
            return fail(unreadable(*options.state, read));
        }
    }

    std::optional<CalculatorProgram> program;
    if (options.load) {
        std::string problem;
        const auto list = CliLibrary::read(options.load->file, *model.programMemory, problem);
        if (!list) {
            return fail(
                {CliError::badInput, "cannot read " + named(options.load->file) + ": " + problem});
        }
        const std::string which =
            "program " + std::to_string(options.load->number) + " of " + named(options.load->file);
        program = CliLibrary::find(*list, options.load->number);
        if (!program) {
            return fail({CliError::badInput, "there is no " + which});
        }
        if (program->error) {
            return fail(
                {CliError::badInput, which + " cannot be loaded: " + program->error->text()});
        }
    }

    // The given ROM file is the model's firmware; without one the folders are searched.
    const ROMSearch search(resourceFolders_);
    FixedFirmware given;
    if (options.rom && model.romFile) {
        const auto read = FileBytes::read(*options.rom);
        if (!read.bytes) {
            return fail(unreadable(*options.rom, read));
        }
        // Bytes that do not parse are not reported here: nothing is installed, and the
        // isAvailable() check further down gives the message.
        if (auto image = NutROM::parse(*read.bytes)) {
            given.install(model.modelId, std::move(*image));
        }
    }
    // The cast gives both branches a common base type, so the reference binds to given or search
    // itself and no copy is made. With --rom the folders are no fallback, even when the given file
    // turns out to be of no use.
    const FirmwareSource& firmware =
        options.rom ? static_cast<const FirmwareSource&>(given) : search;

    // The trace file is opened, emptied, before anything runs, and written while it runs.
    const bool traceToOut = options.trace && *options.trace == "-";
    TraceFile traceFile;
    if (options.trace && !traceToOut) {
        if (const auto error = traceFile.open(*options.trace)) {
            return fail({CliError::badInput, "cannot write " + named(*options.trace) + ": " +
                                                 FileBytes::describe(error)});
        }
    }
    TraceWindow window(options.traceFrom, options.traceLimit);
    // Whether the trace goes on after this line.
    const auto trace = [&](int position, const auto& line) {
        // Lines outside the window are neither written nor counted, but the answer is true, so
        // that the calculator goes on offering lines until the starting point is reached.
        if (!window.admits(position)) {
            return true;
        }
        if (traceToOut) {
            out_ << line.text() << '\n';
        } else {
            traceFile.write(line.text());
        }
        // count() comes first, so the line just written is counted even if the file has failed. A
        // write error only ends the trace; the keys still run, and close() reports it afterwards.
        return window.count() && !traceFile.failed();
    };

    ManualClock clock;
    ManualTimerService timers{clock};
    ChangeNotifier willTerminate;
    const Platform platform{store, clock, timers, firmware, willTerminate, {}, {}};
    // Declared after the store, clock, timers and firmware it works on, so it is destroyed before
    // them.
    CalculatorBank bank(platform);
    Calculator& calculator = bank[model];
    calculator.setSpeedFactor(options.speedFactor());
    if (!calculator.isAvailable()) {
        if (options.rom) {
            return fail({CliError::noROM, named(*options.rom) + " holds no ROM image"});
        }
        return fail({CliError::noROM, "no usable " + model.romFileName().value_or(model.id) +
                                          " for the " + model.name +
                                          "; searched in: " + folderList(resourceFolders_)});
    }
    bank.activate(model);
    CalculatorTime time(clock, timers);
    // A cast to the wrong class gives null, which tells the two kinds of calculator apart here and
    // again when the trace is taken off.
    auto* firmwareModel = dynamic_cast<MicrocodeCalculator*>(&calculator);
    auto* hp10c = dynamic_cast<HP10CCalculator*>(&calculator);
    if (options.trace && firmwareModel) {
        firmwareModel->setTrace(
            [&](const NutTraceLine& line) { return trace(line.address, line); });
    } else if (options.trace && hp10c) {
        hp10c->setTrace([&](const ProgramLineTrace& line) { return trace(line.line, line); });
    }

    // A refusal returns before the state file is written, so the saved memory stays as it was.
    if (program && !calculator.loadProgram(program->content)) {
        return fail({CliError::refused, "the " + model.name + " did not take program " +
                                            std::to_string(program->number) + " of " +
                                            named(options.load->file)});
    }

    for (const auto& token : options.tokens) {
        switch (token.kind) {
        case KeyToken::Kind::press:
            // Time has to pass between down and up, because the timers fire only in pass();
            // without the hold the key would be up again before a single tick. With the pause, one
            // press takes 24 ticks, or 0.4 s of calculator time.
            calculator.keyDown(token.keyCode);
            time.pass(holdSeconds);
            calculator.keyUp();
            time.pass(pauseSeconds);
            break;
        case KeyToken::Kind::pressWithON:
            calculator.pressWithON(token.keyCode);
            time.pass(pauseSeconds);
            break;
        case KeyToken::Kind::wait:
            time.pass(token.seconds);
            break;
        }
    }

    // The trace is taken off before its file is closed, because the calculator is still used below
    // to save its memory and read its program.
    if (firmwareModel) {
        firmwareModel->setTrace({});
    } else if (hp10c) {
        hp10c->setTrace({});
    }
    // close() writes out what is still buffered, so a full disk may show up only now. Failing here
    // leaves the state file as it was and prints no display. An error means that a trace file was
    // opened, so *options.trace is set.
    if (const auto error = traceFile.close()) {
        return fail({CliError::badInput,
                     "cannot write " + named(*options.trace) + ": " + FileBytes::describe(error)});
    }

    if (options.state) {
        // The calculator puts its memory into the store and the bytes are fetched from there;
        // without this call the store could still hold what was loaded at the start.
        calculator.saveContinuousMemory();
        const auto bytes = store.data(stateKey).value_or(SettingsStore::Bytes{});
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (const auto error = AtomicFile::write(*options.state, text)) {
            return fail({CliError::badInput, "cannot write " + named(*options.state) + ": " +
                                                 FileBytes::describe(error)});
        }
    }

    out_ << DisplayText::of(calculator.display()) << '\n';
    if (options.segments) {
        out_ << segmentLine(calculator.display()) << '\n';
    }

    if (!options.save && !options.list) {
        return 0;
    }
    // Read only when --list or --save needs it, because the calculator may refuse. The state file
    // and the display are already out by then, so a refusal does not take them back.
    const auto content = calculator.readProgram();
    if (!content) {
        return fail({CliError::refused, "the " + model.name +
                                            " cannot give out its memory now: it is off, "
                                            "its display blinks or a program runs"});
    }
    if (options.list) {
        for (const auto& line : ProgramLibrary::stepLines(*content, *model.programMemory)) {
            out_ << line << '\n';
        }
    }
    if (options.save) {
        // An empty program is refused before append(), so the library file is not touched. A
        // --list in the same run has already printed.
        if (ProgramReader::isEmpty(*model.programMemory, *content)) {
            return fail({CliError::refused, translated(Strings::nothingToSave)});
        }
        const auto appended = CliLibrary::append(options.save->file, *model.programMemory,
                                                 options.save->name, *content);
        if (!appended.number) {
            return fail({CliError::badInput,
                         "cannot write " + named(options.save->file) + ": " + appended.problem});
        }
    }
    return 0;
}

} // namespace quillet
