// Ids of the colour-button tests' host dialog (ColorButtonTest.rc).
#ifndef COLOR_BUTTON_TEST_IDS_H
#define COLOR_BUTTON_TEST_IDS_H

#define IDD_COLOR_HOST 600
#define IDC_HOST_COLOR 601
#define IDC_HOST_OTHER 602

#endif
