// The print module's entry point: the one name it exports.
#include "taskform/qtprintdialogs.h"

#include <QtGlobal>

#include <type_traits>

extern "C" Q_DECL_EXPORT TPrintDialogs *sortdemo_print_dialogs()
{
    return &QtPrintDialogs();
}
static_assert(std::is_same_v<decltype(sortdemo_print_dialogs), TPrintDialogsEntry>);
