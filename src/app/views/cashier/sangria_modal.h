#pragma once

#include "ui/alert_dialog.h"

#include <memory>

namespace pdv {

class EntriesController;

namespace ui {
class MoneyField;
class Overlay;
} // namespace ui

// The dialog of a withdrawal ("Sangria") or of a top-up ("Complemento") of the open register:
// an amount alone, booked under the category given.
class SangriaModal : public ui::AlertDialog
{
    Q_OBJECT

public:
    SangriaModal(qint64 categoryId, const QString &kindWord, QWidget *parent = nullptr);

    // Shows a new dialog over the window.
    static ui::Overlay *open(qint64 categoryId, const QString &kindWord);

    qint64 categoryId() const { return m_categoryId; }
    ui::MoneyField *amountField() const { return m_amount; }

signals:
    // "Fechar" was pressed.
    void finished();

private:
    void submit();

    qint64 m_categoryId;
    ui::MoneyField *m_amount;
    std::shared_ptr<EntriesController> m_controller;
};

} // namespace pdv
