/*
 * Starts the program. It names the application, forces a Greek locale, loads Qt's Greek catalogues
 * and installs the theme. It then builds the container from its options, shows the main window and
 * runs the event loop. The locale must be set before the catalogues load, since loading uses the
 * default QLocale(). The theme is installed before any window is created, so widgets start with
 * its palette, style and font.
 */
#include "app/container.h"
#include "core/build_info.h"
#include "look/theme.h"
#include "secure_store/platform_secret_store.h"
#include "transport/module_http_transport.h"
#include "ui/mirvo_app.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt's own texts (dialog buttons, the text selection menu) in Greek, where the system ships them.
void loadToolkitTranslations(QApplication &app)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Each catalogue is tried on its own; one with no Greek file is deleted instead of installed.
    for (const char *catalogue : {"qtbase", "qt"}) {
        auto *translator = new QTranslator(&app);
        // QLocale() is the Greek default set in main, so the file name is built from the
        // catalogue, "_" and that locale's language names.
        if (translator->load(QLocale(), QString::fromLatin1(catalogue), QStringLiteral("_"), folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mirvo"));
    QApplication::setApplicationVersion(QString::fromLatin1(mirvo::build::kVersion));
    // The interface is Greek whatever the system's language.
    QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
    loadToolkitTranslations(app);
    mirvo::Theme::install(app);

    mirvo::ContainerOptions options;
    options.secretStore = mirvo::makePlatformSecretStore(QStringLiteral("mirvo"));
    // The network module is looked up next to the executable.
    options.transport = std::make_shared<mirvo::ModuleHttpTransport>(
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(mirvo::build::kNetworkModule)));
    options.clock = std::make_unique<mirvo::SystemClock>();
    options.defaultServerUrl = QString::fromLatin1(mirvo::build::kDefaultServerUrl);
    options.buildNumber = QString::fromLatin1(mirvo::build::kBuildNumber);
    // The container takes the options by move.
    mirvo::Container container(std::move(options));

    // The window is declared after the container, so it is destroyed first, while the container it
    // was given still exists.
    mirvo::MirvoApp window(container);
    window.show();
    return app.exec();
}
