/* Resource ids of Vesk.exe, shared by Vesk.rc and the C++ code, so it holds nothing
   but #define lines that both the resource compiler and C++ read. */
#ifndef VESK_RESOURCE_H
#define VESK_RESOURCE_H

/* The icon group is the string name MAINICON, not a number; the code loads it as
   VESK_ICON_NAME. No macro is named MAINICON itself, or the rc would rename the icon. */
#define VESK_ICON_NAME "MAINICON"

#define IDB_TOOLBAR 101

/* Toolbar strip: VESK_TOOLBAR_IMAGE_COUNT square images side by side, in this order. */
#define VESK_TOOLBAR_IMAGE_SIZE  16
#define VESK_TOOLBAR_IMAGE_COUNT 4
#define VESK_TOOLBAR_IMAGE_START   0
#define VESK_TOOLBAR_IMAGE_STOP    1
#define VESK_TOOLBAR_IMAGE_REFRESH 2
#define VESK_TOOLBAR_IMAGE_ABOUT   3

/* Pixels of this colour in toolbar.bmp are transparent: pass it as the mask colour of
   ImageList_LoadImage. RGB comes from wingdi.h, so use it after windows.h. */
#define VESK_TOOLBAR_MASK_COLOR RGB(255, 0, 255)

#endif
