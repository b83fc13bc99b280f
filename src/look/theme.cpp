/*
 * Holds the program's light and dark colour schemes and pushes whichever is current into three
 * places: a process-wide scheme copy read by painters, the application palette, and a style sheet
 * for standard widgets. install() creates the single instance, connects SystemDarkMode to setDark
 * and applies the starting scheme without animation. An animated switch runs a 0-to-1 animation.
 * Each of its steps puts a blend of the two schemes into the palette only, and its end applies the
 * target scheme together with the style sheet. Every apply emits changed.
 */
#include "theme.h"

#include "color/alpha.h"
#include "look_style.h"
#include "system_dark_mode.h"
#include "toolkit_texts.h"

#include <QApplication>
#include <QPalette>
#include <QVariantAnimation>
#include <QWidget>

namespace mirvo {
namespace {

// Set by install() and reset to null when the theme is destroyed, so instance() never returns a
// deleted object.
Theme *g_theme = nullptr;

ColorScheme &currentScheme()
{
    // A function-local static, so scheme() works before install() and starts as the light scheme.
    // apply() assigns into it in place, so references already returned by scheme() stay valid and
    // show the new colours.
    static ColorScheme scheme = ColorScheme::fromSeed(Theme::kSeedArgb, false);
    return scheme;
}

// Active and inactive groups get the same colours; only the disabled group differs.
QPalette paletteFor(const ColorScheme &s)
{
    QPalette palette;
    const auto set = [&palette](QPalette::ColorRole role, const QColor &active, const QColor &disabled) {
        palette.setColor(QPalette::Active, role, active);
        palette.setColor(QPalette::Inactive, role, active);
        palette.setColor(QPalette::Disabled, role, disabled);
    };
    // Disabled text is onSurface at 38%; disabled button and highlight fills are onSurface at 12%.
    const QColor disabledText = withAlpha(s.onSurface(), 0.38);
    set(QPalette::Window, s.surface(), s.surface());
    set(QPalette::WindowText, s.onSurface(), disabledText);
    set(QPalette::Base, s.surface(), s.surface());
    set(QPalette::AlternateBase, s.surfaceContainerLow(), s.surfaceContainerLow());
    set(QPalette::Text, s.onSurface(), disabledText);
    set(QPalette::PlaceholderText, s.onSurfaceVariant(), disabledText);
    set(QPalette::Button, s.surfaceContainerLow(), withAlpha(s.onSurface(), 0.12));
    set(QPalette::ButtonText, s.primary(), disabledText);
    set(QPalette::BrightText, s.onError(), s.onError());
    set(QPalette::Highlight, s.primary(), withAlpha(s.onSurface(), 0.12));
    set(QPalette::HighlightedText, s.onPrimary(), disabledText);
    set(QPalette::ToolTipBase, s.inverseSurface(), s.inverseSurface());
    set(QPalette::ToolTipText, s.inverseOnSurface(), s.inverseOnSurface());
    set(QPalette::Link, s.primary(), disabledText);
    set(QPalette::LinkVisited, s.tertiary(), disabledText);
    set(QPalette::Light, s.surfaceContainerHighest(), s.surfaceContainerHighest());
    set(QPalette::Midlight, s.surfaceContainerHigh(), s.surfaceContainerHigh());
    set(QPalette::Mid, s.outlineVariant(), s.outlineVariant());
    set(QPalette::Dark, s.outline(), s.outline());
    set(QPalette::Shadow, s.shadow(), s.shadow());
    return palette;
}

QString css(const QColor &color)
{
    // The #AARRGGBB form keeps alpha, which the translucent $hover colour needs.
    return color.name(QColor::HexArgb);
}

// Standard widgets that the kit does not replace (scroll bars, drop-down lists, menus,
// tooltips, progress bars) drawn to match the kit. Colours are named by role in the sheet.
QString styleSheetFor(const ColorScheme &s)
{
    // Each $name below is replaced with a colour of the scheme before the sheet is returned.
    QString sheet = QStringLiteral(R"(
QToolTip { color: $inverseOnSurface; background-color: $inverseSurface; border: none; border-radius: 4px;
           padding: 4px 8px; }
QScrollArea, QAbstractScrollArea { background: transparent; border: none; }
QScrollArea > QWidget > QWidget { background: transparent; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: $outlineVariant; border-radius: 3px; min-height: 32px; }
QScrollBar::handle:horizontal { background: $outlineVariant; border-radius: 3px; min-width: 32px; }
QScrollBar::handle:hover { background: $outline; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QComboBox QAbstractItemView { color: $onSurface; background: $surfaceContainer; border: none; border-radius: 4px;
            padding: 4px 0; outline: none; selection-background-color: $secondaryContainer;
            selection-color: $onSecondaryContainer; }
QComboBox QAbstractItemView::item { min-height: 40px; padding: 0 12px; }
QMenu { color: $onSurface; background: $surfaceContainer; border: none; border-radius: 4px; padding: 8px 0; }
QMenu::item { padding: 10px 24px 10px 16px; }
QMenu::item:selected { background: $hover; }
QMenu::separator { height: 1px; background: $outlineVariant; margin: 8px 0; }
QProgressBar { background: $secondaryContainer; border: none; border-radius: 2px; max-height: 4px; min-height: 4px; }
QProgressBar::chunk { background: $primary; border-radius: 2px; }
QListView, QTreeView, QTableView { background: transparent; border: none; outline: none; }
)");
    // Longer names first, so that "$outline" does not eat the start of "$outlineVariant".
    const std::pair<const char *, QColor> colors[] = {
        {"$inverseOnSurface", s.inverseOnSurface()},
        {"$inverseSurface", s.inverseSurface()},
        {"$outlineVariant", s.outlineVariant()},
        {"$outline", s.outline()},
        {"$onSecondaryContainer", s.onSecondaryContainer()},
        {"$secondaryContainer", s.secondaryContainer()},
        {"$surfaceContainer", s.surfaceContainer()},
        {"$onSurface", s.onSurface()},
        {"$primary", s.primary()},
        {"$hover", withAlpha(s.onSurface(), 0.08)},
    };
    // replace() substitutes every occurrence and runs in the array's order, which is why that
    // order matters.
    for (const auto &[name, color] : colors)
        sheet.replace(QLatin1String(name), css(color));
    return sheet;
}

} // namespace

Theme::Theme(QApplication &app)
    : QObject(&app)
    , m_app(app)
    , m_light(ColorScheme::fromSeed(kSeedArgb, false))
    , m_darkScheme(ColorScheme::fromSeed(kSeedArgb, true))
    , m_transition(new QVariantAnimation(this))
{
    // The animation produces a fraction from 0 to 1 over kTransitionMs; the valueChanged handler
    // maps it onto the two schemes.
    m_transition->setDuration(kTransitionMs);
    m_transition->setStartValue(0.0);
    m_transition->setEndValue(1.0);
    m_transition->setEasingCurve(QEasingCurve::InOutQuad);
    // During the fade only the palette moves; standard widgets' style sheet follows at the end,
    // since re-polishing every widget on each frame would stutter.
    connect(m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        // m_dark already holds the target when the fade starts, so the fade runs from the opposite
        // scheme: a value of 0 gives the old colours and 1 the new ones.
        const ColorScheme &from = m_dark ? m_light : m_darkScheme;
        const ColorScheme &to = m_dark ? m_darkScheme : m_light;
        apply(ColorScheme::mixed(from, to, value.toDouble()), false);
    });
    // The exact target is applied at the end, so the last frame is not left as a blend and the
    // style sheet catches up.
    connect(m_transition, &QVariantAnimation::finished, this, [this] { apply(m_dark ? m_darkScheme : m_light, true); });
}

Theme *Theme::install(QApplication &app)
{
    // Only one theme may exist; g_theme is its single pointer.
    Q_ASSERT(!g_theme);
    // The application owns the translator.
    QCoreApplication::installTranslator(new GreekToolkitTexts(&app));
    auto *system = new SystemDarkMode(app);
    QApplication::setStyle(new LookStyle);
    QApplication::setFont(font(TextStyle::bodyMedium));
    g_theme = new Theme(app);
    // The starting look is applied directly, with style sheet and without a fade.
    g_theme->m_dark = system->prefersDark();
    g_theme->apply(g_theme->m_dark ? g_theme->m_darkScheme : g_theme->m_light, true);
    // The lambda reaches the theme through g_theme.
    connect(system, &SystemDarkMode::changed, g_theme, [](bool dark) { g_theme->setDark(dark); });
    connect(g_theme, &QObject::destroyed, [] { g_theme = nullptr; });
    return g_theme;
}

Theme *Theme::instance()
{
    return g_theme;
}

const ColorScheme &Theme::scheme()
{
    return currentScheme();
}

QFont Theme::font(TextStyle style)
{
    struct Spec {
        int pixelSize;
        QFont::Weight weight;
    };
    static const Spec kSpecs[] = {
        {36, QFont::Normal}, {24, QFont::Normal}, {22, QFont::Normal}, {16, QFont::Medium},
        {14, QFont::Medium}, {16, QFont::Normal}, {14, QFont::Normal}, {12, QFont::Normal},
        {14, QFont::Medium}, {12, QFont::Medium}, {11, QFont::Medium},
    };
    // The enum's value indexes kSpecs, so the table must list the enum's eleven styles in the same
    // order. For example, bodyMedium (6) gives 14 px at normal weight.
    const Spec &spec = kSpecs[static_cast<int>(style)];
    QFont font;
    // Segoe UI on Windows, Noto Sans elsewhere: both have Greek and tabular digits by default.
    font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(spec.pixelSize);
    font.setWeight(spec.weight);
    return font;
}

void Theme::setDark(bool dark, bool animated)
{
    // A repeated target returns early only when no fade is running. During a fade to dark,
    // setDark(true, false) still cuts straight to dark.
    if (dark == m_dark && m_transition->state() != QAbstractAnimation::Running)
        return;
    m_dark = dark;
    // Stopping first lets start() begin again from 0. A reversal mid-fade therefore starts from
    // the full opposite scheme, not from the blend it had reached.
    m_transition->stop();
    if (animated) {
        m_transition->start();
    } else {
        apply(m_dark ? m_darkScheme : m_light, true);
    }
}

void Theme::apply(const ColorScheme &scheme, bool withStyleSheet)
{
    // The shared copy is updated before the palette, so widgets repainting on the palette change
    // already read the new scheme.
    currentScheme() = scheme;
    QApplication::setPalette(paletteFor(scheme));
    if (withStyleSheet)
        m_app.setStyleSheet(styleSheetFor(scheme));
    emit changed();
}

} // namespace mirvo
