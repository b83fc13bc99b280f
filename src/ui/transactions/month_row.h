#pragma once

#include <QDate>
#include <QWidget>

class QLabel;

namespace mirvo {

class IconButton;

// The month being shown, between a button to the month before and one to the month after:
// "Μάρτιος 2026". There is no bound in either direction.
class MonthRow : public QWidget {
    Q_OBJECT

public:
    explicit MonthRow(QDate month, QWidget *parent = nullptr);

    QDate month() const { return m_month; }
    void setMonth(QDate month);
    QString text() const;
    IconButton *previousButton() const { return m_previous; }
    IconButton *nextButton() const { return m_next; }

signals:
    // The user stepped to another month (the first day of it).
    void stepped(QDate month);

private:
    void step(int months);

    QDate m_month;
    IconButton *m_previous;
    QLabel *m_name;
    IconButton *m_next;
};

} // namespace mirvo
