#pragma once

#include "app/models/categorie.h"
#include "ui/alert_dialog.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QComboBox;
class QPlainTextEdit;

namespace pdv {

class EntriesController;

namespace ui {
class MoneyField;
class Overlay;
} // namespace ui

// The dialog of a new expense of the open register: an amount, a category and a description.
class CostModal : public ui::AlertDialog
{
    Q_OBJECT

public:
    // Longest category name the list shows whole, in UTF-16 code units.
    static constexpr int longestCategoryName = 38;

    explicit CostModal(QWidget *parent = nullptr);

    // Shows a new dialog over the window.
    static ui::Overlay *open();

    // The text unchanged when it is at most 38 UTF-16 code units long, else its first 38
    // followed by "...".
    static QString truncateString(const QString &text);

    // Empty until the backend answers, and after a failed load.
    const QList<Categorie> &categories() const { return m_categories; }
    std::optional<Categorie> chosenCategory() const { return m_chosen; }

    ui::MoneyField *amountField() const { return m_amount; }
    QComboBox *categoryField() const { return m_category; }
    QPlainTextEdit *descriptionField() const { return m_description; }

signals:
    // The dialog is done: closed, or its expense handed to the controller.
    void finished();

private:
    QCoro::Task<> fetchCategories();
    void rebuild();
    void choose(int index);
    void confirm();

    QList<Categorie> m_categories;
    std::optional<Categorie> m_chosen;
    ui::MoneyField *m_amount;
    QComboBox *m_category;
    QPlainTextEdit *m_description;
    std::shared_ptr<EntriesController> m_controller;
};

} // namespace pdv
