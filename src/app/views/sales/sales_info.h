#pragma once

#include "app/models/sale.h"
#include "ui/alert_dialog.h"

#include <QList>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <memory>

class QPushButton;

namespace pdv {

class SalesController;

namespace ui {
class Overlay;
} // namespace ui

// The details of one sale: header data, items and payments, and for a completed sale its fiscal
// issue (or the reprint of its fiscal receipt) and the print of its order receipt. It shows the
// sale as it was passed and never reloads it.
class SalesInfo : public ui::AlertDialog
{
    Q_OBJECT

public:
    // sales holds the one sale to show.
    explicit SalesInfo(QList<Sale> sales, QWidget *parent = nullptr);

    // Shows a new dialog over the window.
    static ui::Overlay *open(QList<Sale> sales);
    // Asks the backend for the sale and shows its details, unless `context` has gone by then. A
    // failed request is logged and opens nothing.
    static QCoro::Task<> openSale(QPointer<QWidget> context, qint64 saleId);

    const Sale &sale() const { return m_sale; }
    // The name of the operator who cancelled the sale among the stored staff, or "".
    QString getCanceledByName() const;

signals:
    // Every action closes the dialog.
    void finished();

private:
    QWidget *buildTitle();
    QWidget *buildContent();
    QWidget *buildDetails();
    QWidget *buildTables();
    void addActions();
    void issue();
    void printOrder();

    Sale m_sale;
    std::shared_ptr<SalesController> m_controller;
};

} // namespace pdv
