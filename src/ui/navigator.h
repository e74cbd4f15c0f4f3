#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QStackedWidget;
class QWidget;

namespace pdv::ui {

// The window's route stack: the page on top is the one shown. A page taken off the stack is
// deleted from the event loop, so the code that asked for the move may still run on it.
class Navigator : public QObject
{
    Q_OBJECT

public:
    explicit Navigator(QStackedWidget *stack, QObject *parent = nullptr);
    ~Navigator() override;

    // The navigator of the program's window.
    static Navigator *main();

    void replaceAll(QWidget *page);
    // Puts page in place of the page on top.
    void replace(QWidget *page);
    void push(QWidget *page);
    // Does nothing when only one page is left.
    void pop();
    void popToFirst();

    QWidget *current() const;
    QList<QWidget *> pages() const;

signals:
    void routesChanged();

private:
    void add(QWidget *page);
    void remove(QWidget *page);

    QStackedWidget *m_stack;
};

} // namespace pdv::ui
