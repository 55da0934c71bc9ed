/*
 * Keyboard accelerators as data: a single table, under IDR_MAINFRAME, maps key combinations to
 * command ids, with undo, cut, copy and paste each reachable by two different combinations.
 */
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "platform/StandardIds.h"

// Each entry needs exactly the modifiers shown; the key is matched, not the character.
const std::vector<AcceleratorResource>& AcceleratorResources() {
    // Built on the first call only; every later call returns this same vector, whose elements live
    // until the program ends.
    static const std::vector<AcceleratorResource> tables{
        {IDR_MAINFRAME,
         {
             {Qt::CTRL | Qt::Key_N, ID_FILE_NEW},
             {Qt::CTRL | Qt::Key_O, ID_FILE_OPEN},
             {Qt::CTRL | Qt::Key_S, ID_FILE_SAVE},
             {Qt::CTRL | Qt::Key_P, ID_FILE_PRINT},
             {Qt::CTRL | Qt::Key_Z, ID_EDIT_UNDO},
             {Qt::CTRL | Qt::Key_X, ID_EDIT_CUT},
             {Qt::CTRL | Qt::Key_C, ID_EDIT_COPY},
             {Qt::CTRL | Qt::Key_V, ID_EDIT_PASTE},
             {Qt::ALT | Qt::Key_Backspace, ID_EDIT_UNDO},
             {Qt::SHIFT | Qt::Key_Delete, ID_EDIT_CUT},
             {Qt::CTRL | Qt::Key_Insert, ID_EDIT_COPY},
             {Qt::SHIFT | Qt::Key_Insert, ID_EDIT_PASTE},
             {QKeyCombination(Qt::Key_F6), ID_NEXT_PANE},
             {Qt::SHIFT | Qt::Key_F6, ID_PREV_PANE},
         }},
    };
    return tables;
}
