// The chart module's entry point: the one name it exports.
#include "compare/comparechart.h"

#include <QtGlobal>

#include <type_traits>

extern "C" Q_DECL_EXPORT TChartKit *sortdemo_chart_kit()
{
    return &QtChartKit();
}
static_assert(std::is_same_v<decltype(sortdemo_chart_kit), TChartKitEntry>);
