/*
 * Builds the toolbar, bitmap and icon tables, each once, as a function-local static vector
 * returned by reference. The bitmap and icon entries pair a resource id with a drawing function
 * from ProgramImages.h.
 */
#include "res/images/ProgramImages.h"
#include "res/ProgramResources.h"
#include "res/Resource.h"
#include "platform/StandardIds.h"

// The standard toolbar (128 in 16 colours, 129 in 24-bit colour) and the menu-image collection
// 179, with their bitmaps and the program's icon.
const std::vector<ToolbarResource>& ToolbarResources() {
    // Ten entries, two of them 0. The eight non-zero ids follow the same order as the eight
    // pictures StandardStrip draws: new, open, save, cut, copy, paste, print, about.
    static const std::vector<int> standardButtons{
        ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0, ID_FILE_PRINT,
        ID_APP_ABOUT,
    };
    // The 16 and 15 match the 16-by-15 cells of bitmaps 128 and 129.
    static const std::vector<ToolbarResource> toolbars{
        {IDR_MAINFRAME, 16, 15, standardButtons},
        {IDR_MAINFRAME_256, 16, 15, standardButtons},
        {IDR_MENU_IMAGES, 16, 15,
         {ID_MENU_IMAGE_131, 0, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_MENU_IMAGE_181, ID_SORTING_SORTALPHABETIC,
          ID_SORTING_SORTBYTYPE, ID_SORTING_SORTBYACCESS, ID_SORTING_GROUPBYTYPE}},
    };
    return toolbars;
}

const std::vector<BitmapResource>& BitmapResources() {
    // These entries list the drawing functions themselves, not the images they return.
    static const std::vector<BitmapResource> bitmaps{
        {IDR_MAINFRAME, StandardToolbarBitmap16},
        {IDR_MAINFRAME_256, StandardToolbarBitmap24},
        {IDR_MENU_IMAGES, MenuImagesBitmap16},
        {IDB_MENU_IMAGES_24, MenuImagesBitmap24},
    };
    return bitmaps;
}

const std::vector<IconResource>& IconResources() {
    static const std::vector<IconResource> icons{{IDR_MAINFRAME, ProgramIconImages}};
    return icons;
}
