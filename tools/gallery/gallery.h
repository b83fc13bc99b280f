#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace mirvo::gallery {

// One picture of the gallery: a widget built fresh for each width and brightness. Scenes
// with a fixed height (windows with an overlay) are rendered at that height; others at the
// height their layout asks for.
struct Scene {
    QString name;
    std::function<QWidget *()> build;
    int fixedHeight = 0;
};

std::vector<Scene> kitScenes();
std::vector<Scene> elementScenes();
std::vector<Scene> signinScenes();
std::vector<Scene> subscriptionsScenes();
std::vector<Scene> accountsScenes();
std::vector<Scene> categoriesScenes();
std::vector<Scene> securityScenes();
std::vector<Scene> transactionsScenes();
std::vector<Scene> dashboardScenes();
std::vector<Scene> settingsScenes();

// A page with a heading per section, for scenes that show several controls.
QWidget *page(const QString &title);
void addSection(QWidget *page, const QString &title, QWidget *content);

} // namespace mirvo::gallery
