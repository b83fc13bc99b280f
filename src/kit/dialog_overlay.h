#pragma once

#include "modal_overlay.h"

class QVBoxLayout;

namespace mirvo {

// A centred dialog of the kit: a title in the headline style, the content below it, and the
// actions on one row at the end, aligned right. Up to 440 units wide, never wider than the
// window allows, as tall as its content.
class DialogOverlay : public ModalOverlay {
    Q_OBJECT

protected:
    DialogOverlay(QWidget *context, const QString &title);

    // Where the dialog's content goes, below the title.
    QVBoxLayout *body() const { return m_body; }
    // The closing row: a text button that backs out and the button that acts.
    void addActions(Button *cancel, Button *accept);

    QSize panelSize(const QSize &available) const override;

private:
    QVBoxLayout *m_body;
};

} // namespace mirvo
