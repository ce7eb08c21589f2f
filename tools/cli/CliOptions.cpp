/*
 * Turns the words of the command line into either a filled set of options or the first mistake
 * found. The command is settled first, then the model, because the meaning of the remaining words
 * depends on both. For the keys command each further word is an option, which may take the next
 * word as its value through a shared index, or a key token, kept in the order given. Files named
 * on the way are only recorded, not opened. The usage and version texts are built here too.
 */
#include "cli/CliOptions.h"

#include "core/ProgramInfo.h"
#include "core/model/HP10CLayout.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string_view>

namespace quillet {

namespace {

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The message is followed by the short usage. The braces fill status, message and showUsage in the
// order CliError declares them.
CliError usageError(std::string message) {
    return {CliError::badInput, std::move(message), true};
}

// Same exit status as usageError(), but the message stands alone, without the usage text.
CliError inputError(std::string message) {
    return {CliError::badInput, std::move(message), false};
}

// Null for an unknown id, so the result has to be tested before it is dereferenced.
const CalculatorModel* modelWith(std::string_view id) {
    const auto model = CalculatorModel::find(id);
    return model ? &CalculatorModel::of(*model) : nullptr;
}

// Fixed ranges keep the answer independent of the locale, unlike std::isalnum. Bytes from 0x80 up
// give false and are left to sequenceLength().
bool isASCIILetterOrDigit(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The length of the well-formed UTF-8 sequence of a character beyond ASCII at the start of text,
// 0 when there is none. The dialog's letter test needs the platform's Unicode tables; here any
// such character passes, but never a broken byte that would make the file unreadable as text.
std::size_t sequenceLength(std::string_view text) {
    // The text must not be empty; programName() calls this only while a byte is left.
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    // A sequence cut off by the end of the text stops here, so the loop below never reads past it.
    if (length == 0 || text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        // Continuation bytes have the form 10xxxxxx. For C3 A9 the lead gives length 2, and A9 &
        // C0 is 80, so the result is 2.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

// FILE:VALUE, split at the last colon so that the file's name may hold colons of its own.
std::optional<std::pair<std::string, std::string>> fileAndValue(const std::string& text) {
    // A colon at position 0 would leave no file name. "a:b.txt:12" gives "a:b.txt" and "12"; the
    // value may come out empty, which is for the caller to judge.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return std::nullopt;
    }
    return std::pair{text.substr(0, colon), text.substr(colon + 1)};
}

std::optional<int> programNumber(std::string_view text) {
    // std::from_chars takes a minus sign but no plus, so one leading plus is removed by hand.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Comparing end with the end of the text rejects trailing characters: for "12a" the parse
    // succeeds with 12 but stops at the "a". A number too large for int arrives as an error.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

// Digits only, in the base, at most a 64-bit number's worth.
std::optional<long long> wholeNumber(std::string_view text, int base) {
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, base);
    // The minus test is needed because std::from_chars would accept "-5" for a signed type. It
    // also refuses "-0".
    if (text.empty() || text.front() == '-' || error != std::errc{} ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

// Needs options.model to be set already: without a ROM file the value is a decimal program line,
// with one it is a hexadecimal ROM address. Both end up in the same traceFrom field.
std::optional<CliError> readTraceStart(CliOptions& options, const std::string& value) {
    if (!options.model.romFile) {
        const auto line = wholeNumber(value, 10);
        if (!line || *line < 1 || *line > HP10CLayout::maxLines) {
            return usageError("--trace-from takes a program line from 1 to " +
                              std::to_string(HP10CLayout::maxLines) + " on the " +
                              options.model.name + ", not " + inQuotes(value));
        }
        options.traceFrom = static_cast<int>(*line);
        return std::nullopt;
    }
    // The prefix is removed here because std::from_chars does not accept it, even in base 16.
    const std::string_view digits = value.starts_with("0x") || value.starts_with("0X")
                                        ? std::string_view(value).substr(2)
                                        : std::string_view(value);
    // At most four digits bound the address to 0xFFFF, so the cast to int below cannot lose
    // anything. "0x1A2F" gives 6703; "00012" is refused for its length, and "0x" alone because no
    // digits are left.
    const auto address = digits.size() <= 4 ? wholeNumber(digits, 16) : std::nullopt;
    if (!address) {
        return usageError("--trace-from takes a ROM address from 0 to ffff in hexadecimal, not " +
                          inQuotes(value));
    }
    options.traceFrom = static_cast<int>(*address);
    return std::nullopt;
}

// Handles the option at index and returns nothing on success. When the option takes a value, index
// is moved onto it, so the caller's own increment then steps past both words. On an error the
// options may be partly filled, and parse() drops them.
std::optional<CliError> readOption(CliOptions& options, const std::vector<std::string>& arguments,
                                   std::size_t& index) {
    const std::string& option = arguments[index];
    if (option == "--segments" || option == "--list") {
        bool& flag = option == "--list" ? options.list : options.segments;
        if (flag) {
            return usageError(option + " is given twice");
        }
        flag = true;
        return std::nullopt;
    }
    // Unknown names must be turned away before this point is passed, because the choices below end
    // in a fallback: the repeat test ends in --speed and the last branch in --save.
    if (option != "--rom" && option != "--state" && option != "--load" && option != "--save" &&
        option != "--speed" && option != "--trace" && option != "--trace-from" &&
        option != "--trace-limit") {
        return usageError("unknown option " + inQuotes(option));
    }
    // Empty values are refused for every option that takes one, so the stored file names need no
    // such test of their own.
    if (index + 1 >= arguments.size() || arguments[index + 1].empty()) {
        return usageError(option + " needs a value");
    }
    const std::string& value = arguments[++index];
    // Checked before the value is parsed, so a second occurrence is reported as a repeat even if
    // its value is wrong as well.
    const bool repeated = option == "--rom"           ? options.rom.has_value()
                          : option == "--state"       ? options.state.has_value()
                          : option == "--load"        ? options.load.has_value()
                          : option == "--save"        ? options.save.has_value()
                          : option == "--trace"       ? options.trace.has_value()
                          : option == "--trace-from"  ? options.traceFrom.has_value()
                          : option == "--trace-limit" ? options.traceLimit.has_value()
                                                      : options.speed.has_value();
    if (repeated) {
        return usageError(option + " is given twice");
    }

    if (option == "--speed") {
        const auto speed = fromRaw<Speed>(value);
        if (!speed) {
            return inputError("--speed takes 1, 10, 100 or max, not " + inQuotes(value));
        }
        options.speed = *speed;
        return std::nullopt;
    }

    if (option == "--trace") {
        options.trace = value;
        return std::nullopt;
    }
    if (option == "--trace-from") {
        return readTraceStart(options, value);
    }
    if (option == "--trace-limit") {
        const auto limit = wholeNumber(value, 10);
        if (!limit || *limit < 1 || *limit > CliOptions::maxTraceLimit) {
            return usageError("--trace-limit takes a number of lines from 1 to " +
                              std::to_string(CliOptions::maxTraceLimit) + ", not " +
                              inQuotes(value));
        }
        options.traceLimit = *limit;
        return std::nullopt;
    }

    if (option == "--rom") {
        if (!options.model.romFile) {
            return inputError("the " + options.model.name +
                              " runs without firmware, so it takes no --rom");
        }
        options.rom = value;
    } else if (option == "--state") {
        options.state = value;
    } else if (option == "--load") {
        const auto parts = fileAndValue(value);
        const auto number = parts ? programNumber(parts->second) : std::nullopt;
        if (!number) {
            return inputError("--load needs FILE:N with a program number N, not " +
                              inQuotes(value));
        }
        options.load = CliOptions::ProgramInFile{parts->first, *number};
    } else {
        const auto parts = fileAndValue(value);
        // The name is kept in the form programName() returns, with its spaces tidied, not as it
        // was typed.
        const auto name = parts ? CliOptions::programName(parts->second) : std::nullopt;
        if (!name) {
            return inputError("--save needs FILE:NAME with a name of at most " +
                              std::to_string(CliOptions::maxNameLength) +
                              " letters, digits and spaces, not " + inQuotes(value));
        }
        options.save = CliOptions::NewProgram{parts->first, *name};
    }
    return std::nullopt;
}

} // namespace

std::variant<CliOptions, CliError> CliOptions::parse(const std::vector<std::string>& arguments) {
    CliOptions options;
    if (arguments.empty()) {
        return usageError("no command given");
    }
    const std::string& command = arguments[0];
    // Help and version return at once, so whatever follows them is ignored and no model is needed.
    if (command == "help" || command == "--help" || command == "-h") {
        return options;
    }
    if (command == "version" || command == "--version") {
        options.command = Command::version;
        return options;
    }
    if (command == "keys") {
        options.command = Command::keys;
    } else if (command == "programs") {
        options.command = Command::programs;
    } else if (command == "install-rom") {
        options.command = Command::installROM;
    } else {
        return usageError("unknown command " + inQuotes(command));
    }
    if (arguments.size() < 2) {
        return usageError(command + " needs a MODEL");
    }
    const auto* model = modelWith(arguments[1]);
    if (model == nullptr) {
        return usageError("unknown model " + inQuotes(arguments[1]));
    }
    // Set before the remaining words are read: key tokens, --rom and --trace-from are all judged
    // by the model.
    options.model = *model;

    if (options.command == Command::installROM) {
        for (std::size_t index = 2; index < arguments.size(); ++index) {
            const std::string& argument = arguments[index];
            if (argument == "--replace") {
                options.replace = true;
            } else if (argument.starts_with("--")) {
                // An empty romToInstall means that no file was seen yet. An empty argument is
                // therefore refused rather than stored, and a second file is caught by the same
                // test.
                return usageError("install-rom takes no option " + inQuotes(argument));
            } else if (!options.romToInstall.empty() || argument.empty()) {
                return usageError("install-rom needs one FILE after the MODEL");
            } else {
                options.romToInstall = argument;
            }
        }
        if (options.romToInstall.empty()) {
            return usageError("install-rom needs one FILE after the MODEL");
        }
        if (!options.model.romFile) {
            return inputError("the " + options.model.name + " runs without a ROM file");
        }
        return options;
    }

    if (options.command == Command::programs) {
        if (arguments.size() != 3 || arguments[2].empty()) {
            return usageError("programs needs one FILE after the MODEL");
        }
        options.library = arguments[2];
        return options;
    }

    for (std::size_t index = 2; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument.starts_with("--")) {
            // May advance index past the option's value, which keeps that value from being read as
            // a key token.
            if (auto error = readOption(options, arguments, index)) {
                return *error;
            }
            continue;
        }
        const auto token = KeyToken::parse(argument, options.model);
        // Asked only after the token failed to parse, to explain a bad waiting time instead of
        // calling it an unknown key.
        if (!token && argument.starts_with("wait=")) {
            return inputError(inQuotes(argument) + " is no time: wait= takes seconds from 0 to " +
                              std::to_string(static_cast<int>(KeyToken::maxWaitSeconds)) +
                              " in decimal notation");
        }
        if (!token) {
            return inputError(inQuotes(argument) + " is not a key of the " + options.model.name);
        }
        options.tokens.push_back(*token);
    }
    // Waits until all words are read, so --trace may stand after the options that depend on it.
    if (!options.trace && (options.traceFrom || options.traceLimit)) {
        return usageError(std::string(options.traceFrom ? "--trace-from" : "--trace-limit") +
                          " needs --trace");
    }
    return options;
}

// Splits the text at spaces and joins the words again with single ones, which drops leading,
// trailing and repeated spaces. Any other ASCII character that is no letter or digit, such as a
// tab, rejects the whole name. "  A  b1 " becomes "A b1" with length 4.
std::optional<std::string> CliOptions::programName(const std::string& text) {
    std::string name;
    int length = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ') {
            const auto c = static_cast<unsigned char>(text[i]);
            const std::size_t size = c < 0x80 ? (isASCIILetterOrDigit(c) ? 1 : 0)
                                              : sequenceLength(std::string_view(text).substr(i));
            if (size == 0) {
                return std::nullopt;
            }
            // The position moves by bytes but the length counts characters, so a two-byte letter
            // uses up one place of maxNameLength.
            i += size;
            ++length;
        }
        if (!name.empty()) {
            name += ' ';
            ++length;
        }
        name += text.substr(start, i - start);
    }
    // The limit applies to the tidied name, joining spaces included; a text of spaces alone leaves
    // nothing and is refused.
    if (name.empty() || length > maxNameLength) {
        return std::nullopt;
    }
    return name;
}

double CliOptions::speedFactor() const {
    const Speed chosen = speed.value_or(Speed::real);
    // The tool uses its own factor for the fastest speed. The namespace must be written out
    // because the member of the same name hides the free function.
    return chosen == Speed::fastest ? fastestFactor : quillet::speedFactor(chosen);
}

std::string CliOptions::usage() {
    std::string models;
    for (const auto& model : CalculatorModel::all()) {
        // The separator goes in front of each id but the first, so the list has no trailing comma.
        models += (models.empty() ? "" : ", ") + model.id;
    }
    return "usage: quillet-cli keys MODEL [--rom FILE] [--state FILE] [--load FILE:N]\n"
           "                        [--save FILE:NAME] [--segments] [--list] [--speed SPEED]\n"
           "                        [--trace FILE [--trace-from START] [--trace-limit N]]\n"
           "                        TOKEN...\n"
           "       quillet-cli programs MODEL FILE\n"
           "       quillet-cli install-rom MODEL FILE [--replace]\n"
           "       quillet-cli --version\n"
           "MODEL: " +
           models +
           "\n"
           "TOKEN: a digit, a key code 10 to 49, f, g, a key name such as ENTER, one of\n"
           "       . , + - * /, on+KEY for ON held with KEY, or wait=SECONDS\n"
           "SPEED: 1 (the default), 10 or 100 times real time, or max (" +
           std::to_string(fastestFactor) +
           " times)\n"
           "TRACE: --trace FILE writes a line per instruction run (per program line on the\n"
           "       HP-10C), to standard output for -; START: a ROM address in hexadecimal\n"
           "       (an HP-10C program line), where the trace begins when first reached;\n"
           "       N: at most that many lines\n";
}

std::string CliOptions::versionLine() {
    return "quillet-cli " + std::string(programVersion) + "\n";
}

} // namespace quillet
