#pragma once

#include <QAbstractButton>

class QVariantAnimation;

namespace mirvo {

// The program's push button. Filled buttons carry a form's main action, outlined ones the
// second action beside it, text buttons the minor ones (dialog actions, links). Filled and
// outlined buttons span their column at 46 units high, unless setFullWidth(false). A busy
// button shows an 18-unit progress ring in front of its text and takes no clicks.
class Button : public QAbstractButton {
    Q_OBJECT

public:
    enum class Variant { filled, tonal, outlined, text };

    explicit Button(const QString &text, Variant variant = Variant::filled, QWidget *parent = nullptr);

    Variant variant() const { return m_variant; }
    void setVariant(Variant variant);
    // A leading icon by name (see icons::glyph).
    void setIconName(const QString &name);
    // Error colours, for actions that delete or end something.
    void setDestructive(bool destructive);
    void setFullWidth(bool fullWidth);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateSizePolicy();

    Variant m_variant;
    QString m_iconName;
    bool m_destructive = false;
    bool m_fullWidth = true;
    bool m_busy = false;
    QVariantAnimation *m_spinner;
};

} // namespace mirvo
