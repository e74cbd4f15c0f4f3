#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>

class QAbstractButton;
class QBoxLayout;
class QLabel;
class QPushButton;

namespace pdv::ui {

// The card of a dialog: a title, a content and a row of actions at its end. Its focus proxy is
// its first field, which the overlay focuses when the card opens and after a click on the
// card's empty area; a card without one takes the focus itself.
class AlertDialog : public QFrame
{
    Q_OBJECT

public:
    // An empty title leaves the title out.
    explicit AlertDialog(const QString &title, QWidget *parent = nullptr);

    void setContent(QWidget *content);
    // A flat button in the primary colour at the end of the actions row.
    QPushButton *addAction(const QString &text);

    // The action that Enter runs, while it is enabled; none by default. Enter on a focused push
    // button presses that button instead, and a multi-line field keeps Enter for its new line.
    void setPrimaryAction(QAbstractButton *action);

    QLabel *titleLabel() const { return m_title; }
    QWidget *content() const { return m_content; }
    QList<QPushButton *> actions() const { return m_actions; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_title;
    QWidget *m_content = nullptr;
    QBoxLayout *m_body;
    QBoxLayout *m_actionsRow;
    QList<QPushButton *> m_actions;
    QPointer<QAbstractButton> m_primary;
};

} // namespace pdv::ui
