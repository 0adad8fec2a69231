#pragma once

#include "mainwindow/windowkits.h"
#include "platform/modulelibrary.h"

#include <QStringList>

// The kits of the program's two modules, each loaded the first time a
// window asks for it, from the first of `folders` that holds its file: the
// program's own folder (a build tree), then where the package installs
// them.
class TLoadedKits : public TWindowKits
{
public:
    explicit TLoadedKits(const QStringList &folders);

    TChartKit &chartKit() override;
    TPrintDialogs &printDialogs() override;

    // The modules' file names, the same in every folder.
    static QString chartModuleName();
    static QString printModuleName();

private:
    TModuleLibrary m_chartModule;
    TModuleLibrary m_printModule;
    TChartKit *m_chartKit = nullptr;
    TPrintDialogs *m_printDialogs = nullptr;
};
