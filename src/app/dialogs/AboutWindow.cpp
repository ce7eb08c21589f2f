/*
 * Builds the window's text as one piece of HTML from the facts and shows it in a single label. The
 * constructor lays out the widgets without any words; retranslate() then fills in the title, the
 * text and the button, and does so again whenever the language changes. Since facts_ is kept, the
 * text can be rebuilt at any time.
 */
#include "app/dialogs/AboutWindow.h"

#include "core/model/CalculatorModel.h"
#include "core/settings/Localization.h"
#include "core/text/Strings.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace quillet {

namespace {

// The label renders rich text, so a "<" or "&" in a path or a translation has to be escaped to
// appear as itself.
QString escaped(const std::string& text) {
    return QString::fromStdString(text).toHtmlEscaped();
}

QString paragraph(const QString& html) {
    return QStringLiteral("<p>") + html + QStringLiteral("</p>");
}

// Normalising works on the spelling alone, without looking at the disk: "/opt/app/bin/../share" is
// shown as "/opt/app/share".
QString path(const std::filesystem::path& path) {
    return QStringLiteral("<code>") + escaped(path.lexically_normal().string()) +
           QStringLiteral("</code>");
}

std::string modelNames() {
    std::string names;
    for (const auto& model : CalculatorModel::all()) {
        names += (names.empty() ? "" : ", ") + model.name;
    }
    return names;
}

constexpr int textWidth = 520;

} // namespace

AboutWindow::AboutWindow(Facts facts, Localization& localization, QWidget* parent)
    : QDialog(parent), facts_(std::move(facts)), label_(new QLabel(this)) {
    label_->setTextFormat(Qt::RichText);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label_->setWordWrap(true);
    label_->setFixedWidth(textWidth);

    auto* buttons = new QDialogButtonBox(this);
    // The label stays empty until retranslate() sets it; the reject role is what makes a click
    // emit rejected, which closes the window.
    close_ = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* column = new QVBoxLayout(this);
    column->addWidget(label_);
    column->addWidget(buttons);
    // The layout keeps the window at its size hint, so it grows or shrinks when a translation
    // wraps to a different number of lines.
    column->setSizeConstraint(QLayout::SetFixedSize);

    languageChanges_ = localization.changes().subscribe([this] { retranslate(); });
    retranslate();
}

QString AboutWindow::text(const Facts& facts) {
    QString html = QStringLiteral("<h2>Quillet</h2>");
    html += paragraph(escaped(Strings::version(facts.version)) + QStringLiteral("<br>") +
                      escaped(Strings::licence(Strings::licenceName(facts.licence))));
    html += paragraph(escaped(Strings::aboutSummary(modelNames())));
    QString folders;
    // Each folder brings its own line break in front, so an empty list leaves just the heading.
    for (const auto& folder : facts.resourceFolders) {
        folders += QStringLiteral("<br>") + path(folder);
    }
    html += paragraph(escaped(translated(Strings::resourceFolders)) + folders);
    html += paragraph(escaped(translated(Strings::programFolder)) + QStringLiteral("<br>") +
                      path(facts.userFolder));
    html += paragraph(escaped(translated(Strings::settingsFile)) + QStringLiteral("<br>") +
                      path(facts.settingsFile));
    html += paragraph(escaped(Strings::qtVersion(facts.qtVersion)));
    return html;
}

void AboutWindow::retranslate() {
    setWindowTitle(QString::fromStdString(translated(Strings::about)));
    label_->setText(text(facts_));
    close_->setText(QString::fromStdString(translated(Strings::close)));
}

} // namespace quillet
