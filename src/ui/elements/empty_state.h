#pragma once

#include <QWidget>

class QLabel;

namespace mirvo {

// A centred column for a screen or list with nothing to show: a large icon in the outline
// colour, the title, a muted message and, when given, an action button under them.
class EmptyState : public QWidget {
    Q_OBJECT

public:
    EmptyState(const QString &iconName, const QString &title, const QString &message, QWidget *action = nullptr,
               QWidget *parent = nullptr);

    QString title() const;
    QString message() const;

private:
    QLabel *m_title;
    QLabel *m_message;
};

} // namespace mirvo
