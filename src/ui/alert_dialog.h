#pragma once

#include <QFrame>
#include <QList>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace pdv::ui {

// The card of a dialog: a title, a content and a row of actions at its end.
class AlertDialog : public QFrame
{
    Q_OBJECT

public:
    // An empty title leaves the title out.
    explicit AlertDialog(const QString &title, QWidget *parent = nullptr);

    void setContent(QWidget *content);
    // A flat button in the primary colour at the end of the actions row.
    QPushButton *addAction(const QString &text);

    QLabel *titleLabel() const { return m_title; }
    QWidget *content() const { return m_content; }
    QList<QPushButton *> actions() const { return m_actions; }

private:
    QLabel *m_title;
    QWidget *m_content = nullptr;
    QBoxLayout *m_body;
    QBoxLayout *m_actionsRow;
    QList<QPushButton *> m_actions;
};

} // namespace pdv::ui
