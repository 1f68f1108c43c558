// Ids of the themed-control tests' dialog (ThemedControlsTest.rc).
#ifndef THEMED_CONTROLS_TEST_IDS_H
#define THEMED_CONTROLS_TEST_IDS_H

// Defines distinct numbers for one dialog, five buttons and three labels; the labels start at 511,
// leaving 506 to 510 free.
#define IDD_THEMED_TEST 500
#define IDC_TEST_BUTTON_1 501
#define IDC_TEST_BUTTON_2 502
#define IDC_TEST_BUTTON_3 503
#define IDC_TEST_BUTTON_4 504
#define IDC_TEST_BUTTON_5 505
#define IDC_TEST_LABEL_1 511
#define IDC_TEST_LABEL_2 512
#define IDC_TEST_LABEL_3 513

#endif
