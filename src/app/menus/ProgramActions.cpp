/*
 * Builds the program menus from the store's listing and carries out their choices: loading,
 * saving, deleting, copying and pasting. An entry holds the listing it was built from and its
 * index, and programOf() fetches the program itself only when the entry is chosen. Saving and
 * deleting both become an attempt passed to write(). If the file is locked, the attempt is kept in
 * waiting_ and repeated by a timer until it ends, its deadline passes or abandonSave() drops it.
 * Only one save can wait at a time.
 */
#include "app/menus/ProgramActions.h"

#include "app/dialogs/QtProgramDialogs.h"
#include "core/files/FileProblem.h"
#include "core/text/Strings.h"
#include "programs/ProgramLibrary.h"
#include "programs/ProgramReader.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace quillet {
namespace {

// A menu title as shown: an ampersand of a name must not become a shortcut mark.
QString text(const std::string& value) {
    // A program named "R&D" becomes "R&&D", which the menu shows as "R&D" again.
    return QString::fromStdString(value).replace(QStringLiteral("&"), QStringLiteral("&&"));
}

QAction* addDisabled(QMenu& menu, const std::string& title) {
    QAction* action = menu.addAction(text(title));
    action->setEnabled(false);
    return action;
}

// A submenu owned by the menu, so that deleting the menu's children removes it.
QMenu* addSubmenu(QMenu& menu, const std::string& title) {
    auto* submenu = new QMenu(text(title), &menu);
    menu.addMenu(submenu);
    return submenu;
}

} // namespace

// Leaves the patience for a locked file to the other constructor's default argument.
ProgramActions::ProgramActions(CalculatorBank& bank, AppSettings& settings, UserPrograms& store,
                               QWidget* dialogParent)
    : ProgramActions(bank, settings, store, std::make_unique<QtProgramDialogs>(dialogParent)) {}

ProgramActions::ProgramActions(CalculatorBank& bank, AppSettings& settings, UserPrograms& store,
                               std::unique_ptr<ProgramDialogs> dialogs,
                               std::chrono::milliseconds lockPatience)
    : bank_(bank), settings_(settings), store_(store), dialogs_(std::move(dialogs)),
      lockPatience_(lockPatience), folder_(new QAction(this)) {
    connect(folder_, &QAction::triggered, this, &ProgramActions::showFolder);
    retryTimer_.setInterval(lockRetryInterval);
    connect(&retryTimer_, &QTimer::timeout, this, &ProgramActions::retry);
    // A quit never waits for another writer; the log tells what was not saved.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        connect(application, &QCoreApplication::aboutToQuit, this, &ProgramActions::abandonSave);
    }
}

// Runs while dialogs_ still exists, since members are destroyed after this body, so a waiting
// display can still be hidden.
ProgramActions::~ProgramActions() {
    abandonSave();
}

void ProgramActions::addTo(QMenu& menu) {
    addTo(menu, settings_.model());
}

// A model without program memory gets a single disabled line and no folder entry.
void ProgramActions::addTo(QMenu& menu, const CalculatorModel& model) {
    if (!model.programMemory) {
        addDisabled(menu, Strings::noPrograms(model.name));
        return;
    }
    addSubmenus(menu, model, false);
    menu.addSeparator();
    addFolderItem(menu);
}

void ProgramActions::addFolderItem(QMenu& menu) {
    // Every menu that shows the entry is filled anew, and with it the text.
    folder_->setText(text(translated(Strings::showProgramFolder)));
    menu.addAction(folder_);
}

// clear() leaves submenus alive, because they are children of the menu and own their menu actions,
// so they are deleted by hand. Only direct children are listed: a nested menu would be deleted
// with its parent and then once more through the list. The folder action survives clear() because
// it belongs to this object.
void ProgramActions::rebuild(QMenu& menu) {
    menu.clear();
    for (QMenu* submenu : menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        delete submenu;
    }
    addTo(menu);
}

void ProgramActions::addContextItems(QMenu& menu) {
    addContextItems(menu, settings_.model());
}

void ProgramActions::addContextItems(QMenu& menu, const CalculatorModel& model) {
    if (!model.programMemory) {
        return;
    }
    menu.addSeparator();
    addSubmenus(menu, model, true);
    const bool available = isAvailable(model);
    QAction* copy = menu.addAction(text(translated(Strings::copyProgram)));
    copy->setEnabled(available);
    // The lambda holds a copy of the model, so the choice still applies to the model the menu was
    // built for if the setting has changed since.
    connect(copy, &QAction::triggered, this, [this, model] { copyProgram(model); });
    QAction* paste = menu.addAction(text(translated(Strings::pasteProgram)));
    paste->setEnabled(available);
    connect(paste, &QAction::triggered, this, [this, model] { pasteProgram(model); });
}

// Requires a model with program memory, which both callers check. For an unavailable calculator
// the menu bar's submenus cannot be opened, while those of the context menu open and show disabled
// items.
void ProgramActions::addSubmenus(QMenu& menu, const CalculatorModel& model, bool context) {
    const bool available = isAvailable(model);
    // The menu bar disables a submenu as a whole, the context menu each of its items.
    const bool enabled = !context || available;
    store_.checkForChanges();
    const std::shared_ptr<const ProgramListing> listing = store_.listing(*model.programMemory);

    QMenu* load = addSubmenu(menu, translated(Strings::loadProgram));
    load->menuAction()->setEnabled(context || available);
    // The false leaves entries with an error visible but disabled, as they cannot be loaded. The
    // save menu below passes true, so such an entry can still be overwritten.
    addEntries(*load, translated(Strings::loadProgram), listing, model, enabled, false,
               &ProgramActions::loadEntry);
    if (listing->entries.empty()) {
        addDisabled(*load, translated(Strings::noSavedPrograms));
    }

    QMenu* save = addSubmenu(menu, translated(Strings::saveProgram));
    save->menuAction()->setEnabled(context || available);
    addEntries(*save, translated(Strings::saveProgram), listing, model, enabled, true,
               &ProgramActions::saveOverEntry);
    save->addSeparator();
    QAction* saveNew = save->addAction(text(translated(Strings::newProgram)));
    saveNew->setEnabled(enabled);
    // The local variable save hides the method of that name, hence the explicit this.
    connect(saveNew, &QAction::triggered, this, [this, model] { this->save(model, std::nullopt); });
}

std::vector<CalculatorProgram> ProgramActions::userPrograms(const CalculatorModel& model) {
    if (!model.programMemory) {
        return {};
    }
    return store_.programs(*model.programMemory);
}

// Being true also means that programMemory is set, which copyProgram() and pasteProgram() rely on
// when they dereference it.
bool ProgramActions::isAvailable(const CalculatorModel& model) const {
    return model.programMemory && bank_[model].canTransferPrograms();
}

// A program with an error is skipped without a sound, whereas a refusal by the calculator beeps.
void ProgramActions::load(const CalculatorProgram& program, const CalculatorModel& model) {
    if (program.error) {
        return;
    }
    if (!bank_[model].loadProgram(program.content)) {
        dialogs_->beep();
    }
}

void ProgramActions::copyProgram(const CalculatorModel& model) {
    const std::optional<ProgramContent> content =
        isAvailable(model) ? bank_[model].readProgram() : std::nullopt;
    if (!content) {
        dialogs_->beep();
        return;
    }
    QString listing;
    for (const std::string& line : ProgramLibrary::stepLines(*content, *model.programMemory)) {
        listing += QString::fromStdString(line) + QLatin1Char('\n');
    }
    QGuiApplication::clipboard()->setText(listing);
}

void ProgramActions::pasteProgram(const CalculatorModel& model) {
    if (!isAvailable(model)) {
        dialogs_->beep();
        return;
    }
    const std::string listing = QGuiApplication::clipboard()->text().toStdString();
    // Parsing needs the model's program memory, so the availability check has to come before it.
    const CalculatorProgram program = ProgramLibrary::parseListing(listing, *model.programMemory);
    if (program.error) {
        dialogs_->alert(translated(Strings::pasteFailed), program.error->text());
        return;
    }
    // A clipboard without steps must not clear the calculator's program.
    if (program.content.registers.empty()) {
        dialogs_->beep();
        return;
    }
    load(program, model);
}

// Saves the calculator's program as a new one, or in place of the one in over. An empty calculator
// program turns saving over an entry into deleting that entry, after a question; as a new program
// it is refused with a message.
void ProgramActions::save(const CalculatorModel& model,
                          const std::optional<CalculatorProgram>& over) {
    if (!model.programMemory) {
        return;
    }
    if (waiting_) {
        dialogs_->beep();
        return;
    }
    // A copy: the save may finish after the menu item that started it is gone.
    const ProgramMemory memory = *model.programMemory;
    // Read before any dialog opens, so what is written is the program as it was when the item was
    // chosen.
    const std::optional<ProgramContent> content = bank_[model].readProgram();
    if (!content) {
        return;
    }
    if (ProgramReader::isEmpty(memory, *content)) {
        if (!over) {
            dialogs_->alert(translated(Strings::memoryEmpty), translated(Strings::nothingToSave));
            return;
        }
        if (!dialogs_->confirmDelete(Strings::deleteQuestion(over->number, over->name),
                                     translated(Strings::deleteInfo))) {
            return;
        }
        // The attempt may run again long after this method has returned, so it captures its values
        // by copy and not the reference over.
        write(memory, [this, number = over->number, memory] {
            return store_.remove(number, memory, LibraryFile::noWait);
        });
    } else {
        const std::optional<std::string> name =
            over ? dialogs_->askName(Strings::overwriteTitle(over->number, over->name), over->name)
                 : dialogs_->askName(translated(Strings::saveNewTitle), "");
        // Only a missing answer ends the save; an empty string would be passed on as the name.
        if (!name) {
            return;
        }
        const std::optional<int> number = over ? std::optional<int>(over->number) : std::nullopt;
        write(memory, [this, content = *content, name = *name, number, memory] {
            return store_.save(content, name, number, memory, LibraryFile::noWait);
        });
    }
}

// Reached from the waiting display, at quit and from the destructor. A second call finds waiting_
// empty and does nothing.
void ProgramActions::abandonSave() {
    if (!waiting_) {
        return;
    }
    // Copied first, because stopWaiting() destroys the object that holds the path.
    const std::filesystem::path file = waiting_->file;
    stopWaiting();
    qWarning().noquote() << QString::fromStdString(Strings::saveAbandoned(file.string()));
}

void ProgramActions::showFolder() {
    // The folder of this store, which holds every model's file.
    const std::filesystem::path folder = store_.fileFor(ProgramMemory::hp10c()).parent_path();
    std::error_code ignored;
    // A failure is ignored, and the folder is passed on to be opened all the same.
    std::filesystem::create_directories(folder, ignored);
    dialogs_->openFolder(folder);
}

// Measures one menu row in the menu's own style and font and divides the screen height by it. With
// 800 pixels of height, a frame of 8 and rows of 24, 792 / 24 gives 33, less one is 32; with a
// height of 200 the result would be 7, so 10 is used. menuLimit caps either.
std::size_t ProgramActions::entriesThatFit(const QMenu& menu) {
    QStyleOptionMenuItem item;
    item.initFrom(&menu);
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.text = QStringLiteral("0");
    const QStyle* style = menu.style();
    const QSize text(0, menu.fontMetrics().height());
    // At least 1, so that a style reporting no height cannot cause a division by zero.
    const int row =
        std::max(1, style->sizeFromContents(QStyle::CT_MenuItem, &item, text, &menu).height());
    const int frame = 2 * (style->pixelMetric(QStyle::PM_MenuVMargin, nullptr, &menu) +
                           style->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, &menu));
    const QScreen* screen = menu.screen();
    const int height = screen != nullptr ? screen->availableGeometry().height() : 600;
    // One row for the entry that opens the chooser; a few programs even on the smallest screen.
    constexpr int fewest = 10;
    const int rows = std::max(fewest, (height - frame) / row - 1);
    return std::min(menuLimit, static_cast<std::size_t>(rows));
}

void ProgramActions::addEntries(QMenu& submenu, const std::string& title,
                                const std::shared_ptr<const ProgramListing>& listing,
                                const CalculatorModel& model, bool enabled, bool withErrors,
                                EntryAction use) {
    const std::vector<ProgramEntry>& entries = listing->entries;
    // With 40 programs and room for 32, the first 32 become items and one more entry opens the
    // chooser for all 40. With exactly 32 there is no such entry.
    const std::size_t shown = std::min(entries.size(), entriesThatFit(submenu));
    for (std::size_t i = 0; i < shown; ++i) {
        QAction* action = submenu.addAction(text(entries[i].title()));
        action->setEnabled(enabled && (withErrors || !entries[i].error));
        // Sharing the listing keeps it alive as long as the item, so the index still refers to the
        // list the user saw, even if the store has since made a new one.
        connect(action, &QAction::triggered, this,
                [this, listing, i, model, use] { (this->*use)(*listing, i, model); });
    }
    if (entries.size() == shown) {
        return;
    }
    QAction* more = submenu.addAction(text(translated(Strings::morePrograms)));
    more->setEnabled(enabled);
    connect(more, &QAction::triggered, this, [this, listing, model, withErrors, use, title] {
        // No choice in the dialog gives an empty result, and nothing happens.
        if (const auto i = dialogs_->chooseProgram(title, listing->entries, withErrors)) {
            (this->*use)(*listing, *i, model);
        }
    });
}

void ProgramActions::loadEntry(const ProgramListing& listing, std::size_t index,
                               const CalculatorModel& model) {
    if (const auto program = programOf(listing, index, model)) {
        load(*program, model);
    }
}

void ProgramActions::saveOverEntry(const ProgramListing& listing, std::size_t index,
                                   const CalculatorModel& model) {
    if (const auto program = programOf(listing, index, model)) {
        save(model, program);
    }
}

// Asks the store again because the listing may be out of date. An empty result has already been
// answered with a beep, so callers just stop.
std::optional<CalculatorProgram> ProgramActions::programOf(const ProgramListing& listing,
                                                           std::size_t index,
                                                           const CalculatorModel& model) {
    auto program = store_.program(*model.programMemory, listing, index);
    if (!program) {
        // Gone from the file since the menu was built.
        dialogs_->beep();
    }
    return program;
}

// Tries once at once, so in the usual case nothing waits. Success and every error except a locked
// file go straight to report().
void ProgramActions::write(const ProgramMemory& memory, Attempt attempt) {
    const std::error_code error = attempt();
    if (error != FileProblem::locked) {
        report(error);
        return;
    }
    waiting_ = Waiting{std::move(attempt), QDeadlineTimer(lockPatience_), store_.fileFor(memory)};
    retryTimer_.start();
    dialogs_->showWaiting(translated(Strings::waitingForLock), [this] { abandonSave(); });
}

// Runs only while waiting_ is set, as the timer is started after it is filled and stopped before
// it is emptied. The deadline is looked at after the attempt: with a patience of 5 seconds, an
// attempt at 5.1 seconds can still succeed, and if the file is locked then, that error is
// reported.
void ProgramActions::retry() {
    const std::error_code error = waiting_->attempt();
    if (error == FileProblem::locked && !waiting_->deadline.hasExpired()) {
        return;
    }
    // Comes before the report, so that the timer cannot start another attempt while an alert is
    // open.
    stopWaiting();
    report(error);
}

void ProgramActions::stopWaiting() {
    retryTimer_.stop();
    waiting_.reset();
    dialogs_->hideWaiting();
}

// An error code of zero means success and stays silent.
void ProgramActions::report(const std::error_code& error) {
    if (error) {
        dialogs_->alert(translated(Strings::saveFailed), error.message());
    }
}

} // namespace quillet
