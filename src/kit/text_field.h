#pragma once

#include <QWidget>

class QLineEdit;
class QVariantAnimation;
class QValidator;

namespace mirvo {

class IconButton;

// The dense outlined text field: a 4-unit rounded outline whose label sits inside while the
// field is empty and floats onto the outline when it has focus or text. Optional parts, in
// reading order: a leading icon, a prefix (shown once the label floats), the text, trailing
// icon buttons (the eye toggle of hidden input, a clear cross, anything else), and under the
// outline the error text or, at the right, the length counter.
class TextField : public QWidget {
    Q_OBJECT

public:
    explicit TextField(const QString &label = {}, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QString label() const { return m_label; }
    void setLabel(const QString &label);
    void setLeadingIcon(const QString &iconName);
    void setPrefix(const QString &prefix);
    // Hidden input with an eye button that shows and hides it again.
    void setPasswordMode(bool hidden);
    // A cross that empties the field, shown while it has text.
    void setClearable(bool clearable);
    // An extra button at the end; connect to its clicked().
    IconButton *addTrailingButton(const QString &iconName, const QString &toolTip);
    void removeTrailingButtons();
    // The limit and a "n/limit" counter under the field.
    void setMaxLength(int length);
    void setErrorText(const QString &error);
    QString errorText() const { return m_error; }
    void setHelperText(const QString &helper);
    void setReadOnly(bool readOnly);
    void setValidator(const QValidator *validator);
    void setInputFont(const QFont &font);
    // Makes the whole field one press target (for pickers): the text cannot be edited, and a
    // click, Space or Enter emits activated().
    void setActivatable(bool activatable);

    QLineEdit *lineEdit() const { return m_edit; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void textChanged(const QString &text);
    void textEdited(const QString &text);
    void returnPressed();
    void activated();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int boxHeight() const;
    bool hasSupportingLine() const;
    bool labelShouldFloat() const;
    void updateFloat();
    void updateTrailing();
    void layoutChildren();
    QString counterText() const;

    QLineEdit *m_edit;
    QString m_label;
    QString m_leadingIcon;
    QString m_prefix;
    QString m_error;
    QString m_helper;
    QList<IconButton *> m_trailing;
    IconButton *m_eye = nullptr;
    IconButton *m_clear = nullptr;
    bool m_activatable = false;
    double m_float = 0; // 0 resting inside, 1 floating on the outline
    QVariantAnimation *m_floatAnimation;
};

} // namespace mirvo
