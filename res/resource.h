// The module's resource ids: the one list that the resource script (rimtrace.rc and the
// fragments it includes) and the code that loads the resources both read.
// Plain #defines only: windres reads this file too.
#ifndef RIMTRACE_RESOURCE_H
#define RIMTRACE_RESOURCE_H

// Dialog templates.
#define IDD_ABOUT 100
#define IDD_MAIN 129
#define IDD_SETTINGS 204

// The main dialog's icon, 32 x 32 and 16 x 16.
#define IDI_MAIN 128

// "PNG_DATA" images (images.rc).
#define IDB_ANIMATION_FIRST 130  // ten animation frames, 130 to 139
#define IDB_SKIN_NORMAL 140
#define IDB_SKIN_ACCENT 141
#define IDB_LOGO 142

// Strings.
#define IDS_WEB_PAGE 200  // the product's web page, opened from the main dialog's link area

// Main dialog (IDD_MAIN).
#define IDC_SELECT 1000
#define IDC_START 1002
#define IDC_RESULT_TEXT 1003
#define IDC_ABOUT 1004
#define IDC_EXIT 1005
#define IDC_STATUS_TEXT 1006
#define IDC_STATUS_CAPTION 1007
#define IDC_SETTINGS 1008
#define IDC_STRIP_TOP 1017
#define IDC_LINK_AREA 1018
#define IDC_MAIN_DIVIDER 1019

// About dialog (IDD_ABOUT).
#define IDC_ABOUTBOX_CLOSE 1009
#define IDC_ABOUTBOX_LOGO 1021
#define IDC_ABOUTBOX_DIVIDER 1022
#define IDC_ABOUTBOX_NOTICE 1023
#define IDC_ABOUTBOX_BUILD 1024
#define IDC_ABOUTBOX_TITLE 1025

// Settings dialog (IDD_SETTINGS). Its ids 1017 and 1018 are the main dialog's too.
#define IDC_TOLERANCE 1010
#define IDC_CLOSE 1011
#define IDC_APPLY 1012
#define IDC_DEFAULT 1013
#define IDC_WIDTH 1014
#define IDC_TOLERANCE_LABEL 1015
#define IDC_WIDTH_LABEL 1016
#define IDC_COLOR 1017
#define IDC_COLOR_LABEL 1018
#define IDC_SETTINGS_DIVIDER 1020

#endif  // RIMTRACE_RESOURCE_H
