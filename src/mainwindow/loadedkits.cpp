#include "loadedkits.h"

TLoadedKits::TLoadedKits(const QStringList &folders)
    : m_chartModule(folders, chartModuleName(), QStringLiteral("модуль графика")),
      m_printModule(folders, printModuleName(), QStringLiteral("модуль печати"))
{}

// The build names the files and hands the names in, so that they are
// written in one place.
QString TLoadedKits::chartModuleName()
{
    return QStringLiteral(SORTDEMO_CHART_MODULE);
}

QString TLoadedKits::printModuleName()
{
    return QStringLiteral(SORTDEMO_PRINT_MODULE);
}

TChartKit &TLoadedKits::chartKit()
{
    if (!m_chartKit) {
        const auto entry = reinterpret_cast<TChartKitEntry *>(m_chartModule.entry(kChartKitEntry));
        m_chartKit = entry();
    }
    return *m_chartKit;
}

TPrintDialogs &TLoadedKits::printDialogs()
{
    if (!m_printDialogs) {
        const auto entry = reinterpret_cast<TPrintDialogsEntry *>(m_printModule.entry(kPrintDialogsEntry));
        m_printDialogs = entry();
    }
    return *m_printDialogs;
}
