/*
 * Checks a ROM file for a model and puts its text into a folder. The check reads the file, parses
 * it and tries the image on a throwaway calculator, collecting everything in a candidate.
 * Installing then works from that candidate alone and does not read the source file again, so what
 * is written is what was checked. Failures come back as a problem or outcome, with a system error
 * where there is one.
 */
#include "host/ROMInstaller.h"

#include "core/files/AtomicFile.h"
#include "core/files/RegularFile.h"
#include "core/platform/FixedFirmware.h"
#include "core/platform/ManualClock.h"
#include "core/platform/ManualTimerService.h"
#include "core/settings/MemorySettingsStore.h"
#include "host/MicrocodeCalculator.h"
#include "nut/NutROM.h"

#include <utility>

namespace quillet {

ROMInstaller::ROMInstaller(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path ROMInstaller::destination(const CalculatorModel& model) const {
    return folder_ / model.romFileName().value_or(model.id);
}

bool ROMInstaller::isInstalled(const CalculatorModel& model) const {
    // A link is looked at itself, not followed, so a dangling one counts as installed. A status
    // that cannot be determined counts as not installed, and the write then reports its own error.
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(destination(model), ignored));
}

std::error_code ROMInstaller::blocked(const CalculatorModel& model) const {
    std::error_code why;
    // Only the error of resolving the target matters here; the resolved path is dropped.
    AtomicFile::target(destination(model), why);
    return why;
}

bool ROMInstaller::switchesOn(const CalculatorModel& model, std::vector<uint16_t> image) {
    // The calculator keeps references to the store and the clock, so these are declared before it
    // and outlive it.
    MemorySettingsStore store;
    ManualClock clock;
    ManualTimerService timers{clock};
    ChangeNotifier willTerminate;
    FixedFirmware firmware;
    firmware.install(model.modelId, std::move(image));
    // It reads no files: no photographs, no programs.
    const Platform trial{store, clock, timers, firmware, willTerminate, {}, {}};
    // Built with nothing stored, it taps ON at once.
    const MicrocodeCalculator calculator(model, trial);
    return calculator.display() != LCDContent::blank;
}

ROMInstaller::Candidate ROMInstaller::check(const std::filesystem::path& file,
                                            const CalculatorModel& model) {
    Candidate candidate;
    RegularFile read = RegularFile::read(file);
    switch (read.status) {
    case RegularFile::Status::read:
        break;
    case RegularFile::Status::missing:
        candidate.problem = Problem::missing;
        return candidate;
    case RegularFile::Status::folder:
    case RegularFile::Status::notRegular:
        candidate.problem = Problem::notRegular;
        return candidate;
    case RegularFile::Status::tooLarge:
        // Far larger than the 65536 lines a ROM object file can use.
        candidate.problem = Problem::notROM;
        return candidate;
    case RegularFile::Status::failed:
        candidate.problem = Problem::unreadable;
        candidate.error = read.error;
        return candidate;
    }
    auto image = NutROM::parse(read.bytes);
    if (!image || !model.romFile) {
        candidate.problem = Problem::notROM;
        return candidate;
    }
    // The text may be moved only now, after parsing has read it. The image is copied into the
    // trial, so the candidate keeps its own. A trial that stays blank is recorded but sets no
    // problem, and install does not refuse such a candidate.
    candidate.text = std::move(read.bytes);
    candidate.image = std::move(*image);
    candidate.switchesOn = switchesOn(model, candidate.image);
    return candidate;
}

ROMInstaller::Result ROMInstaller::install(const Candidate& candidate, const CalculatorModel& model,
                                           bool replace) const {
    // Starts as failed, so an early return that sets only the error already reports a failure.
    Result result{Outcome::failed, destination(model), {}};
    if (candidate.problem != Problem::none || candidate.image.empty()) {
        result.error = std::make_error_code(std::errc::invalid_argument);
        return result;
    }
    // A relative name would land wherever the process happens to run, where no search looks.
    if (folder_.empty()) {
        result.outcome = Outcome::noFolder;
        return result;
    }
    if (isInstalled(model)) {
        if (!replace) {
            result.outcome = Outcome::alreadyInstalled;
            return result;
        }
        // Asked before anything is created, so a refused replacement leaves the folder as it was.
        if (const std::error_code why = blocked(model)) {
            result.outcome = Outcome::notRegular;
            result.error = why;
            return result;
        }
    }
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (!error) {
        // Without leave to replace, a file another program put there meanwhile is kept too.
        error = replace ? AtomicFile::write(result.file, candidate.text)
                        : AtomicFile::create(result.file, candidate.text);
    }
    // Reported as at the earlier check, with the error left empty, so callers see one outcome
    // whenever the file appeared.
    if (error == std::errc::file_exists && !replace) {
        result.outcome = Outcome::alreadyInstalled;
        return result;
    }
    if (error) {
        result.error = error;
        return result;
    }
    result.outcome = Outcome::installed;
    return result;
}

} // namespace quillet
