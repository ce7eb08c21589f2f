// The small window that lists, for the current model, every computer key and the calculator key
// it plays, made from the key map itself. It follows the model and the language as they change.
#pragma once

#include "core/calculator/Subscription.h"

#include <QDialog>
#include <QString>
#include <utility>
#include <vector>

class QTableWidget;

namespace quillet {

class AppSettings;
class Localization;
struct CalculatorModel;

class KeyboardWindow : public QDialog {
    Q_OBJECT

public:
    KeyboardWindow(AppSettings& settings, Localization& localization, QWidget* parent = nullptr);

    // The rows for a model: a computer key and the cap of the calculator key it plays.
    static std::vector<std::pair<QString, QString>> rows(const CalculatorModel& model);

    const QTableWidget& table() const { return *table_; }

private:
    void fill();

    AppSettings& settings_;
    QTableWidget* table_;
    std::vector<Subscription> subscriptions_;
};

} // namespace quillet
