// The texts Strings looks up by a value: an enumeration's names, the words a screen reader says
// for a sign, a licence's name, the comments of the library files. Beside Texts.inc so that a
// check can walk every text.
#pragma once

#include "core/lcd/DisplayStyle.h"
#include "core/model/Speed.h"
#include "core/settings/Language.h"
#include "core/text/Text.h"

#include <array>
#include <string_view>
#include <utility>

namespace quillet::textTables {

// The first lines of every library file, then one entry per model's memory image; lines are
// separated by line feeds.
inline constexpr Text libraryLoaded{
    "What is loaded is the memory image (register and 14 hexadecimal digits, digit 13 first;\n"
    "missing registers are zero). The steps are derived from the program codes, for reading only.",
    "Geladen wird das Speicherabbild (Register und 14 Ziffern hexadezimal, Stelle 13 zuerst;\n"
    "fehlende Register sind null). Die Schritte sind aus den Programmcodes ermittelt, nur zum "
    "Lesen."};
// Has to stand above licenceNames, because a constexpr initializer can only read a constant that
// is already defined. Both members are views of string literals, which live as long as the
// program, so copying this Text into the table copies two pointers with their lengths and no
// characters. English comes first and German second; both have the same type, so swapped texts
// would still compile.
inline constexpr Text gplLicence{"GNU GPL 3.0 or later", "GNU GPL 3.0 oder später"};

// Adjacent literals join into one string, so a line of a comment ends only at a \n, not where the
// source breaks. The English HP10C text is five literals but three lines: one up to "RAM),", one
// from "FC downwards" to "program." and one from "Stack". The last line carries no \n, so
// splitting at line feeds yields no empty line at the end. A literal continued on the next source
// line needs its own space before the closing quote, or two words run together. The keys are
// written without a hyphen, like the headers given to Strings::libraryComments.
inline constexpr std::array<std::pair<std::string_view, Text>, 5> libraryLayouts{{
    {"HP10C",
     {"Set by the app (emulated without microcode): E0-E9 = R0-R9 (as in Quillet's RAM),\n"
      "FC downwards the allocated program lines (1 byte per line, 00 = GTO 00), FE end of "
      "program.\n"
      "Stack, LAST X, display format and angle mode stay.",
      "Von der App festgelegt (Nachbildung ohne Mikrocode): E0-E9 = R0-R9 (wie im RAM der "
      "Quillet),\n"
      "FC abwärts die zugeteilten Programmzeilen (1 Byte je Zeile, 00 = GTO 00), FE "
      "Programmende.\n"
      "Stack, LAST X, Anzeigeformat und Winkelmodus bleiben."}},
    {"HP11C",
     {"E0-E9 = R0-R9, EA-F3 = R.0-R.9, F4-FC program (grows down from FC, from line 64 into the\n"
      "data registers from R.9 down), FE end of program, FF current line. RI, RAN#, stack and "
      "flags stay.",
      "E0-E9 = R0-R9, EA-F3 = R.0-R.9, F4-FC Programm (wächst von FC abwärts, ab Zeile 64 in "
      "die\n"
      "Datenregister ab R.9), FE Programmende, FF aktuelle Zeile. RI, RAN#, Stack und Flags "
      "bleiben."}},
    {"HP12C",
     {"E6 = R0, E0-E5 = R1-R6, F0-FC = R7-R9, R.0-R.9, E7-E9 Nj, EB-EF FV, PMT, PV, i, n;\n"
      "program: line 1 in FE (digits 13-12), then from FD down, from line 9 into the registers "
      "from R.9 down;\n"
      "FE digit 2 lowest program register, digits 1-0 current line. LAST X, stack and modes "
      "stay.",
      "E6 = R0, E0-E5 = R1-R6, F0-FC = R7-R9, R.0-R.9, E7-E9 Nj, EB-EF FV, PMT, PV, i, n;\n"
      "Programm: Zeile 1 in FE (Stellen 13-12), dann ab FD abwärts, ab Zeile 9 in die Register "
      "ab R.9;\n"
      "FE Stelle 2 unterstes Programmregister, Stellen 1-0 aktuelle Zeile. LAST X, Stack und "
      "Modi bleiben."}},
    {"HP15C",
     {"C0-FF = R2-R65 (program grows down from FF), 14 current line, 15 bounds of the data "
      "registers\n"
      "and matrices, 16 end of program, 17 current byte, 19/1A matrix dimensions. RI, R0, R1, "
      "RAN#, stack\n"
      "and flags stay; flag 8 (complex mode) is set on loading from the bounds.",
      "C0-FF = R2-R65 (Programm wächst von FF abwärts), 14 aktuelle Zeile, 15 Grenzen der "
      "Datenregister\n"
      "und Matrizen, 16 Programmende, 17 aktuelles Byte, 19/1A Matrix-Dimensionen. RI, R0, R1, "
      "RAN#, Stack\n"
      "und Flags bleiben; Flag 8 (Komplexmodus) wird beim Laden nach der Grenzliste gesetzt."}},
    {"HP16C",
     {"E0-FC data registers (packed from E0, sized by the word size) and program (grows down "
      "from FC),\n"
      "FE end of program, FF current line, 06 number base/FLOAT, complement mode, word size.\n"
      "RI, stack and flags stay; FLOAT is set from it on loading.",
      "E0-FC Datenregister (gepackt ab E0, Größe nach der Wortgröße) und Programm (wächst von "
      "FC abwärts),\n"
      "FE Programmende, FF aktuelle Zeile, 06 Zahlenbasis/FLOAT, Komplementmodus, Wortgröße.\n"
      "RI, Stack und Flags bleiben; FLOAT wird beim Laden danach gesetzt."}},
}};

// Licences by their SPDX expression.
inline constexpr std::array<std::pair<std::string_view, Text>, 1> licenceNames{{
    {"GPL-3.0-or-later", gplLicence},
}};

// The row count is part of the type and has to follow the rows. One row too many for the count
// does not compile, but a count that is too high does: with 3 here and no new row, the third would
// hold the enumeration's zero value and two empty texts. Nor does the compiler report a
// DisplayStyle that has no row, so a new style needs its row added by hand. A text that is the
// same in both languages is still written twice, since an omitted German member would be an empty
// view.
inline constexpr std::array<std::pair<DisplayStyle, Text>, 2> styleNames{{
    {DisplayStyle::original, {"Original", "Original"}},
    {DisplayStyle::large, {"Large digits", "Große Ziffern"}},
}};

// Annunciators whose label is a sign rather than a word.
inline constexpr std::array<std::pair<std::string_view, Text>, 1> annunciatorWords{{
    {"*", {"low battery", "Batterie schwach"}},
}};

// What a screen reader says for a key whose legend is a sign or an abbreviation a speech
// synthesizer reads badly; every other legend is said as it is printed.
inline constexpr std::array<std::pair<std::string_view, Text>, 43> keyWords{{
    {"√x", {"square root of x", "Quadratwurzel aus x"}},
    {"eˣ", {"e to the x", "e hoch x"}},
    {"10ˣ", {"10 to the x", "10 hoch x"}},
    {"yˣ", {"y to the x", "y hoch x"}},
    {"1/x", {"1 over x", "1 durch x"}},
    {"x⇄y", {"x exchange y", "x tauschen mit y"}},
    {"R↓", {"roll down", "abwärts rollen"}},
    {"Σ+", {"sigma plus", "Summe plus"}},
    {"÷", {"divide", "geteilt durch"}},
    {"×", {"times", "mal"}},
    {"−", {"minus", "minus"}},
    {"+", {"plus", "plus"}},
    {".", {"decimal point", "Dezimalpunkt"}},
    {"%", {"percent", "Prozent"}},
    {"%T", {"percent of total", "Prozent vom Ganzen"}},
    {"Δ%", {"delta percent", "Delta Prozent"}},
    {"←", {"back arrow", "Rückpfeil"}},
    {"BSP", {"backspace", "Rücktaste"}},
    {"CHS", {"change sign", "Vorzeichen wechseln"}},
    {"CLx", {"clear x", "x löschen"}},
    {"EEX", {"enter exponent", "Exponent eingeben"}},
    {"R/S", {"run stop", "Start Stopp"}},
    {"P/R", {"program run", "Programmieren Ausführen"}},
    {"SST", {"single step", "Einzelschritt"}},
    {"GTO", {"go to", "gehe zu"}},
    {"GSB", {"go to subroutine", "Unterprogramm aufrufen"}},
    {"STO", {"store", "speichern"}},
    {"RCL", {"recall", "abrufen"}},
    {"SIN", {"sine", "Sinus"}},
    {"COS", {"cosine", "Kosinus"}},
    {"TAN", {"tangent", "Tangens"}},
    {"PV", {"present value", "Barwert"}},
    {"FV", {"future value", "Endwert"}},
    {"PMT", {"payment", "Zahlung"}},
    {"n", {"n, number of periods", "n, Anzahl der Perioden"}},
    {"i", {"i, interest", "i, Zinssatz"}},
    {"HEX", {"hexadecimal", "hexadezimal"}},
    {"DEC", {"decimal", "dezimal"}},
    {"OCT", {"octal", "oktal"}},
    {"BIN", {"binary", "binär"}},
    {"f", {"f, gold shift", "f, goldene Umschaltung"}},
    {"g", {"g, blue shift", "g, blaue Umschaltung"}},
    {"ON", {"on", "ein"}},
}};

// The two languages are named in their own language in both columns, so "Deutsch" reads the same
// under an English interface and "English" under a German one, and someone who cannot read the
// present language still finds their own. Only the automatic entry, which is no language itself,
// is translated. Filling in "German" or "Englisch" for symmetry would lose that.
inline constexpr std::array<std::pair<Language, Text>, 3> languageNames{{
    {Language::automatic, {"Automatic (system language)", "Automatisch (Systemsprache)"}},
    {Language::german, {"Deutsch", "Deutsch"}},
    {Language::english, {"English", "English"}},
}};

// The factor in the label is plain text, tied to the enumerator only by its row: changing what
// Speed::ten stands for does not change "10×". The multiplication sign is not ASCII, so in UTF-8
// "10×" is three characters but four bytes, and the size of the view must not be taken for its
// width on screen.
inline constexpr std::array<std::pair<Speed, Text>, 4> speedNames{{
    {Speed::real, {"1× (real calculator)", "1× (wie der echte Rechner)"}},
    {Speed::ten, {"10×", "10×"}},
    {Speed::hundred, {"100×", "100×"}},
    {Speed::fastest, {"Fastest", "So schnell wie möglich"}},
}};

} // namespace quillet::textTables
