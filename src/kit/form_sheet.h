#pragma once

#include "modal_overlay.h"

class QLabel;
class QScrollArea;

namespace mirvo {

// A form in a modal window: from 700 units of window width up a centred dialog at most 520
// wide with 24 units of inner margin, below that a sheet rising from the window's bottom edge
// with 16 units of margin. Both show the title, a 16-unit gap and the content, scrolling when
// taller than the window allows. The content closes it with finish(value) on the overlay
// (ModalOverlay::containing(contentWidget)).
class FormSheet : public ModalOverlay {
    Q_OBJECT

public:
    static Placement placementFor(int windowWidth);

    // Takes ownership of content.
    FormSheet(QWidget *context, const QString &title, QWidget *content);

    QString title() const;
    QWidget *content() const { return m_content; }

protected:
    QSize panelSize(const QSize &available) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int contentHeight(int width) const;

    QLabel *m_title;
    QWidget *m_content;
    QScrollArea *m_scroll;
};

} // namespace mirvo
