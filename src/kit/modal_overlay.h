#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

class QAbstractButton;
class QVBoxLayout;

namespace mirvo {

class Button;

// The base of the kit's modal windows (form sheets, confirmations, the date picker): a scrim
// over the whole window with a panel on it, inside the same window, so that it follows the
// window's size. Escape anywhere in it and a press on the scrim dismiss it; Tab stays inside
// the panel. Enter or Space on a focused button presses that button; Enter anywhere else (a
// one-line text field, say) presses the default button (a form's filled button unless set).
// It finishes once, with a result (an invalid QVariant when dismissed), and then deletes
// itself.
class ModalOverlay : public QWidget {
    Q_OBJECT

public:
    enum class Placement { centered, bottom };

    // Closing the window under an open overlay counts as dismissing it.
    ~ModalOverlay() override;

    // Animations off make the overlay appear at its final place at once (pictures, tests).
    static void setAnimationsEnabled(bool enabled);

    // Shows the overlay and focuses the first control of the panel, unless a control of the
    // panel took the focus itself while being shown (a field with autofocus).
    void open();
    void finish(const QVariant &result);
    void dismiss() { finish(QVariant()); }
    // The overlay around a widget shown in one, or null.
    static ModalOverlay *containing(const QWidget *widget);
    // Dismisses every overlay open in the window, innermost first (when the session that
    // they belong to ends).
    static void dismissAll(QWidget *window);

    QWidget *panel() const { return m_panel; }
    Placement placement() const { return m_placement; }
    // The button that Enter presses; without one, the panel's first filled button.
    void setDefaultButton(Button *button);
    Button *defaultButton() const;

signals:
    void finished(const QVariant &result);

protected:
    ModalOverlay(QWidget *context, Placement placement);
    // The panel's size for the overlay's size; the base places it.
    virtual QSize panelSize(const QSize &available) const = 0;

    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

    void relayout();

private:
    QWidget *firstControl() const;
    bool isControlOfPanel(const QWidget *widget) const;
    QAbstractButton *focusedButton() const;

    QWidget *m_panel;
    Placement m_placement;
    Button *m_defaultButton = nullptr;
    QPointer<QWidget> m_previousFocus; // gets the focus back when the overlay closes
    bool m_finished = false;
};

} // namespace mirvo
