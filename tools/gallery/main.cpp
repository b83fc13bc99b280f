/*
 * Renders every gallery scene to PNG files without a display. main gathers the kit scenes and then
 * each group in the listed order, skips names that lack the optional prefix, and calls render for
 * each of three widths in light and dark. render switches the theme, builds the widget, sizes it,
 * lets events and finite animations run, grabs a picture and deletes the widget. Exit code is 2
 * for wrong arguments, and 1 when the folder cannot be made or any picture failed to save,
 * otherwise 0.
 */
#include "gallery.h"

#include "look/theme.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <QWidget>

#include <algorithm>

using namespace mirvo;

namespace {

// Upper bound for settle. A scene whose finite animations run longer is captured as it stands
// after one second.
constexpr qint64 kSettleLimitMs = 1000;

// Lets the animations a scene starts (a field's label floating up, a sheet sliding in) run to
// their end, so that no picture catches one halfway. Endless ones, like a progress ring, never
// end and are not waited for.
void settle(const QWidget *widget)
{
    // totalDuration() is -1 for an animation that loops forever, which is how the >= 0 test leaves
    // those out.
    const auto animating = [widget] {
        const QList<QAbstractAnimation *> animations = widget->findChildren<QAbstractAnimation *>();
        return std::any_of(animations.begin(), animations.end(), [](const QAbstractAnimation *animation) {
            return animation->state() == QAbstractAnimation::Running && animation->totalDuration() >= 0;
        });
    };
    QElapsedTimer elapsed;
    elapsed.start();
    // Each pass blocks for at most 10 ms waiting for events, so the check repeats roughly that
    // often. The call after the loop handles whatever the last finished animation left pending.
    while (animating() && elapsed.elapsed() < kSettleLimitMs)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    QApplication::processEvents();
}

bool render(const gallery::Scene &scene, int width, bool dark, const QDir &folder)
{
    // The theme is switched before the scene is built, so the widget is created under the palette
    // being pictured.
    Theme::instance()->setDark(dark, false);
    QWidget *widget = scene.build();
    // The widget is shown without appearing on screen, so show() still polishes and lays it out
    // for grab().
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    // A fixed height wins, then height-for-width, then the size hint. For example, fixedHeight 0
    // with heightForWidth(600) returning 420 gives 600x420. qMax keeps an invalid hint of -1, or
    // 0, from producing an empty picture.
    const int height = scene.fixedHeight > 0
        ? scene.fixedHeight
        : (widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height());
    widget->resize(width, qMax(height, 1));
    widget->show();
    // Several passes let events posted by other events run, such as a zero-timeout timer that
    // starts another, before settling.
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
    settle(widget);
    // For example, scene "auth-login" at width 600 in dark gives "auth-login-600-dark.png" inside
    // the output folder.
    const QString file
        = folder.filePath(QStringLiteral("%1-%2-%3.png").arg(scene.name).arg(width).arg(dark ? "dark" : "light"));
    // The widget is deleted whether or not saving worked, so widgets from earlier pictures never
    // linger into later ones.
    const bool saved = widget->grab().save(file);
    delete widget;
    return saved;
}

} // namespace

int main(int argc, char *argv[])
{
    // Without a display the offscreen platform is used, but a platform already chosen in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc < 2 || argc > 3) {
        err << "usage: mirvo-gallery <output folder> [scene name prefix]\n";
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") creates the folder with any missing parents and also succeeds when it already
    // exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        err << "cannot create " << folder.path() << "\n";
        return 1;
    }
    Theme::install(app);
    int failures = 0;
    std::vector<gallery::Scene> scenes = gallery::kitScenes();
    for (auto &&group : {gallery::elementScenes(), gallery::signinScenes(), gallery::subscriptionsScenes(),
                         gallery::accountsScenes(), gallery::categoriesScenes(), gallery::securityScenes(),
                         gallery::transactionsScenes(), gallery::dashboardScenes(), gallery::settingsScenes()})
        for (const gallery::Scene &scene : group)
            scenes.push_back(scene);
    // With no prefix the empty string matches every name through startsWith, so all scenes are
    // rendered.
    const QString prefix = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const gallery::Scene &scene : scenes) {
        if (!scene.name.startsWith(prefix))
            continue;
        // Six pictures per scene. A failed save is counted and reported, and the loop goes on to
        // the rest.
        for (const int width : {400, 600, 1200}) {
            for (const bool dark : {false, true}) {
                if (!render(scene, width, dark, folder)) {
                    err << "could not write " << scene.name << "\n";
                    ++failures;
                }
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
