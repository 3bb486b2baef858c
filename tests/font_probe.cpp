// Shows the program's four windows as the program makes them, every
// component and menu of them visible, paints them, and prints each face the
// windows ask for and what the font system gave for it, one line each:
//
//   face <TAB> asked family <TAB> pixel size <TAB> family given
//
// The packaging test runs this under strace to see which font files the
// faces come from, at each pixel ratio the windows are drawn at.
#include <QApplication>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <cstdio>
#include <set>
#include <string>
#include <tuple>

#include "app/AppShell.h"
#include "toolkit/Forms.h"

int main()
{
    TApplication app;
    CreateProgramWindows(app);
    std::set<std::tuple<std::string, int, std::string>> faces;
    const auto note = [&faces](const QFont& font) {
        faces.emplace(font.family().toStdString(), font.pixelSize(), QFontInfo(font).family().toStdString());
    };
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu*>(top) != nullptr || top->parentWidget() != nullptr)
            continue;
        top->show();
        for (QWidget* w : top->findChildren<QWidget*>())
            w->show();
    }
    for (QWidget* w : QApplication::allWidgets()) {
        note(w->font());
        if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* group : bar->actions()) {
                note(group->font());
                if (QMenu* menu = group->menu())
                    for (QAction* item : menu->actions())
                        note(item->font());
            }
        }
    }
    // Painting loads the faces' files.
    for (QWidget* w : QApplication::allWidgets())
        if (w->isWindow())
            (void)w->grab();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(top)) {
            menu->ensurePolished();
            (void)menu->grab();
        }
    for (const auto& [asked, pixels, given] : faces)
        std::printf("face\t%s\t%d\t%s\n", asked.c_str(), pixels, given.c_str());
    std::fflush(stdout);
    app.DestroyForms();
    return 0;
}
