#pragma once

#include <QDate>
#include <QWidget>

class QButtonGroup;
class QGridLayout;
class QStackedLayout;

namespace mirvo {

class Button;
class IconButton;

// A month calendar in Greek, weeks starting on Monday, limited to a range of dates. The
// header names the month and year; pressing it switches to a list of years. Days are
// checkable buttons, so assistive technology reads the selected one.
class DatePicker : public QWidget {
    Q_OBJECT

public:
    static const QDate kFirstDate; // 1 January 2000
    static const QDate kLastDate; // 1 January 2100

    // Shows the selected date's month, or today's when none is selected; today is marked. The
    // caller says which day is today, so that pictures and tests can fix it.
    DatePicker(QDate selected, QDate today, QWidget *parent = nullptr);

    QDate selectedDate() const { return m_selected; }
    QDate shownMonth() const { return m_month; }
    void showMonth(QDate anyDayOfMonth);

signals:
    void dateSelected(QDate date);

private:
    void rebuildDays();
    void showYears(bool shown);

    QDate m_selected;
    QDate m_today;
    QDate m_month; // first day of the month shown
    Button *m_monthButton;
    IconButton *m_previous;
    IconButton *m_next;
    QGridLayout *m_days;
    QButtonGroup *m_dayGroup;
    QStackedLayout *m_pages;
    QWidget *m_yearPage;
};

} // namespace mirvo
