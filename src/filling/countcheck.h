#pragma once

#include "controls/controls.h"
#include "platform/prompts.h"

#include <optional>

// The fill commands' check of the count field. A bad count is reported in an
// information box, after which the focus goes back to the count field; the
// result is then empty.
std::optional<qint32> CheckCountText(const TCountField &count, TMessageBoxes &boxes, TCountFocus &focus);
