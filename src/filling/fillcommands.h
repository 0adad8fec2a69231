#pragma once

#include "controls/controls.h"
#include "platform/prompts.h"
#include "platform/random.h"

#include <optional>

// "В ручную": the row gets n empty cells to type into. Both fills return n,
// or nothing when the count was refused (and the box said why).
std::optional<qint32> FillRowByHand(TFormControls &controls, TMessageBoxes &boxes, TCountFocus &focus);

// "рандом": the row gets n values drawn from -40..59, the generator reseeded
// once per click before anything is drawn.
std::optional<qint32> FillRowRandomly(TFormControls &controls, TMessageBoxes &boxes, TCountFocus &focus,
                                      TRandomSource &random);

// "Очистка": empty log and count, one column holding a single space. The
// hidden columns keep their texts.
void ClearWindow(TFormControls &controls);
